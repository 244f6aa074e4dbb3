// Vertical glyph placement: one script character into its cell of the page.
#include "engine/glyph.h"

int32_t charCounter = 0;
int32_t textBackVisible = 0;
int32_t textBackAlpha = 128;
int32_t rubyPending = 0;
int32_t pageCount = 1;
int32_t pageStartPos = 1;
FileName pageBackgroundFileName;

void DrawGlyph(int32_t x, int32_t y) {}
void DrawTextBack(int32_t x, int32_t y) {}
