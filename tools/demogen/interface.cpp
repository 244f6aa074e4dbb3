// The interface pictures of data/system/: the frame, the text-back strip pieces, the
// vertical glyph pictures, the two strip-effect masks, the system menu strip and its
// marker, the save and load screens, the yes/no dialog and the backlog buttons. Every
// button is drawn on the exact rectangle the engine tests for it, taken from the menus'
// own table (menus/menu_layout.h); the slot panels of the save and load screens lie inside
// their areas.
#include <algorithm>
#include <cmath>

#include "demogen/canvas.h"
#include "demogen/demogen.h"
#include "menus/menu_layout.h"

namespace {

using Box = ScreenArea;  // inclusive, as the engine tests them

const Rgb kWhite{1, 1, 1};
const Rgb kBlack{0, 0, 0};

// A button: a rounded plate with a soft vertical sheen, a thin rim and a centred label.
void Button(Canvas& c, Box b, const std::string& label, int size, Rgb plate, Rgb rim,
            Rgb text, float alpha = 0.9f, const Box* labelBox = nullptr) {
  RoundRect(c, b.x1, b.y1, b.x2, b.y2, 5, plate, alpha);
  for (int y = b.y1; y <= b.y2; ++y) {
    float t = float(y - b.y1) / std::max(1, b.y2 - b.y1);
    for (int x = b.x1 + 2; x <= b.x2 - 2; ++x) AddLight(c, x, y, rim, 0.10f * (1 - t) * alpha);
  }
  RoundFrame(c, b.x1, b.y1, b.x2, b.y2, 5, 1.2f, rim, 0.9f);
  Box l = labelBox ? *labelBox : b;
  PaintLabel(c, label, size, l.x1, l.y1, l.x2, l.y2, text, 1, Mix(plate, kBlack, 0.6f));
}

// A small crescent moon: a disc with a second disc cut out of it.
void Crescent(Canvas& c, float cx, float cy, float r, Rgb colour, float alpha) {
  Canvas moon(int(r * 2 + 4), int(r * 2 + 4));
  float m = r + 2;
  Disc(moon, m, m, r, colour, alpha);
  ForEach(moon, [&](int x, int y, Pixel& p) {
    float d = std::hypot(x + 0.5f - (m + r * 0.45f), y + 0.5f - (m - r * 0.3f)) - r * 0.85f;
    float keep = std::clamp(d + 0.5f, 0.f, 1.f);
    p = {p.r * keep, p.g * keep, p.b * keep, p.a * keep};
  });
  Compose(c, moon, int(cx - m), int(cy - m));
}

void Stars(Canvas& c, int count, uint64_t seed, float maxY, float brightness) {
  Rng rng(seed);
  for (int i = 0; i < count; ++i) {
    float x = rng.Range(0, c.width), y = rng.Range(0, maxY);
    float k = brightness * rng.Range(0.2f, 1.0f);
    Disc(c, x, y, rng.Range(0.5f, 1.3f), Hex(0xF4F0FF), k);
  }
}

// ---- Frame and text back ------------------------------------------------------------

void MakeFrame(const Settings& s, const std::string& dir) {
  Canvas c(800, 600);
  Rgb shade = s.Colour("colour.shade"), band = s.Colour("colour.frame"),
      line = s.Colour("colour.gold");
  ForEach(c, [&](int x, int y, Pixel&) {
    float d = std::min({x + 0.5f, y + 0.5f, 799.5f - x, 599.5f - y});
    PaintOver(c, x, y, shade, 0.42f * (1 - SmoothStep(0, 70, d)));
    if (d < 6) PaintOver(c, x, y, band, 0.92f);
  });
  RoundFrame(c, 7, 7, 792, 592, 6, 1.2f, line, 0.75f);
  RoundFrame(c, 10, 10, 789, 589, 4, 0.8f, line, 0.3f);
  Crescent(c, 20, 20, 7, line, 0.9f);
  Crescent(c, 780, 580, 7, line, 0.9f);
  Disc(c, 780, 20, 2.2f, line, 0.8f);
  Disc(c, 20, 580, 2.2f, line, 0.8f);
  SavePng(c, dir + "/frame_nomal.png");
}

// One piece of the column band: columns 4 to 43 of a 48-wide picture, height rows; the
// rounded caps stick out above (capTop) or below (capBottom) the joined part.
void TextBackPiece(const Settings& s, const std::string& path, int height, bool capTop,
                   bool capBottom) {
  Canvas c(48, height);
  int top = capTop ? 0 : -12, bottom = capBottom ? height - 1 : height + 11;
  RoundRect(c, 4, top, 43, bottom, 9, s.Colour("colour.textback"), 0.88f);
  SavePng(c, path);
}

void MakeTextBack(const Settings& s, const std::string& dir) {
  TextBackPiece(s, dir + "/text_back.png", 28, false, false);
  TextBackPiece(s, dir + "/text_back_top.png", 38, true, false);
  TextBackPiece(s, dir + "/text_back_bottom.png", 38, false, true);
  TextBackPiece(s, dir + "/text_back_bottom_2.png", 66, false, true);
}

// ---- Vertical glyph pictures ------------------------------------------------------------

// The vertical form of a character: its upright glyph at the main text size, turned a
// quarter clockwise, placed so that the picture, drawn at the engine's offset (ox, oy)
// in the cell, puts the turned glyph exactly where an upright character would sit (the
// cell's (10, 2)). The picture is cut after its last inked column and row.
void GlyphPicture(const std::string& path, const std::string& utf8, int ox, int oy) {
  TextMask m = Rotate90(RenderText(utf8, 27));
  int emX = 10 - ox, emY = 2 - oy;
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x)
      if (m.alpha[size_t(y) * m.width + x] > 0.02f && (emX + x < 1 || emY + y < 1))
        Fail(path + ": the glyph falls outside its picture");
  Canvas c(48, 56);
  PaintMask(c, m, emX, emY, kWhite, 1, 1, kBlack);
  int w = 1, h = 1;
  ForEach(c, [&](int x, int y, Pixel& p) {
    if (p.a > 0.004f) w = std::max(w, x + 1), h = std::max(h, y + 1);
  });
  Canvas cut(w, h);
  Compose(cut, c);
  SavePng(cut, path);
}

