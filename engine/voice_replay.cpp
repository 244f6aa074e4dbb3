// The replay of a page's voices (voice_replay.h): the names left to play, and whether the
// voice channel holds a replay.
#include "engine/voice_replay.h"

#include "engine/read_aloud.h"
#include "engine/sound_channels.h"
#include "platform/kit.h"

namespace {

struct VoiceReplay {
  PageScene voices;     // the names of the replay
  int32_t next = 0;     // the one to play next
  bool playing = false;  // the voice channel holds a replay
};
VoiceReplay replay;

void PlayNext() {
  LoadChannel(channels.voiceHandle, replay.voices.voices[replay.next].c_str());
  replay.next += 1;
  replay.playing = true;
  HoldReadingAloudForVoice();
  PlaySound(channels.voiceHandle, kPlayBackground, 1);
}

}  // namespace

bool VoiceReplayAsked() {
  return (TakeKeyPress(scan::kV) | TakePadPress(pad::kLeftTrigger)) != 0;
}

void StartVoiceReplay(const PageScene& page, bool lastOnly) {
  StopVoiceReplay();
  replay.voices = PageScene{};
  if (lastOnly && page.voiceCount > 0) {
    replay.voices.voices[replay.voices.voiceCount++] = page.lastVoice;
  }
  for (int32_t i = 0; !lastOnly && i < page.voiceCount; ++i) {
    replay.voices.voices[replay.voices.voiceCount++] = page.voices[i];
  }
  replay.next = 0;
  if (replay.voices.voiceCount > 0) PlayNext();
}

void ContinueVoiceReplay() {
  if (!replay.playing || replay.next >= replay.voices.voiceCount) return;
  if (IsSoundPlaying(channels.voiceHandle) == 1) return;
  PlayNext();
}

void StopVoiceReplay() {
  if (!replay.playing) return;
  replay.playing = false;
  replay.next = replay.voices.voiceCount;
  if (IsSoundPlaying(channels.voiceHandle) == 1) StopSound(channels.voiceHandle);
}

void EndVoiceReplay() { replay = VoiceReplay{}; }

void ResetVoiceReplay() { replay = VoiceReplay{}; }
