// The two sound channels and the name of the music on the first.
#include "engine/sound_channels.h"

int32_t bgmHandle;
int32_t voiceHandle;
FileName bgmFileName;

void ResetSoundChannels() {
  bgmHandle = 0;
  voiceHandle = 0;
  bgmFileName.Set(" ");
}