// The dash is a plain vertical bar; the second of a pair is drawn 4 pixels higher and is
// 4 pixels longer, without a top edge, so a run of dashes joins into one line.
void DashPicture(const std::string& path, bool second) {
  int whiteTop = 1, whiteBottom = second ? 31 : 27;
  Canvas c(18, whiteBottom + 2);
  for (int y = 0; y <= whiteBottom + 1; ++y)
    for (int x = 13; x <= 16; ++x) {
      bool cap = y == whiteBottom + 1 || (!second && y == 0);
      bool side = x == 13 || x == 16;
      if (cap || side) PaintOver(c, x, y, kBlack, 1);
    }
  if (second) whiteTop = 0;
  for (int y = whiteTop; y <= whiteBottom; ++y)
    for (int x = 14; x <= 15; ++x) PaintOver(c, x, y, kWhite, 1);
  SavePng(c, path);
}

void MakeGlyphPictures(const std::string& dir) {
  GlyphPicture(dir + "/z_ch_kakko01.png", "「", 12, 12);
  GlyphPicture(dir + "/z_ch_kakko02.png", "」", 8, -9);
  GlyphPicture(dir + "/z_ch_kakko03.png", "『", 12, 12);
  GlyphPicture(dir + "/z_ch_kakko04.png", "』", 8, -9);
  GlyphPicture(dir + "/z_ch_kakko05.png", "（", 10, 12);
  GlyphPicture(dir + "/z_ch_kakko06.png", "）", 10, -8);
  GlyphPicture(dir + "/z_ch_cho_on.png", "ー", 10, 2);
  GlyphPicture(dir + "/z_ch_cho_nyo.png", "～", 10, 0);
  GlyphPicture(dir + "/z_ch_reader.png", "…", 10, 2);
  DashPicture(dir + "/z_ch_dash.png", false);
  DashPicture(dir + "/z_ch_dash2.png", true);
}

// ---- Strip effects --------------------------------------------------------------------

// The strip wipe reads 50-column bands starting at column s = 100 down to 1: opaque from
// column 100 on, clear below a wavy diagonal edge, so each band opens from its left as s
// falls and the new picture shows through slanted blinds.
void MakeFadeMask(const Settings& s, const std::string& dir) {
  Canvas c(150, 600);
  Rgb ink = s.Colour("colour.wipe");
  ForEach(c, [&](int x, int y, Pixel&) {
    float edge = 58 + 26 * (y / 599.0f) + 4 * std::sin(y * 0.05f);
    float k = SmoothStep(edge - 8, edge + 8, x + 0.5f);
    Rgb colour = Mix(ink, Mix(ink, kBlack, 0.5f), y / 599.0f);
    PaintOver(c, x, y, colour, k);
  });
  SavePng(c, dir + "/fademask.png");
}

