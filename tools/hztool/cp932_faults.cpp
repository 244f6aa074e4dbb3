// The messages of the faults in CP932 bytes (cp932_faults.h).
#include "hztool/cp932_faults.h"

const char kCrWithoutLfMessage[] =
    "CR without LF: the player reads it and the next byte as one character";

std::string HexBytes(const std::string& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  // The unsigned type keeps b >> 4 within 0 to 15 for bytes of 80 and above: 0x81 gives the digits
  // 8 and 1.
  for (unsigned char b : bytes) {
    if (!text.empty()) text += ' ';
    text += kDigits[b >> 4];
    text += kDigits[b & 0xF];
  }
  return text;
}

// The wording follows the count of bytes: exactly two take the plural, any other count the
// singular.
std::string NotCp932Message(const std::string& bytes) {
  bool two = bytes.size() == 2;
  return std::string(two ? "bytes " : "byte ") + HexBytes(bytes) + (two ? " are" : " is") +
         " not a CP932 character";
}

std::string CutCharacterMessage(unsigned char lead) {
  return "the script ends inside a character: its last byte " +
         HexBytes(std::string(1, static_cast<char>(lead))) + " begins a two-byte character";
}
