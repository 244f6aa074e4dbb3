// The slot listing of the save and load screens: each listing is a new 800x600 page made
// of the screen's background picture, the slot texts, the thumbnails reduced to 133x100
// and the "Delete" labels of the occupied slots, faded in over what the screen showed.
// Used by SaveScreen (save_screen.cpp) and LoadScreen (load_screen.cpp).
#include "menus/slot_listing.h"

#include "engine/base/pacing.h"
#include "engine/base/resources.h"
#include "menus/menu_layout.h"
#include "menus/menus.h"
#include "menus/saved_game.h"
#include "platform/kit.h"

const SlotScreenLook kSaveScreenLook = {
    kSaveMenuFile, {240, 240, 255}, {210, 210, 255}, 29, false};
const SlotScreenLook kLoadScreenLook = {
    kLoadMenuFile, {255, 210, 210}, {250, 200, 200}, 255, true};

namespace {

const char kNoData[] = "NO DATA";
const char kSaveFailed[] = "保存できませんでした";
const char kLoadFailed[] = "読み込めませんでした";

const SlotPlace& PlaceOf(int32_t slot) { return kSlotPlaces[slot - 1]; }

uint32_t Colour(const int32_t (&rgb)[3]) { return MakeColor(rgb[0], rgb[1], rgb[2]); }

void StartSlotPage(SlotScreen* screen) {
  DeletePicture(screen->page);
  screen->page = MakeSurface(800, 600, 0);
  int32_t background = LoadInterfacePicture(screen->look->background);
  SetDrawTarget(screen->page);
  SetBlendMode(kBlendAlpha, 255);
  SetDrawBrightness(255, 255, 255);
  DrawPicture(0, 0, background, kOpaque);
  DeletePicture(background);
  if (screen->look->loadScreen) {
    SetDefaultFontSize(17);
    SetDefaultFontType(34);
  }
}

const char* SlotText(const SlotScreen& screen, int32_t slot, const char* line) {
  switch (screen.failure[slot - 1]) {
    case SlotScreen::Failure::kNotSaved: return kSaveFailed;
    case SlotScreen::Failure::kNotLoaded: return kLoadFailed;
    case SlotScreen::Failure::kNone: break;
  }
  return screen.occupied[slot - 1] ? line : kNoData;
}

void DrawSlotText(const SlotScreen& screen, int32_t slot, const char* line) {
  const char* text = SlotText(screen, slot, line);
  int32_t y = PlaceOf(slot).textY;
  // The load screen draws slot 3's date twice, first in its default font.
  if (screen.look->loadScreen && slot == 3 && screen.occupied[2]) {
    DrawText(kSlotTextX, y, MakeColor(255, 240, 240), "%s", text);
  }
  DrawTextWithFont(kSlotTextX, y, Colour(screen.look->text), slotInfoFont, "%s", text);
}

// Runs the slot test of every slot and draws its text; false when a repair means the
// listing starts over.
bool DrawSlotTexts(SlotScreen* screen) {
  for (int32_t slot = 1; slot <= 3; ++slot) {
    char line[256];
    SlotState state = TestSlot(slot, screen->look->lineLimit, line);
    if (state == SlotState::kRepaired) return false;
    screen->occupied[slot - 1] = state == SlotState::kOccupied;
    DrawSlotText(*screen, slot, line);
  }
  return true;
}

// The saved screen, stretched to 266x200 and halved. Only a thumbnail of the one form the
// save screen writes is drawn; a missing file or any other leaves the scratch as it was
// made, whatever the file claims to hold.
void DrawThumbnail(const SlotScreen& screen, int32_t slot) {
  int32_t scratch = MakeSurface(2 * kThumbnailWidth, 2 * kThumbnailHeight, 0);
  int32_t picture = LoadPlainBmp(SlotFilesOf(slot).thumbnail, 800, 600);
  SetDrawTarget(scratch);
  DrawPictureStretched(0, 0, 2 * kThumbnailWidth, 2 * kThumbnailHeight, picture, kOpaque);
  ApplyFilter(scratch, kFilterReduce, 2, 0);
  SetDrawTarget(screen.page);
  DrawPictureRect(kThumbnailX, PlaceOf(slot).thumbnailY, 0, 0, kThumbnailWidth,
                  kThumbnailHeight, scratch, kOpaque, 0);
  DeletePicture(scratch);
  DeletePicture(picture);
}

void DrawThumbnailsAndLabels(const SlotScreen& screen) {
  for (int32_t slot = 1; slot <= 3; ++slot) {
    if (screen.occupied[slot - 1]) DrawThumbnail(screen, slot);
  }
  SetDrawTarget(screen.page);
  for (int32_t slot = 1; slot <= 3; ++slot) {
    if (!screen.occupied[slot - 1]) continue;
    DrawTextWithFont(kDeleteLabelX, PlaceOf(slot).textY, Colour(screen.look->label),
                     deleteLabelFont, "Delete");
  }
}

}  // namespace

void OpenSlotScreen(SlotScreen* screen) {
  screen->backup = MakePicture(800, 600);
  SetDrawTarget(kFrontBuffer);
  CaptureDrawTarget(0, 0, 800, 600, screen->backup, 0);
  SetDrawTarget(kBackBuffer);
  PumpMessages();
}

void ListSlots(SlotScreen* screen) {
  BuildSlotPage(screen);
  FadeInSlotPage(screen);
}

void BuildSlotPage(SlotScreen* screen) {
  RecoverWrittenFiles();
  do {
    StartSlotPage(screen);
  } while (!DrawSlotTexts(screen));
  DrawThumbnailsAndLabels(*screen);
}

// 13 steps over the old window the first time, over the previous listing afterwards.
void FadeInSlotPage(SlotScreen* screen) {
  SetDrawTarget(kBackBuffer);
  for (int32_t a = 0; a <= 192; a += 16) {
    if (!screen->shown) {
      SetBlendMode(kBlendAlpha, 255);
      DrawPicture(0, 0, screen->backup, kOpaque);
    }
    DrawFadeStep(screen->page, a, kOpaque);
  }
  DrawFadeStep(screen->page, 255, kOpaque);
  screen->shown = true;
}

void CloseSlotScreen(SlotScreen* screen) {
  DeletePicture(screen->backup);
  DeletePicture(screen->page);
  screen->backup = screen->page = -1;
}

int32_t SlotUnderMouse() {
  for (int32_t slot = 1; slot <= 3; ++slot) {
    const SlotPlace& place = PlaceOf(slot);
    if (PointerIn({kSlotAreaLeft, place.top, kSlotAreaRight, place.bottom})) return slot;
  }
  return 0;
}

bool OnDeleteLabel(int32_t slot) {
  int32_t y = PlaceOf(slot).textY;
  return PointerIn({kDeleteLabelX, y, kDeleteLabelX + kDeleteLabelWidth, y + kDeleteLabelHeight});
}

bool OnReturnButton() { return PointerIn(kSlotReturn); }
