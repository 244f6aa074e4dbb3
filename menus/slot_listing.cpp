// The slot listing of the save and load screens: each listing is a new 800x600 page made
// of the screen's background picture, the slot texts, the thumbnails reduced to 133x100
// and the "Delete" labels of the occupied slots, faded in over what the screen showed; and
// the focus that keys and gamepad buttons move over the slots, the labels and the return
// button. Used by SaveScreen (save_screen.cpp) and LoadScreen (load_screen.cpp).
#include "menus/slot_listing.h"

#include "engine/pacing.h"
#include "engine/read_aloud.h"
#include "engine/resources.h"
#include "engine/screen_area.h"
#include "menus/menu_layout.h"
#include "menus/menus.h"
#include "menus/saved_game.h"
#include "platform/kit.h"

const SlotScreenLook kSaveScreenLook = {
    kSaveMenuFile, {240, 240, 255}, {210, 210, 255}, 29, false};
const SlotScreenLook kLoadScreenLook = {
    kLoadMenuFile, {255, 210, 210}, {250, 200, 200}, 255, true};

namespace {

const char kSaveFailed[] = "保存できませんでした";
const char kLoadFailed[] = "読み込めませんでした";

const SlotPlace& PlaceOf(int32_t slot) { return kSlotPlaces[slot - 1]; }

uint32_t Colour(const int32_t (&rgb)[3]) { return MakeColor(rgb[0], rgb[1], rgb[2]); }

void StartSlotPage(SlotScreen* screen) {
  DeletePicture(screen->page);
  screen->page = MakeSurface(kScreenWidth, kScreenHeight, 0);
  int32_t background = LoadInterfacePicture(screen->look->background);
  SetDrawTarget(screen->page);
  SetBlendMode(kBlendAlpha, 255);
  SetDrawBrightness(255, 255, 255);
  DrawPicture(0, 0, background, kOpaque);
  DeletePicture(background);
  if (screen->look->loadScreen) {
    SetDefaultFontSize(17);
    SetDefaultFontType(kFontAntialiased);
  }
}

const char* SlotText(const SlotScreen& screen, int32_t slot) {
  switch (screen.failure[slot - 1]) {
    case SlotScreen::Failure::kNotSaved: return kSaveFailed;
    case SlotScreen::Failure::kNotLoaded: return kLoadFailed;
    case SlotScreen::Failure::kNone: break;
  }
  return screen.occupied[slot - 1] ? screen.slots[slot - 1].text.c_str() : kNoData;
}

// Draws a slot's text from its summary.
void DrawSlotText(const SlotScreen& screen, int32_t slot) {
  const char* text = SlotText(screen, slot);
  int32_t y = PlaceOf(slot).textY;
  // The load screen draws slot 3's date twice, first in its default font.
  if (screen.look->loadScreen && slot == 3 && screen.occupied[2]) {
    DrawText(kSlotTextX, y, MakeColor(255, 240, 240), "%s", text);
  }
  DrawTextWithFont(kSlotTextX, y, Colour(screen.look->text), resources.slotInfoFont, "%s", text);
}

// Reads a slot into its summary. A file a crash left missing is written anew first, and
// then the listing starts over (true); a repair that cannot be written lists the slot as
// free.
bool ReadSlotRepairing(SlotScreen* screen, int32_t slot) {
  SlotSummary& summary = screen->slots[slot - 1];
  summary = ReadSlot(slot, screen->look->lineLimit);
  bool damaged = summary.state == SlotState::kGameMissing ||
                 summary.state == SlotState::kListMissing;
  if (damaged && RepairSlot(slot, summary.state)) return true;
  screen->occupied[slot - 1] = summary.state == SlotState::kOccupied;
  return false;
}

// Each slot is read into its summary and then its text drawn, in slot order, as the
// listing has always gone; false when a repair means the listing starts over.
bool ListSlotTexts(SlotScreen* screen) {
  for (int32_t slot = 1; slot <= kSlotCount; ++slot) {
    if (ReadSlotRepairing(screen, slot)) return false;
    DrawSlotText(*screen, slot);
  }
  return true;
}

// The saved screen, stretched to 266x200 and halved. Only a thumbnail of the one form the
// save screen writes is drawn; a missing file or any other leaves the scratch as it was
// made, whatever the file claims to hold.
void DrawThumbnail(const SlotScreen& screen, int32_t slot) {
  int32_t scratch = MakeSurface(2 * kThumbnailWidth, 2 * kThumbnailHeight, 0);
  int32_t picture = LoadPlainBmp(SlotFilesOf(slot).thumbnail, kScreenWidth, kScreenHeight);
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
  for (int32_t slot = 1; slot <= kSlotCount; ++slot) {
    if (screen.occupied[slot - 1]) DrawThumbnail(screen, slot);
  }
  SetDrawTarget(screen.page);
  for (int32_t slot = 1; slot <= kSlotCount; ++slot) {
    if (!screen.occupied[slot - 1]) continue;
    DrawTextWithFont(kDeleteLabelX, PlaceOf(slot).textY, Colour(screen.look->label),
                     resources.deleteLabelFont, "Delete");
  }
}

// ---- The focus ----------------------------------------------------------------------

// Focus rows: the three slots, then the return button.
constexpr int32_t kFocusRows = 4, kReturnRow = 3;

ScreenArea SlotArea(int32_t slot) {
  return {kSlotAreaLeft, PlaceOf(slot).top, kSlotAreaRight, PlaceOf(slot).bottom};
}

// Tested whether or not the label is drawn.
ScreenArea DeleteLabelArea(int32_t slot) {
  int32_t y = PlaceOf(slot).textY;
  return {kDeleteLabelX, y, kDeleteLabelX + kDeleteLabelWidth, y + kDeleteLabelHeight};
}

// The whole label as drawn, one pixel around.
ScreenArea ShownDeleteLabel(int32_t slot) {
  int32_t y = PlaceOf(slot).textY;
  return {kDeleteLabelX - 1, y - 1, kDeleteLabelX + kDeleteLabelShownWidth,
          y + kDeleteLabelShownHeight};
}

ScreenArea FocusedArea(const ScreenFocus& focus) {
  if (focus.row == kReturnRow) return kSlotReturn;
  int32_t slot = focus.row + 1;
  return focus.column == 1 ? ShownDeleteLabel(slot) : SlotArea(slot);
}

// The listing drawn again with the frame over it, in the colour of the "Delete" labels.
void ShowSlotFocus(SlotScreen* screen) {
  ScreenFocus& focus = screen->focus;
  if (!FocusChanged(focus)) return;
  SetDrawTarget(kBackBuffer);
  SetBlendMode(kBlendAlpha, 255);
  DrawPicture(0, 0, screen->page, kOpaque);
  if (focus.shown) {
    DrawFocusFrame(FocusedArea(focus), Colour(screen->look->label));
  }
  FlipScreen();
  NoteFocusDrawn(&focus);
}

// What the reader's keys and gamepad buttons ask of a slot screen.
struct SlotKeys {
  int32_t slot = 0;            // 1 to 3: the focused slot was pressed
  bool onDelete = false;       // on its "Delete" label
  bool returnButton = false;   // the return button was pressed
  bool back = false;           // Escape or B
};

// One look at the keys: moves the focus over slot 1 to 3 (each with its "Delete" label to
// the right while occupied) and the return button, and shows it as it changes.
SlotKeys ReadSlotKeys(SlotScreen* screen) {
  ScreenFocus& focus = screen->focus;
  int32_t rowLengths[kFocusRows] = {1, 1, 1, 1};
  for (int32_t slot = 1; slot <= kSlotCount; ++slot) {
    if (screen->occupied[slot - 1]) rowLengths[slot - 1] = 2;
  }
  if (focus.column >= rowLengths[focus.row]) focus.column = 0;  // the slot was deleted
  uint32_t presses = ReadFocusKeys(&focus, rowLengths, kFocusRows);
  ShowSlotFocus(screen);
  SlotKeys keys;
  keys.back = (presses & kKeyBack) != 0;
  if (keys.back || (presses & kKeyPress) == 0) return keys;
  if (focus.row == kReturnRow) {
    keys.returnButton = true;
  } else {
    keys.slot = focus.row + 1;
    keys.onDelete = focus.column == 1;
  }
  return keys;
}

}  // namespace

