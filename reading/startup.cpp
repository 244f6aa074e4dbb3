// Start-up and the one reset. RunGame sets up the kit, creates every font, surface and
// fixed picture the other subsystems draw with, reads the configuration, loads the start
// script and runs the reading loop. Called by the player's main and the headless runner;
// EndProgram unwinds back here from anywhere.
#include "reading/startup.h"

#include <cstdio>

#include "engine/config.h"
#include "engine/notices.h"
#include "engine/player_settings.h"
#include "engine/read_aloud.h"
#include "engine/read_marks.h"
#include "engine/reading_modes.h"
#include "engine/reading_state.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/screen_area.h"
#include "engine/screen_keys.h"
#include "engine/script.h"
#include "engine/sound_channels.h"
#include "engine/voice_replay.h"
#include "reading/finishing_input.h"
#include "reading/glyph.h"
#include "reading/over_reading.h"
#include "reading/page_copy.h"
#include "reading/read_aloud.h"
#include "reading/reading.h"
#include "reading/skip_mode.h"
#include "menus/menus.h"
#include "platform/kit.h"

namespace {

const char* const kStartScript = "./data/000_0001.txt";

void ApplyKitSettings() {
  SetGraphicsMode(kScreenWidth, kScreenHeight, 32, 60);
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
  resources.mainFont = MakeFont(27, 5, kFontEdged, "main");
  resources.smallKanaFont = MakeFont(25, 5, kFontEdged, "small");
  resources.rubyFont = MakeFont(14, 6, kFontEdged, "ruby");
  resources.deleteLabelFont = MakeFont(14, 8, kFontAntialiased, "delete");
  resources.slotInfoFont = MakeFont(17, 6, kFontAntialiased, "slot");
}

void CreateSurfacesAndPictures() {
  scene.textLayer = MakeSurface(kScreenWidth, kScreenHeight, 1);
  resources.glyphScratchA = MakeSurface(50, 50, 1);
  resources.glyphScratchB = MakeSurface(50, 50, 1);
  resources.rubySurface = MakeSurface(50, 50, 1);
  scene.captureScreen = MakeSurface(kScreenWidth, kScreenHeight, 1);
  scene.effectScreen = MakeSurface(kScreenWidth, kScreenHeight, 1);
  resources.backlogBackPicture = LoadInterfacePicture(kBacklogBackFile);
  scene.displayScreen = MakeSurface(kScreenWidth, kScreenHeight, 1);
  scene.sceneScreen = MakeSurface(kScreenWidth, kScreenHeight, 1);
  resources.fadeMaskPicture = LoadInterfacePicture(kFadeMaskFile);
  resources.fillBlackPicture = LoadInterfacePicture(kFillBlackFile);
  resources.speedMenuPicture = LoadInterfacePicture(kSpeedMenuFile);
  scene.frameScreen = MakeSurface(kScreenWidth, kScreenHeight, 1);
}

// The frame picture is drawn once into frameScreen and released.
void DrawFrame() {
  int32_t frame = LoadInterfacePicture(kFrameFile);
  SetDrawTarget(scene.frameScreen);
  DrawPicture(0, 0, frame, kTransparent);
  DeletePicture(frame);
  SetDrawTarget(kFrontBuffer);
}

void LoadFixedPictures() {
  resources.systemLeftPicture = LoadInterfacePicture(kSystemLeftFile);
  resources.textBackPicture = LoadInterfacePicture(kTextBackFile);
  resources.textBackTopPicture = LoadInterfacePicture(kTextBackTopFile);
  resources.textBackBottomPicture = LoadInterfacePicture(kTextBackBottomFile);
  resources.textBackBottom2Picture = LoadInterfacePicture(kTextBackBottom2File);
  for (int i = 0; i < kGlyphPictureCount; ++i) {
    resources.glyphPictures[i] = LoadInterfacePicture(InterfacePicture(kFirstGlyphPictureFile + i));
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
  ResetNotices();
  ResetOverReading();
  ResetSkipMode();
  ResetFinishingInput();
  ResetPageCopy();
  ResetReadAloud();
  ResetPageSpeech();
  ResetGlyphState();
  ResetSceneState();
  ResetSoundChannels();
  ResetVoiceReplay();
  ResetReservedTexts();
  ResetOwnSlots();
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
  NoteSpeechService();
  ReadReadMarks();
  NoteResumeSlot();
  if (!LoadScript(kStartScript, true)) EndWithoutStartScript();
  ClearDrawTarget();
  ShowSavingState();
  return 0;
}

int RunGame() {
  ResetEngineState();
  SetKeepAtQuit(KeepPlaceAtQuit);
  try {
    if (StartUp() == -1) return -1;
    // The place a quit kept is offered over the first frame, before the title begins; the
    // reading loop restores it at its first page when the reader chose it.
    if (ResumeToOffer()) OpenOverReading(AskToResume);
    RunReadingLoop();
  } catch (const ProgramEnd& end) {
    return end.code;
  }
}
