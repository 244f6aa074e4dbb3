// Start-up and the one reset. RunGame sets up the kit, creates every font, surface and
// fixed picture the other subsystems draw with, reads the configuration, loads the start
// script and runs the reading loop. Called by the player's main and the headless runner;
// EndProgram unwinds back here from anywhere.
#include "engine/top/startup.h"

#include <cstdio>

#include "engine/base/config.h"
#include "engine/base/player_settings.h"
#include "engine/base/read_marks.h"
#include "engine/base/reading_modes.h"
#include "engine/base/reading_state.h"
#include "engine/base/resources.h"
#include "engine/base/scene.h"
#include "engine/base/screen_keys.h"
#include "engine/base/script.h"
#include "engine/base/sound_channels.h"
#include "engine/base/voice_replay.h"
#include "engine/top/glyph.h"
#include "engine/top/mode_keys.h"
#include "engine/top/reading.h"
#include "menus/menus.h"
#include "platform/kit.h"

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
  ResetScreenKeys();
  ResetReaderSettings();
  ResetPlayerSettings();
  ResetReadMarks();
  ResetReadingModes();
  ResetModeKeys();
  ResetGlyphState();
  ResetSceneState();
  ResetSoundChannels();
  ResetVoiceReplay();
  ResetReservedTexts();
  ForgetHeldGame();
  ResetSystemMenu();
  ResetBacklog();
}

int StartUp() {
  ApplyKitSettings();
  if (InitKit() == -1) return -1;
  CreateFonts();
  CreateSurfacesAndPictures();
  DrawFrame();
  LoadFixedPictures();
  // A save or a setting that a crash cut short is finished or undone before anything
  // is read.
  RecoverWrittenFiles();
  ReadConfig();
  ReadPlayerSettings();
  ReadReadMarks();
  if (!LoadScript(kStartScript, true)) EndWithoutStartScript();
  ClearDrawTarget();
  return 0;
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