// The strip fill piles bands of columns s to s + 49 for s = 0..100; the curtain drags the
// whole picture leftwards. Columns from 100 on are solid black, so the fill ends black and
// the curtain's trail covers the screen; before them a faint wash thickens into a wavy
// front of ink, so the fill darkens step by step and the curtain has a soft edge.
void MakeFillBlack(const std::string& dir) {
  Canvas c(150, 600);
  ForEach(c, [&](int x, int y, Pixel&) {
    float front = 78 + 14 * std::sin(y * 0.042f) + 6 * std::sin(y * 0.13f + 1.3f);
    float wash = 0.05f * SmoothStep(10, front, x + 0.5f);
    float k = std::max(wash, SmoothStep(front - 3, front + 3, x + 0.5f));
    if (x >= 100) k = 1;
    PaintOver(c, x, y, kBlack, k);
  });
  SavePng(c, dir + "/fill_black.png");
}

// ---- System menu --------------------------------------------------------------------

// Where the marker picture lands on each setting box. The engine's marker positions sit 1
// to 4 pixels off the box centres, and for the click-wait "off" box the picture starts left
// of the box, so the marker is a small lamp that fits inside every box: it lands at
// (kLampX, kLampY) of the picture, and each box shows an empty socket there, with its label
// above it.
constexpr float kLampX = 12.5f, kLampY = 20.5f, kLampRadius = 4.2f;

// The label of a setting box: centred over the lamp, in the box above it.
Box LampLabelBox(Box box, int markerX, int markerY) {
  int cx = int(markerX + kLampX), lampTop = int(markerY + kLampY - kLampRadius);
  return {cx - 11, box.y1 + 4, cx + 11, lampTop - 1};
}

// A setting box: the button with its label and the empty socket of its lamp.
void SettingButton(Canvas& c, Box box, const std::string& label, int size, int markerX,
                   int markerY, Rgb plate, Rgb gold, Rgb text) {
  Box labelBox = LampLabelBox(box, markerX, markerY);
  Button(c, box, label, size, plate, gold, text, 0.9f, &labelBox);
  float x = markerX + kLampX, y = markerY + kLampY;
  Disc(c, x, y, kLampRadius, Mix(plate, kBlack, 0.5f), 0.9f);
  Ring(c, x, y, kLampRadius, 1.0f, gold, 0.6f);
}

void MakeSystemLeft(const Settings& s, const std::string& dir) {
  Canvas c(800, 600);
  Rgb panel = s.Colour("colour.panel"), gold = s.Colour("colour.gold"),
      plate = s.Colour("colour.button"), text = s.Colour("colour.label");
  RoundRect(c, -20, 0, 224, 599, 16, panel, 0.9f);
  RoundFrame(c, -20, 4, 220, 595, 13, 1.2f, gold, 0.55f);
  Crescent(c, 36, 46, 13, gold, 0.95f);
  PaintLabel(c, s.Text("menu.caption"), 20, 56, 30, 210, 62, text, 1, kBlack);
  for (int y : {84, 250, 402})
    for (int x = 20; x < 206; ++x) PaintOver(c, x, y, gold, 0.35f);
  Button(c, kMenuLoad, s.Text("menu.load"), 18, plate, gold, text);
  Button(c, kMenuSave, s.Text("menu.save"), 16, plate, gold, text);
  Button(c, kMenuBacklog, s.Text("menu.backlog"), 16, plate, gold, text);
  Button(c, kMenuView, s.Text("menu.view"), 18, plate, gold, text);
  PaintLabel(c, s.Text("menu.clickwait"), 14, 20, 262, 118, 292, text, 1, kBlack);
  SettingButton(c, kMenuClickWaitBoxes[0], s.Text("menu.on"), 14, kClickWaitMarkerX[0],
                kClickWaitMarkerY, plate, gold, text);
  SettingButton(c, kMenuClickWaitBoxes[1], s.Text("menu.off"), 14, kClickWaitMarkerX[1],
                kClickWaitMarkerY, plate, gold, text);
  PaintLabel(c, "/", 16, 150, 262, 187, 292, gold, 0, kBlack);
  PaintLabel(c, s.Text("menu.speed"), 14, 23, 308, 110, 330, text, 1, kBlack);
  for (int i = 0; i < kMenuSpeedCount; ++i) {
    std::string speed = std::to_string(kMenuSpeeds[i]);
    SettingButton(c, kMenuSpeedBoxes[i], speed, speed.size() > 1 ? 13 : 16, kSpeedMarkerX[i],
                  kSpeedMarkerY, plate, gold, text);
  }
  PaintLabel(c, s.Text("menu.slow"), 11, 23, 378, 60, 392, text, 0, kBlack);
  PaintLabel(c, s.Text("menu.fast"), 11, 170, 378, 212, 392, text, 0, kBlack);
  Button(c, kMenuTitle, s.Text("menu.title"), 14, plate, gold, text);
  Button(c, kMenuQuit, s.Text("menu.quit"), 16, plate, gold, text);
  SavePng(c, dir + "/system_left.png");
}

