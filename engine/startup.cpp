// Start-up and the end of the program. RunGame sets up the kit, creates every font,
// surface and fixed picture the other subsystems draw with, reads the configuration, loads
// the start script and runs the reading loop. Called by the player's main and the headless
// runner; EndProgram unwinds back here from anywhere.
#include "engine/startup.h"

#include <cstdio>

#include "engine/config.h"
#include "engine/glyph.h"
#include "engine/reading.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/script.h"
#include "engine/sound_channels.h"
#include "menus/menus.h"
#include "platform/kit.h"

int32_t mainFont, smallKanaFont, rubyFont, deleteLabelFont, slotInfoFont;
int32_t glyphScratchA, glyphScratchB, rubySurface;
int32_t backlogBackPicture, fadeMaskPicture, fillBlackPicture, speedMenuPicture,
        systemLeftPicture, textBackPicture, textBackTopPicture, textBackBottomPicture,
        textBackBottom2Picture;
int32_t glyphPictures[kGlyphPictureCount];

const char* const kInterfacePictureFiles[kInterfacePictureCount] = {
    "data/system/his_2_back.png",     "data/system/fademask.png",
    "data/system/fill_black.png",     "data/system/system_speed.png",
    "data/system/frame_nomal.png",    "data/system/system_left.png",
    "data/system/text_back.png",      "data/system/text_back_top.png",
    "data/system/text_back_bottom.png", "data/system/text_back_bottom_2.png",
    "data/system/z_ch_kakko01.png",   "data/system/z_ch_kakko02.png",
    "data/system/z_ch_kakko03.png",   "data/system/z_ch_kakko04.png",
    "data/system/z_ch_kakko05.png",   "data/system/z_ch_kakko06.png",
    "data/system/z_ch_cho_on.png",    "data/system/z_ch_cho_nyo.png",
    "data/system/z_ch_dash.png",      "data/system/z_ch_dash2.png",
    "data/system/z_ch_reader.png",    "data/system/save_menu.png",
    "data/system/load_menu.png",      "data/system/yes_no_dialog.png",
};

int32_t LoadInterfacePicture(InterfacePicture picture) {
  return LoadPicture(kInterfacePictureFiles[picture], 0);
}

namespace {

const char* const kStartScript = "./data/000_0001.txt";

void ApplyKitSettings() {
  SetGraphicsMode(800, 600, 32, 60);
  SetWindowed(1);
  SetWaitVSync(1);
  SetAlwaysRun(1);
  ShowMouseCursor(1);
  SetWindowCaption("ホロヅキミ");
  SetHardwareDrawing(1);
  SetPremultipliedGlyphs(1);
  EnableUserClose(0);
}

int32_t MakeFont(int size, int thickness, int type, const char* traceName) {
  int32_t font = CreateFont(nullptr, size, thickness, type, -1, -1, 0, -1);
  NameFont(font, traceName);
  return font;
}

void CreateFonts() {
  mainFont = MakeFont(27, 5, 35, "main");
  smallKanaFont = MakeFont(25, 5, 35, "small");
  rubyFont = MakeFont(14, 6, 35, "ruby");
  deleteLabelFont = MakeFont(14, 8, 34, "delete");
  slotInfoFont = MakeFont(17, 6, 34, "slot");
}

void CreateSurfacesAndPictures() {
  textLayer = MakeSurface(800, 600, 1);
  glyphScratchA = MakeSurface(50, 50, 1);
  glyphScratchB = MakeSurface(50, 50, 1);
  rubySurface = MakeSurface(50, 50, 1);
  captureScreen = MakeSurface(800, 600, 1);
  effectScreen = MakeSurface(800, 600, 1);
  backlogBackPicture = LoadInterfacePicture(kBacklogBackFile);
  displayScreen = MakeSurface(800, 600, 1);
  sceneScreen = MakeSurface(800, 600, 1);
  fadeMaskPicture = LoadInterfacePicture(kFadeMaskFile);
  fillBlackPicture = LoadInterfacePicture(kFillBlackFile);
  speedMenuPicture = LoadInterfacePicture(kSpeedMenuFile);
  frameScreen = MakeSurface(800, 600, 1);
}

// The frame picture is drawn once into frameScreen and released.
void DrawFrame() {
  int32_t frame = LoadInterfacePicture(kFrameFile);
  SetDrawTarget(frameScreen);
  DrawPicture(0, 0, frame, kTransparent);
  DeletePicture(frame);
  SetDrawTarget(kFrontBuffer);
}

void LoadFixedPictures() {
  systemLeftPicture = LoadInterfacePicture(kSystemLeftFile);
  textBackPicture = LoadInterfacePicture(kTextBackFile);
  textBackTopPicture = LoadInterfacePicture(kTextBackTopFile);
  textBackBottomPicture = LoadInterfacePicture(kTextBackBottomFile);
  textBackBottom2Picture = LoadInterfacePicture(kTextBackBottom2File);
  for (int i = 0; i < kGlyphPictureCount; ++i) {
    glyphPictures[i] = LoadInterfacePicture(InterfacePicture(kFirstGlyphPictureFile + i));
  }
}

// No resource exists before start-up creates it.
void ResetResources() {
  mainFont = smallKanaFont = rubyFont = deleteLabelFont = slotInfoFont = -1;
  glyphScratchA = glyphScratchB = rubySurface = -1;
  backlogBackPicture = fadeMaskPicture = fillBlackPicture = speedMenuPicture = -1;
  systemLeftPicture = textBackPicture = textBackTopPicture = textBackBottomPicture = -1;
  textBackBottom2Picture = -1;
  for (int32_t& picture : glyphPictures) picture = -1;
}

// Without a start script there is nothing to read: the status lines stay on the screen,
// stderr names the file, and the program ends with code 1 after any input or a close.
[[noreturn]] void EndWithoutStartScript() {
  std::fprintf(stderr, "horozukimi: cannot open the start script %s\n", kStartScript);
  WaitAnyInput();
  EndProgram(1);
}

}  // namespace

// Each owner gives its own state its first values; nothing else does.
void ResetEngineState() {
  ResetResources();
  ResetScript();
  ResetReadingState();
  ResetReaderSettings();
  ResetGlyphState();
  ResetSceneState();
  ResetSoundChannels();
  ResetReservedTexts();
}

int StartUp() {
  ApplyKitSettings();
  if (InitKit() == -1) return -1;
  CreateFonts();
  CreateSurfacesAndPictures();
  DrawFrame();
  LoadFixedPictures();
  ReadConfig();
  if (!LoadScript(kStartScript, true)) EndWithoutStartScript();
  ClearDrawTarget();
  return 0;
}

void EndProgram(int code) {
  EndKit();
  throw ProgramEnd{code};
}

void EndProgramIfClosed() {
  if (CloseRequested(kNoReset) == 1) EndProgram();
}

int RunGame() {
  ResetEngineState();
  try {
    if (StartUp() == -1) return -1;
    RunReadingLoop();
  } catch (const ProgramEnd& end) {
    return end.code;
  }
}