void OpenSlotScreen(SlotScreen* screen) {
  SpeakScreenText(screen->look->loadScreen ? "ロード" : "セーブ");
  StartFocus(&screen->focus, 0, 0, [screen](int32_t row, int32_t column) {
    if (row == kReturnRow) return "戻る";
    return column == 1 ? "削除" : SlotText(*screen, row + 1);
  });
  screen->backup = MakePicture(kScreenWidth, kScreenHeight);
  SetDrawTarget(kFrontBuffer);
  CaptureDrawTarget(0, 0, kScreenWidth, kScreenHeight, screen->backup, 0);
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
  } while (!ListSlotTexts(screen));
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
  NoteFocusErased(&screen->focus);
}

void CloseSlotScreen(SlotScreen* screen) {
  EraseSlotFocus(screen);
  DeletePicture(screen->backup);
  DeletePicture(screen->page);
  screen->backup = screen->page = -1;
}

int32_t SlotUnderMouse() {
  for (int32_t slot = 1; slot <= kSlotCount; ++slot) {
    if (PointerIn(SlotArea(slot))) return slot;
  }
  return 0;
}

bool OnDeleteLabel(int32_t slot) { return PointerIn(DeleteLabelArea(slot)); }

bool OnReturnButton() { return PointerIn(kSlotReturn); }

void EraseSlotFocus(SlotScreen* screen) {
  if (!screen->focus.drawn) return;
  SetDrawTarget(kBackBuffer);
  SetBlendMode(kBlendAlpha, 255);
  DrawPicture(0, 0, screen->page, kOpaque);
  NoteFocusErased(&screen->focus);
}

void TakeSlotKeys(SlotScreen* screen, void (*act)(SlotScreen* screen, int32_t slot,
                                                  bool onDelete)) {
  SlotKeys keys = ReadSlotKeys(screen);
  if (keys.back) screen->leaving = screen->backToMenu = true;
  if (keys.returnButton) screen->leaving = true;
  if (keys.slot == 0) return;
  EraseSlotFocus(screen);
  OpenNextScreenByKeys();
  act(screen, keys.slot, keys.onDelete);
  OpenNextScreenByKeys(false);
}