// The lit lamp: a bright gold disc with a soft glow, over the socket of the chosen box.
void MakeSpeedMarker(const Settings& s, const std::string& dir) {
  Canvas c(26, 30);
  Rgb gold = s.Colour("colour.marker");
  Disc(c, kLampX, kLampY, kLampRadius + 3.0f, gold, 0.18f);
  Disc(c, kLampX, kLampY, kLampRadius + 1.2f, gold, 0.35f);
  Disc(c, kLampX, kLampY, kLampRadius - 0.3f, gold, 1.0f);
  Disc(c, kLampX - 1.2f, kLampY - 1.2f, 1.4f, Mix(gold, kWhite, 0.7f), 0.9f);
  SavePng(c, dir + "/system_speed.png");
}

// ---- Save and load screens ----------------------------------------------------------

// The engine draws each slot's thumbnail at (kThumbnailX, thumbnailY), its text at
// (kSlotTextX, textY) and its "Delete" label at (kDeleteLabelX, textY); a click anywhere in
// the slot's area acts on it. Those places are not evenly spread over the areas, so each
// panel is drawn around its thumbnail with even margins, inside its area, and the slot's
// heading and rule follow its text.
constexpr int kPanelMargin = 7;

Box SlotPanel(int i) {
  int thumbY = kSlotPlaces[i].thumbnailY;
  return {kSlotAreaLeft, thumbY - kPanelMargin, kSlotAreaRight,
          thumbY + kThumbnailHeight - 1 + kPanelMargin};
}

void MakeSlotScreen(const Settings& s, const std::string& dir, const std::string& kind) {
  Rgb top = s.Colour("colour." + kind + ".top"), bottom = s.Colour("colour." + kind + ".bottom"),
      accent = s.Colour("colour." + kind + ".accent"), text = s.Colour("colour.label");
  Canvas c(800, 600);
  VerticalGradient(c, {{0, top}, {1, bottom}});
  Stars(c, 160, kind == "save" ? 11 : 12, 600, 0.55f);
  Glow(c, 110, 480, 150, accent, 0.25f);
  Crescent(c, 112, 120, 34, accent, 0.9f);
  PaintLabel(c, s.Text(kind + ".heading"), 38, 20, 180, 205, 240, text, 1, kBlack, true);
  PaintLabel(c, s.Text(kind + ".note"), 15, 20, 246, 205, 270, accent, 0, kBlack);
  for (int i = 0; i < 3; ++i) {
    Box b = SlotPanel(i);
    int textY = kSlotPlaces[i].textY;
    RoundRect(c, b.x1, b.y1, b.x2, b.y2, 10, Mix(top, kBlack, 0.35f), 0.75f);
    RoundFrame(c, b.x1, b.y1, b.x2, b.y2, 10, 2, accent, 0.9f);
    PaintLabel(c, s.Text(kind + ".slot") + std::to_string(i + 1), 16, b.x1 + 18, textY - 42,
               b.x1 + 118, textY - 20, accent, 1, kBlack);
    // The rule under the date ends short of the "Delete" label.
    for (int x = b.x1 + 24; x < kDeleteLabelX - 14; ++x) PaintOver(c, x, textY + 24, accent, 0.35f);
    int tx = kThumbnailX, ty = kSlotPlaces[i].thumbnailY;
    int tx2 = tx + kThumbnailWidth + 2, ty2 = ty + kThumbnailHeight + 2;
    RoundRect(c, tx - 3, ty - 3, tx2, ty2, 3, Mix(bottom, kBlack, 0.6f), 1);
    RoundFrame(c, tx - 3, ty - 3, tx2, ty2, 3, 1, accent, 0.8f);
  }
  Button(c, kSlotReturn, s.Text("slot.return"), 20, Mix(top, kBlack, 0.3f), accent, text, 1);
  SavePng(c, dir + "/" + kind + "_menu.png");
}

