// Command dispatch: reads the 14-cell command at readPos and runs its kind's handler.
// (The kinds are built with the script commands; until then every command is skipped.)
#include "commands/command.h"

#include "commands/scene.h"
#include "commands/sound.h"

FileName backgroundFileName;
int32_t bgmHandle = 0;
int32_t voiceHandle = 0;
FileName bgmFileName;

void RunCommand() {}

void ResetCommandState() {
  backgroundFileName.Set(" ");
  bgmFileName.Set(" ");
  bgmHandle = 0;
  voiceHandle = 0;
  dimScene = 1;
  frameVisible = 1;
}
