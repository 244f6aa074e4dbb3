// The fonts, surfaces and fixed interface pictures that start-up creates once and every
// other subsystem draws with. Defined in engine/resources.cpp and created by start-up
// (reading/startup.cpp); handles never change after start-up, only the surfaces'
// contents do.
#pragma once

#include <cstdint>

// Fonts.
extern int32_t mainFont;         // 27, edged: text glyphs and the emphasis mark
extern int32_t smallKanaFont;    // 25, edged: small kana
extern int32_t rubyFont;         // 14, edged: ruby characters
extern int32_t deleteLabelFont;  // 14, no edge: the "Delete" labels of the slot screens
extern int32_t slotInfoFont;     // 17, no edge: saved-game slot texts

// Small offscreen surfaces of the glyphs and ruby, with an alpha channel. The full-screen
// surfaces of the scene are engine/scene.h's, created here too.
extern int32_t glyphScratchA;   // 50x50: 、 and 。, and turning ruby characters
extern int32_t glyphScratchB;   // 50x50: ordinary glyphs
extern int32_t rubySurface;     // 50x50: the ruby of the next base character

// Fixed pictures.
extern int32_t backlogBackPicture;
extern int32_t fadeMaskPicture;
extern int32_t fillBlackPicture;
extern int32_t speedMenuPicture;
extern int32_t systemLeftPicture;
extern int32_t textBackPicture;         // text_back.png
extern int32_t textBackTopPicture;      // text_back_top.png
extern int32_t textBackBottomPicture;   // text_back_bottom.png
extern int32_t textBackBottom2Picture;  // text_back_bottom_2.png

// The vertical glyph pictures, in the order of their files in kInterfacePictureFiles.
enum GlyphPicture {
  kKakko01, kKakko02, kKakko03, kKakko04, kKakko05, kKakko06,
  kChoOn, kChoNyo, kDash, kDash2, kReader, kGlyphPictureCount
};
extern int32_t glyphPictures[kGlyphPictureCount];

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
