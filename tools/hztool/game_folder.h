// What every part of horozukimi-tool does around a game: work inside the game's folder, as
// the player does, so that every path is the one the engine builds; run the kit on the
// headless device; name files as the writer sees them from where the tool was started.
#pragma once

#include <string>

// Makes gameDir the working folder for its lifetime and then goes back.
class GameFolder {
 public:
  explicit GameFolder(const std::string& gameDir);
  ~GameFolder();
  GameFolder(const GameFolder&) = delete;
  GameFolder& operator=(const GameFolder&) = delete;
  bool Entered() const { return entered_; }

 private:
  std::string startFolder_;
  bool entered_ = false;
};

// InitKit on the headless device, with no input and no trace; false with error set when
// the kit cannot start.
bool StartHeadlessKit(std::string* error);
// EndKit, and the window device again for whatever runs next in the process.
void StopHeadlessKit();

// What goes before "data/..." in the names the tool prints: "" for ".", else "gameDir/".
std::string ShownPrefix(const std::string& gameDir);
