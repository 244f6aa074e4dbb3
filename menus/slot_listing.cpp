// The slot listing of the save and load screens: each listing is a new 800x600 page made
// of the screen's background picture, the slot texts, the thumbnails reduced to 133x100
// and the "Delete" labels of the occupied slots, faded in over what the screen showed.
// Used by SaveScreen (save_screen.cpp) and LoadScreen (load_screen.cpp).
#include "menus/slot_listing.h"

#include "engine/base/pacing.h"
#include "engine/base/resources.h"
#include "menus/saved_game.h"
#include "platform/kit.h"

const SlotScreenLook kSaveScreenLook = {
    kSaveMenuFile, {240, 240, 255}, {210, 210, 255}, 29, false};
const SlotScreenLook kLoadScreenLook = {
    kLoadMenuFile, {255, 210, 210}, {250, 200, 200}, 255, true};

namespace {

// Where a slot lies on the page; its area spans x 230 to 750.
struct SlotPlace {
  int32_t top, bottom;  // the slot's area
  int32_t textY;        // the text at x 265, the "Delete" label at x 514
  int32_t thumbnailY;   // the thumbnail at x 569
};

const SlotPlace kSlotPlaces[3] = {
    {70, 190, 134, 84}, {230, 350, 291, 237}, {370, 490, 439, 380}};

constexpr int32_t kAreaLeft = 230, kAreaRight = 750;
constexpr int32_t kTextX = 265, kLabelX = 514, kThumbnailX = 569;
constexpr int32_t kLabelWidth = 30, kLabelHeight = 10;
constexpr int32_t kThumbnailWidth = 133, kThumbnailHeight = 100;

const char kNoData[] = "NO DATA";
const char kSaveFailed[] = "保存できませんでした";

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

void DrawSlotText(const SlotScreen& screen, int32_t slot, const char* line) {
  const char* text = screen.saveFailed[slot - 1] ? kSaveFailed
                     : screen.occupied[slot - 1] ? line
                                                 : kNoData;
  int32_t y = PlaceOf(slot).textY;
  // The load screen draws slot 3's date twice, first in its default font.
  if (screen.look->loadScreen && slot == 3 && screen.occupied[2]) {
    DrawText(kTextX, y, MakeColor(255, 240, 240), "%s", text);
  }
  DrawTextWithFont(kTextX, y, Colour(screen.look->text), slotInfoFont, "%s", text);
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

// The saved screen, stretched to 266x200 and halved; a missing file leaves the scratch as
// it was made.
void DrawThumbnail(const SlotScreen& screen, int32_t slot) {
  int32_t scratch = MakeSurface(2 * kThumbnailWidth, 2 * kThumbnailHeight, 0);
  int32_t picture = LoadPicture(SlotFilesOf(slot).thumbnail, 0);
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
    DrawTextWithFont(kLabelX, PlaceOf(slot).textY, Colour(screen.look->label), deleteLabelFont,
                     "Delete");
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
    if (MouseInRect(kAreaLeft, place.top, kAreaRight, place.bottom)) return slot;
  }
  return 0;
}

bool OnDeleteLabel(int32_t slot) {
  int32_t y = PlaceOf(slot).textY;
  return MouseInRect(kLabelX, y, kLabelX + kLabelWidth, y + kLabelHeight) == 1;
}

bool OnReturnButton() { return MouseInRect(565, 530, 713, 573) == 1; }
