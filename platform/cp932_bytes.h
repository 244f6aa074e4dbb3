// The byte classes of CP932 (Shift-JIS), in one place for everyone that cuts CP932 text:
// the kit's decoding, the script loader's cells, the tool and the demo game's generator.
// Header only, with nothing of the platform in it.
#pragma once

#include <cstdint>

// The first byte of a two-byte character.
constexpr bool IsCp932LeadByte(uint8_t b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// A byte that may follow a lead byte.
constexpr bool IsCp932TrailByte(uint8_t b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

// The script loader's cut: a lead byte, or the CR of a line end, takes the next byte with
// it into one cell.
constexpr bool StartsTwoByteCell(uint8_t b) { return IsCp932LeadByte(b) || b == 0x0D; }

// The user-defined characters of that time (first bytes F0 to F9, the "gaiji"), which each
// maker drew for its own machines and no font holds; decoded, they are the private code
// points U+E000 to U+E757. They are shown as 〓, the typesetter's mark for a missing
// character.
constexpr bool IsCp932UserDefined(uint8_t first, uint8_t second) {
  return first >= 0xF0 && first <= 0xF9 && IsCp932TrailByte(second);
}
constexpr bool IsUserDefinedCodePoint(char32_t codepoint) {
  return codepoint >= 0xE000 && codepoint <= 0xE757;
}
constexpr char32_t kMissingCharacterMark = U'\u3013';  // 〓
