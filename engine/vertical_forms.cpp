// The tables of the characters vertical writing draws in their own way.
#include "engine/vertical_forms.h"

#include <cstddef>

#include "engine/reading_state.h"
#include "engine/resources.h"

namespace {

constexpr unsigned char kSymbolLead = 0x81;  // first byte of the punctuation and symbols

// No entry gives kDash2: one cell alone cannot show that it is the lower half of a pair, so the
// drawing code swaps it in after IsSecondDashOfPair.
const GlyphPictureForm kGlyphPictureForms[] = {
    {0x5C, kDash, 9, 2},     {0x63, kReader, 10, 2},   {0x75, kKakko01, 12, 12},
    {0x76, kKakko02, 8, -9}, {0x77, kKakko03, 12, 12}, {0x78, kKakko04, 8, -9},
    {0x69, kKakko05, 10, 12}, {0x6A, kKakko06, 10, -8}, {0x5B, kChoOn, 10, 2},
    {0x60, kChoNyo, 10, 0},
};

// Second bytes after the lead byte 0x82; the katakana set below belongs to 0x83.
const unsigned char kSmallHiragana[] = {0x9F, 0xA1, 0xA3, 0xA5, 0xA7,
                                        0xC1, 0xE1, 0xE3, 0xE5, 0xEC};
const unsigned char kSmallKatakana[] = {0x40, 0x42, 0x44, 0x46, 0x48, 0x62,
                                        0x83, 0x85, 0x87, 0x8E, 0x95, 0x96};

template <size_t N>
bool Contains(const unsigned char (&set)[N], unsigned char byte) {
  for (unsigned char member : set) {
    if (member == byte) return true;
  }
  return false;
}

}  // namespace

const GlyphPictureForm* FindPictureForm(const CharCell& cell) {
  // Second bytes repeat under other lead bytes: 0x83 0x5C is ソ, which would match the dash's 0x5C
  // without this test.
  if (cell.bytes[0] != kSymbolLead) return nullptr;
  for (const GlyphPictureForm& form : kGlyphPictureForms) {
    if (form.secondByte == cell.bytes[1]) return &form;
  }
  return nullptr;
}

int32_t GlyphPictureIndex(const CharCell& cell) {
  const GlyphPictureForm* form = FindPictureForm(cell);
  return form != nullptr ? form->picture : -1;
}

bool IsSecondDashOfPair(int32_t pos) {
  // Both halves compare equal to kDash because the lookup goes by the cell's bytes alone; the cell
  // before is read only when the one at pos is a dash.
  return GlyphPictureIndex(CellAt(pos)) == kDash && GlyphPictureIndex(CellAt(pos - 1)) == kDash;
}

// The lead byte picks the set, since 0x9F means ぁ only after 0x82.
bool IsSmallKana(const CharCell& cell) {
  if (cell.bytes[0] == 0x82) return Contains(kSmallHiragana, cell.bytes[1]);
  if (cell.bytes[0] == 0x83) return Contains(kSmallKatakana, cell.bytes[1]);
  return false;
}

// Neither mark has a picture form, so GlyphPictureIndex gives -1 for both and they are drawn from
// a font.
bool IsCommaOrStop(const CharCell& cell) {
  return cell.Is(kSymbolLead, 0x41) || cell.Is(kSymbolLead, 0x42);
}
