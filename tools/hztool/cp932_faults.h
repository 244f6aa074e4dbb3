// The messages of the faults in CP932 bytes, worded once for the checker (check.cpp) and
// the converter (convert.cpp), which find the same faults in a script.
#pragma once

#include <string>

// Bytes as the messages show them: "81 A1".
std::string HexBytes(const std::string& bytes);

// "byte 80 is not a CP932 character", "bytes 85 40 are not a CP932 character".
std::string NotCp932Message(const std::string& bytes);

// A lead byte that is the script's last byte.
std::string CutCharacterMessage(unsigned char lead);

// A CR that is not followed by LF.
extern const char kCrWithoutLfMessage[];
