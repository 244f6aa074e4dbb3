// The tool's working folder, its headless kit and the names it prints (game_folder.h).
#include "hztool/game_folder.h"

#include "platform/device/headless.h"
#include "platform/files/runner_files.h"
#include "platform/kit.h"

// The starting folder is stored before the change, since the destructor needs it to go back.
GameFolder::GameFolder(const std::string& gameDir) : startFolder_(CurrentFolder()) {
  entered_ = ChangeFolder(gameDir);
}

GameFolder::~GameFolder() {
  // After a failed change there is nothing to undo.
  if (entered_) ChangeFolder(startFolder_);
}

bool StartHeadlessKit(std::string* error) {
  UseHeadlessDevice(HeadlessOptions{});
  if (InitKit() == 0) return true;
  // A failed start puts the window device back itself, so StopHeadlessKit is for successful starts
  // only.
  UseWindowDevice();
  *error = "the kit cannot start (is the IPAGothic face installed?)";
  return false;
}

void StopHeadlessKit() {
  EndKit();
  UseWindowDevice();
}

std::string ShownPrefix(const std::string& gameDir) {
  // The empty test also guards back() below, which needs at least one character. "game" and
  // "game/" both give "game/".
  if (gameDir.empty() || gameDir == "." || gameDir == "./") return "";
  return gameDir.back() == '/' ? gameDir : gameDir + "/";
}
