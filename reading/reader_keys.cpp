// The reader's keys (reader_keys.h): each row of the table taken as a press, or for skip
// held as held, and acted on by its action's procedure. A screen that opens forgets the
// presses not yet taken, so a key pressed with one that opens a screen does nothing.
#include "reading/reader_keys.h"

#include "engine/read_aloud.h"
#include "engine/reader_actions.h"
#include "engine/screen_keys.h"
#include "engine/screenshots.h"
#include "engine/voice_replay.h"
#include "menus/menus.h"
#include "platform/kit.h"
#include "reading/auto_mode.h"
#include "reading/over_reading.h"
#include "reading/page_copy.h"
#include "reading/read_aloud.h"
#include "reading/skip_mode.h"

namespace {

// Whether the key or one of the buttons went down since last taken; takes both.
bool TakePress(const ReaderKey& key) {
  bool pressed = key.scanCode != 0 && TakeKeyPress(key.scanCode) != 0;
  if (key.padButtons != 0 && TakePadPress(key.padButtons) != 0) pressed = true;
  return pressed;
}

bool Held(const ReaderKey& key) {
  int padHeld = PadButtonsFor(key.padButtons);
  return IsKeyDown(key.scanCode) != 0 || (padHeld & key.padButtons) != 0;
}

// The procedure of each action read as a press.
void Act(ReaderAction action) {
  switch (action) {
    case ReaderAction::kMenu:
      OpenNextScreenByKeys();
      OpenOverReading(SystemMenu);
      break;
    case ReaderAction::kHelp: OpenPlayerPage(ShowHelpPage); break;
    case ReaderAction::kVoiceAgain: StartVoiceReplay(CurrentPageVoices(), true); break;
    case ReaderAction::kAuto: SwitchAuto(); break;
    case ReaderAction::kSkip: SwitchSkip(); break;
    case ReaderAction::kSettings:
      OpenNextScreenByKeys();
      OpenPlayerPage(SettingsPage);
      break;
    case ReaderAction::kQuickSave: QuickSave(); break;
    case ReaderAction::kQuickLoad: OpenOverReading(QuickLoad); break;
    case ReaderAction::kScreenshot: SaveScreenshot(); break;
    case ReaderAction::kReadAloud: SwitchReadAloudAndSpeak(); break;
    default: break;
  }
}

void ActOnKeys(ReaderKeyRead read) {
  for (int32_t i = 0; i < kReaderKeyCount; ++i) {
    const ReaderKey& key = kReaderKeys[i];
    if (key.read != read) continue;
    if (key.action == ReaderAction::kSkipWhileHeld) {
      HoldSkip(Held(key));
    } else if (TakePress(key)) {
      Act(key.action);
    }
  }
}

}  // namespace

// The switches act on presses, also those made while nothing looked at the keys.
void ReadModeKeys() { ActOnKeys(ReaderKeyRead::kModePress); }

// A missing speech service is told as soon as it is known: connecting takes its time.
bool OfferReaderKeys(int32_t drawnEnd) {
  ActOnKeys(ReaderKeyRead::kPress);
  NoteSpeechService();
  ReadModeKeys();
  return OfferCopyKey(drawnEnd);
}