// ---- Dialog and backlog -------------------------------------------------------------

// An answer's area on the screen, in the dialog picture's own coordinates.
Box InDialog(ScreenArea area) {
  return {area.x1 - kDialogX, area.y1 - kDialogY, area.x2 - kDialogX, area.y2 - kDialogY};
}

void MakeDialog(const Settings& s, const std::string& dir) {
  Canvas c(kDialogWidth, kDialogHeight);
  Rgb panel = s.Colour("colour.panel"), gold = s.Colour("colour.gold"),
      plate = s.Colour("colour.button"), text = s.Colour("colour.label");
  RoundRect(c, 1, 1, 528, 148, 16, panel, 0.92f);
  RoundFrame(c, 1, 1, 528, 148, 16, 1.5f, gold, 0.8f);
  RoundFrame(c, 6, 6, 523, 143, 12, 0.8f, gold, 0.3f);
  Crescent(c, 60, 42, 16, gold, 0.9f);
  Button(c, InDialog(kDialogYes), s.Text("dialog.yes"), 20, plate, gold, text);
  Button(c, InDialog(kDialogNo), s.Text("dialog.no"), 20, plate, gold, text);
  SavePng(c, dir + "/yes_no_dialog.png");
}

// A backlog button's label and its size, by the pages it moves.
struct BacklogLabel {
  std::string text;
  int size;
};

BacklogLabel LabelOf(const Settings& s, int pages) {
  switch (pages) {
    case 5: return {"≪", 14};
    case 1: return {s.Text("backlog.newer"), 14};
    case -1: return {s.Text("backlog.older"), 15};
    case -5: return {"≫", 14};
    default: return {s.Text("backlog.close"), 16};
  }
}

void MakeBacklogBack(const Settings& s, const std::string& dir) {
  Canvas c(800, 600);
  Rgb panel = s.Colour("colour.panel"), gold = s.Colour("colour.gold"),
      plate = s.Colour("colour.button"), text = s.Colour("colour.label");
  // The panel of the buttons begins below the hanging punctuation of the last row (a
  // closing bracket reaches y = 560).
  ForEach(c, [&](int x, int y, Pixel&) {
    PaintOver(c, x, y, panel, 0.75f * SmoothStep(561, 569, y + 0.5f));
  });
  for (int x = 0; x < 800; ++x) PaintOver(c, x, 564, gold, 0.4f);
  // The heading, stacked upright in the margin left of the text columns.
  const char* heading[] = {"回", "想"};
  for (int i = 0; i < 2; ++i)
    PaintLabel(c, heading[i], 22, 14, 40 + 30 * i, 56, 68 + 30 * i, gold, 1, kBlack);
  for (int y = 110; y < 200; ++y) PaintOver(c, 35, y, gold, 0.4f);
  // The buttons' plates stand on one line, inside the click areas they show.
  for (const BacklogButton& b : kBacklogButtons) {
    BacklogLabel label = LabelOf(s, b.pages);
    Button(c, ShownBacklogButton(b), label.text, label.size, plate, gold, text);
  }
  SavePng(c, dir + "/his_2_back.png");
}

}  // namespace

void MakeInterface(const Settings& settings, const std::string& systemDir) {
  MakeFrame(settings, systemDir);
  MakeTextBack(settings, systemDir);
  MakeGlyphPictures(systemDir);
  MakeFadeMask(settings, systemDir);
  MakeFillBlack(systemDir);
  MakeSystemLeft(settings, systemDir);
  MakeSpeedMarker(settings, systemDir);
  MakeSlotScreen(settings, systemDir, "save");
  MakeSlotScreen(settings, systemDir, "load");
  MakeDialog(settings, systemDir);
  MakeBacklogBack(settings, systemDir);
}
