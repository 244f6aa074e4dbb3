// A script command read out of its 14 cells, and the tables of its kinds and named
// effects (commands/command.cpp, commands/effects.cpp). The handlers take commands in this
// form; the script checker (horozukimi-tool) reads commands with the same procedure and
// looks them up in the same tables.
#pragma once

#include <cstdint>

// A command as it is read from its 14 cells: every field is a zero-terminated byte string
// built from the first bytes of the cells.
struct Command {
  char name[9] = {0};          // cells +1..+8
  char kind[4] = {0};          // cells +10..+12
  char path[32] = {0};         // "data/" + name + "." + extension (at most 17 bytes)
  char nameWithDot[10] = {0};  // name + ".", for the message of a missing sound
  const char* extension = nullptr;  // of the file the kind names; null for "com"
};

// Reads the command whose "[" is at cell pos of the loaded script. Returns false when its
// kind is not one of the table's; name and kind are filled either way, the path and the
// extension only for a known kind.
bool ReadCommandAt(int32_t pos, Command* command);

// The kinds in the order RunCommand compares them: the kind at index i (from 0), or null
// past the last one.
const char* CommandKindName(int32_t i);
// The names of the named effects of kind "com", the colour fades first: the name at index
// i (from 0), or null past the last one (commands/effects.cpp).
const char* NamedEffectName(int32_t i);
