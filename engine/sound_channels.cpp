// The two sound channels, the name of the music on the first, and the loading and volume
// ramps the sound commands, the named effects and the restore of a saved game share.
#include "engine/sound_channels.h"

#include <cstring>

#include "engine/pacing.h"
#include "engine/page_scenes.h"
#include "engine/player_settings.h"
#include "engine/read_aloud.h"
#include "engine/reading_modes.h"
#include "engine/voice_replay.h"
#include "platform/kit.h"

SoundChannels channels;

void ResetSoundChannels() { channels = {}; }

void LoadChannel(int32_t& channel, const char* path) {
  if (channel != 0) DeletePicture(channel);
  channel = LoadSound(path, 3, -1);
  bool music = &channel == &channels.bgmHandle;
  SetSoundLevel(music ? playerSettings.musicVolume : playerSettings.voiceVolume, channel);
}

void LoadVoice(const char* path) {
  EndVoiceReplay();
  LoadChannel(channels.voiceHandle, path);
  NotePageVoice(path);
}

void ApplyReaderLevels() {
  SetSoundLevel(playerSettings.musicVolume, channels.bgmHandle);
  SetSoundLevel(playerSettings.voiceVolume, channels.voiceHandle);
}

// While skipping no voice is heard: a waiting one would hold the skip, and the others
// would be cut by the next page's at once.
void PlayVoice(int32_t playType) {
  if (Skipping()) return;
  HoldReadingAloudForVoice();
  PlaySound(channels.voiceHandle, playType, 1);
}

// The single space before any music names no file: nothing is read for it.
void LoadMusic(const char* path) {
  channels.bgmFileName.Set(path);
  LoadChannel(channels.bgmHandle, std::strcmp(path, " ") == 0 ? "" : path);
}

void StartMusicRising(const char* path, int32_t top, int32_t step) {
  LoadMusic(path);
  SetSoundVolume(0, channels.bgmHandle);
  PlaySound(channels.bgmHandle, kPlayLoop, 1);
  RampVolume(channels.bgmHandle, 1, top, step);
}

// An empty channel ignores the volume, but the ramp takes its time all the same. While
// skipping the volume goes to the ramp's last step at once.
void RampVolume(int32_t handle, int32_t from, int32_t to, int32_t step) {
  if (Skipping()) {
    SetSoundVolume(from + (to - from) / step * step, handle);
    return;
  }
  for (int32_t v = from; step > 0 ? v <= to : v >= to; v += step) {
    SetSoundVolume(v, handle);
    Delay(10);
  }
}
