// The characters vertical writing draws in their own way: the brackets, dashes and marks
// drawn as pictures of their vertical forms, the small kana, and 、 and 。. Glyph placement,
// ruby and the backlog all tell them apart with these tests.
#pragma once

#include <cstdint>

#include "engine/script.h"

// A vertical form and where its picture sits in a reading page's cell.
struct GlyphPictureForm {
  unsigned char secondByte;  // after the lead byte 0x81
  int32_t picture;           // index in glyphPictures
  int32_t dx, dy;
};

// The form of a character drawn as a picture of its vertical form, or null.
const GlyphPictureForm* FindPictureForm(const CharCell& cell);
// The index in glyphPictures of a character drawn as a picture of its vertical form (―
// gives kDash), or -1.
int32_t GlyphPictureIndex(const CharCell& cell);
// Whether the character at pos in the script buffer is the second ― of a pair: the lower
// half of one long dash, drawn with kDash2.
bool IsSecondDashOfPair(int32_t pos);
// ぁぃぅぇぉっゃゅょゎ and ァィゥェォッャュョヮヵヶ, drawn with smallKanaFont.
bool IsSmallKana(const CharCell& cell);
// 、 and 。, drawn towards the upper right of the cell.
bool IsCommaOrStop(const CharCell& cell);
