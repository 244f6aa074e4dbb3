// Vertical glyph placement: one script character into its cell of the page, on the back
// buffer and on textLayer, with text pacing and the record of page starts.
#pragma once

#include <cstdint>

struct GlyphState {
  int32_t charCounter = 0;      // characters since the last paced flip
  int32_t textBackAlpha = 128;  // opacity of the strip pieces
  int32_t rubyPending = 0;      // 1: the next glyph gets rubySurface beside it
};
extern GlyphState glyphState;

// First values: no character drawn yet, no ruby waiting, the strip at opacity 128.
void ResetGlyphState();

// A page begins: the strip takes the opacity the reader set (text_back_opacity, in
// percent), 50 % being opacity 128, the strip as it always looked.
void TakeTextBackOpacity();

void DrawGlyph(int32_t x, int32_t y);
void DrawTextBack(int32_t x, int32_t y);
