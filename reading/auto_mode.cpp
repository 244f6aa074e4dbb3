// Auto mode's key and its delay at the waits (auto_mode.h).
#include "reading/auto_mode.h"

#include "engine/player_settings.h"
#include "engine/read_aloud.h"
#include "engine/reading_modes.h"
#include "engine/sound_channels.h"
#include "platform/kit.h"
#include "reading/over_reading.h"

namespace {

constexpr int32_t kAutoBaseDelayMs = 1000;

}  // namespace

void SwitchAuto() {
  readingModes.autoMode = !readingModes.autoMode;
  ShowModeMark();
}

AutoDelay::AutoDelay() { Restart(); }

void AutoDelay::Restart() {
  start_ = Milliseconds();
  openedAtStart_ = MsSpentInScreens();
  // With 20 characters since the last wait at 50 ms each, this gives 1000 + 20 * 50 = 2000 ms.
  delay_ = kAutoBaseDelayMs + readingModes.charsSinceWait * playerSettings.autoMsPerCharacter;
}

bool AutoDelay::Due() {
  if (!readingModes.autoMode || IsSoundPlaying(channels.voiceHandle) == 1 ||
      ReadingAloudPlays()) {
    // The clock is read again only on the first unhindered pass, so the whole delay runs from
    // there.
    restart_ = true;
    return false;
  }
  if (restart_) {
    restart_ = false;
    Restart();
  }
  // Started at 5000 with 3000 ms spent in screens since, a clock of 8500 counts as 500 ms waited.
  int32_t opened = MsSpentInScreens() - openedAtStart_;
  passed_ = Milliseconds() - start_ - opened >= delay_;
  return passed_;
}
