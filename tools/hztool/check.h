// horozukimi-tool check: reads every script of a game the way the player's loader does and
// reports what would go wrong when a reader reaches it: broken commands and ruby, unknown
// kinds and effects, missing or unreadable files, bytes that are not CP932, a story that
// never reaches its end, missing interface pictures. The kinds, the effects and the
// interface pictures are the engine's own tables.
#pragma once

#include <string>
#include <vector>

#include "hztool/findings.h"

struct CheckResult {
  int scripts = 0;                // script files read
  std::vector<Finding> findings;  // by file, then by place
};

// Checks the game whose data/ folder lies in gameDir, on the headless device. File names
// in the findings begin with gameDir (nothing for "."). Returns false with error set when
// the check cannot run at all (no data/ folder, no font face for the kit).
bool CheckGame(const std::string& gameDir, CheckResult* result, std::string* error);
