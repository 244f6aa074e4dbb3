// Reading aloud (read_aloud.h): the setting, the notice of a missing service, and the
// kit's speech used only while the setting is on, so that with it off the player reaches
// no speech service at all.
#include "engine/read_aloud.h"

#include "engine/notices.h"
#include "engine/player_settings.h"
#include "engine/reading_modes.h"
#include "engine/sound_channels.h"
#include "platform/kit.h"

namespace {

struct ReadAloud {
  bool missingSaid = false;  // 読み上げを使えません was shown in this run
  bool labelLast = false;    // the text handed over last was a button's
};
ReadAloud readAloud;

bool SettingOn() { return playerSettings.readAloud == 1; }

}  // namespace

void ResetReadAloud() { readAloud = ReadAloud{}; }

bool ReadingAloud() { return SettingOn() && !Skipping(); }

void ApplyReadAloud() {
  if (!SettingOn()) StopReadingAloud();
  NoteSpeechService();
}

void SwitchReadAloud() {
  playerSettings.readAloud = SettingOn() ? 0 : 1;
  ReportWrite(Notice::kSettingsNotSaved, WritePlayerSettings());
  ApplyReadAloud();
}

void NoteSpeechService() {
  if (!SettingOn() || readAloud.missingSaid || StartSpeech() != kSpeechMissing) return;
  readAloud.missingSaid = true;
  ShowNotice("読み上げを使えません");
}

void SpeakPageText(const std::string& text) {
  if (!ReadingAloud() || text.empty()) return;
  readAloud.labelLast = false;
  NoteSpeechService();
  if (IsSoundPlaying(channels.voiceHandle) == 1) HoldSpeechFor(channels.voiceHandle);
  SpeakText(text.c_str());
}

void SpeakScreenText(const char* text) {
  if (!SettingOn()) return;
  NoteSpeechService();
  StopSpeech();
  SpeakText(text);
  readAloud.labelLast = false;
}

void SpeakFocusLabel(const char* text) {
  if (!SettingOn()) return;
  if (readAloud.labelLast) StopSpeech();
  SpeakText(text);
  readAloud.labelLast = true;
}

void StopReadingAloud() { StopSpeech(); }

void HoldReadingAloudForVoice() { HoldSpeechFor(channels.voiceHandle); }

bool ReadingAloudPlays() { return IsSpeaking() == 1; }
