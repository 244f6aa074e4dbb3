// The fonts, surfaces and fixed interface pictures that start-up creates once and every
// other subsystem draws with. Defined in engine/resources.cpp and created by start-up
// (reading/startup.cpp); handles never change after start-up, only the surfaces'
// contents do.
#pragma once

#include <cstdint>

// The vertical glyph pictures, in the order of their files in kInterfacePictureFiles.
enum GlyphPicture {
  kKakko01, kKakko02, kKakko03, kKakko04, kKakko05, kKakko06,
  kChoOn, kChoNyo, kDash, kDash2, kReader, kGlyphPictureCount
};
// The handles of the fonts, surfaces and fixed pictures; -1 until start-up makes them.
struct Resources {
  // Fonts.
  int32_t mainFont = -1;         // 27, edged: text glyphs and the emphasis mark
  int32_t smallKanaFont = -1;    // 25, edged: small kana
  int32_t rubyFont = -1;         // 14, edged: ruby characters
  int32_t deleteLabelFont = -1;  // 14, no edge: the "Delete" labels of the slot screens
  int32_t slotInfoFont = -1;     // 17, no edge: saved-game slot texts
  // Small offscreen surfaces of the glyphs and ruby, with an alpha channel. The
  // full-screen surfaces of the scene are engine/scene.h's, created here too.
  int32_t glyphScratchA = -1;  // 50x50: 、 and 。, and turning ruby characters
  int32_t glyphScratchB = -1;  // 50x50: ordinary glyphs
  int32_t rubySurface = -1;    // 50x50: the ruby of the next base character
  // Fixed pictures.
  int32_t backlogBackPicture = -1;
  int32_t fadeMaskPicture = -1;
  int32_t fillBlackPicture = -1;
  int32_t speedMenuPicture = -1;
  int32_t systemLeftPicture = -1;
  int32_t textBackPicture = -1;         // text_back.png
  int32_t textBackTopPicture = -1;      // text_back_top.png
  int32_t textBackBottomPicture = -1;   // text_back_bottom.png
  int32_t textBackBottom2Picture = -1;  // text_back_bottom_2.png
  // The vertical glyph pictures, in the order of GlyphPicture.
  int32_t glyphPictures[kGlyphPictureCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};
extern Resources resources;

// Every interface picture of data/system/: start-up and the menus load them by these
// names, and the script checker looks for each of them.
enum InterfacePicture {
  kBacklogBackFile, kFadeMaskFile, kFillBlackFile, kSpeedMenuFile, kFrameFile,
  kSystemLeftFile, kTextBackFile, kTextBackTopFile, kTextBackBottomFile,
  kTextBackBottom2File,
  kFirstGlyphPictureFile,  // the glyph pictures, in the order of GlyphPicture
  kSaveMenuFile = kFirstGlyphPictureFile + kGlyphPictureCount,
  kLoadMenuFile, kDialogFile,
  kInterfacePictureCount
};
extern const char* const kInterfacePictureFiles[kInterfacePictureCount];

// LoadPicture of one interface picture.
int32_t LoadInterfacePicture(InterfacePicture picture);

// First values: no font, surface or picture exists before start-up creates it.
void ResetResources();
