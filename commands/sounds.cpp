// Sound commands: music on the music channel (bgmHandle), which loops, and one voice or
// sound effect at a time on the voice channel (voiceHandle). For the kinds that can play
// music, a name that begins "BGM_" is music and keeps bgmFileName up to date for saved
// games. Called by RunCommand once the file has been found.
#include <cstring>

#include "commands/handlers.h"
#include "engine/pacing.h"
#include "engine/sound_channels.h"
#include "platform/kit.h"

namespace {

// The first four bytes of the name, as a whole string, equal "BGM_"; case matters.
bool IsMusicName(const Command& command) {
  return std::strncmp(command.name, "BGM_", 4) == 0;
}

}  // namespace

// Music loops at once at the kit's default volume; a voice plays to its end before the
// story goes on.
void PlayMusicOrVoice(const Command& command) {
  PumpAndFlip();
  if (IsMusicName(command)) {
    LoadMusic(command.path);
    PlaySound(channels.bgmHandle, kPlayLoop, 1);
  } else {
    LoadVoice(command.path);
    PlayVoice(kPlayWait);
  }
}

// Music rises from 0 to 255 over 255 steps. A voice is heard alone: the music goes on
// silently while the voice plays to its end, then rises back from 1 to 255.
void RiseMusicOrHoldItForVoice(const Command& command) {
  PumpAndFlip();
  if (IsMusicName(command)) {
    StartMusicRising(command.path, 255, 1);
    return;
  }
  LoadVoice(command.path);
  SetSoundVolume(0, channels.bgmHandle);
  PlayVoice(kPlayWait);
  RampVolume(channels.bgmHandle, 1, 255, 1);
}

// Music rises from 0 to 253 over 85 steps of 3. Any other name is a voice that rises from
// 0 to 255 over 255 steps of 10 ms. It plays in the background during its rise, so that
// the rise is heard: waiting for its end first would let it run out at volume 0 and leave
// the rise to silence.
void RiseMusicOrVoice(const Command& command) {
  PumpAndFlip();
  if (IsMusicName(command)) {
    StartMusicRising(command.path, 255, 3);
  } else {
    RiseVoice(command);
  }
}

// The voice channel, whatever the name; the story goes on at once.
void PlayVoiceInBackground(const Command& command) {
  PumpAndFlip();
  LoadVoice(command.path);
  PlayVoice(kPlayBackground);
}

// The voice channel rising from 0 to 255 over 255 steps; nothing is presented first.
void RiseVoice(const Command& command) {
  LoadVoice(command.path);
  SetSoundVolume(0, channels.voiceHandle);
  PlayVoice(kPlayBackground);
  RampVolume(channels.voiceHandle, 1, 255, 1);
}
