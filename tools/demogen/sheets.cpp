// Sheets for the people who draw the game: the interface pictures composed the way the
// engine composes them, with the offsets it uses, over a plain night backdrop.
#include <cmath>
#include <string>
#include <vector>

#include "demogen/canvas.h"
#include "demogen/demogen.h"

namespace {

// Draws pic at (x, y) with the extra opacity alpha, as the kit's blend mode 1 does.
void Draw(Canvas& c, const Canvas& pic, int x, int y, float alpha = 1) {
  // Fades a copy, so the caller's picture stays whole and can be drawn again, as the marker in
  // WriteSheets is.
  Canvas faded = pic;
  // Colour is scaled together with opacity, as premultiplied pixels need: at alpha 0.5 a pixel
  // {0.8, 0.8, 0.8, 1} becomes {0.4, 0.4, 0.4, 0.5}.
  for (Pixel& p : faded.px) p = {p.r * alpha, p.g * alpha, p.b * alpha, p.a * alpha};
  Compose(c, faded, x, y);
}

Canvas Backdrop() {
  Canvas c(800, 600);
  VerticalGradient(c, {{0, Hex(0x1A2450)}, {0.6f, Hex(0x3A4A7A)}, {1, Hex(0x202838)}});
  return c;
}

struct GlyphSheet {
  std::string dir;
  Canvas page = Backdrop();
  // Carried from one Glyph call to the next, so characters must be drawn in reading order. It is
  // not reset between columns.
  bool dashBefore = false;

  void Picture(const std::string& name, int x, int y) {
    Draw(page, LoadImage(dir + "/" + name), x, y);
  }
  void Text(const std::string& utf8, int x, int y, int size) {
    PaintMask(page, RenderText(utf8, size), x, y, {1, 1, 1}, 1, 1, {0, 0, 0});
  }
  // One character in the cell at (x, y), as the reading page draws it.
  void Glyph(const std::string& ch, int x, int y, bool back, bool endsLine) {
    if (back) {
      // The tests run in order: the top cell keeps the top piece even when it also ends the
      // column, and y 534 (row 18 counted from 0) wins over endsLine.
      const char* piece = y == 30    ? "text_back_top.png"
                          : y == 534 ? "text_back_bottom_2.png"
                          : endsLine ? "text_back_bottom.png"
                                     : "text_back.png";
      // Row 19, at y 562, gets no backing piece of its own. The top piece starts 10 pixels above
      // its cell, and all pieces are drawn at about half opacity.
      if (y != 562) Draw(page, LoadImage(dir + "/" + piece), x, y == 30 ? 20 : y, 128 / 255.f);
    }
    static const std::vector<std::pair<std::string, std::string>> pictures = {
        {"「", "z_ch_kakko01.png"}, {"」", "z_ch_kakko02.png"}, {"『", "z_ch_kakko03.png"},
        {"』", "z_ch_kakko04.png"}, {"（", "z_ch_kakko05.png"}, {"）", "z_ch_kakko06.png"},
        {"ー", "z_ch_cho_on.png"},  {"～", "z_ch_cho_nyo.png"}, {"…", "z_ch_reader.png"}};
    // Runs parallel to pictures, so an entry added to one needs its partner at the same index in
    // the other. For example "「" in the cell (740, 30) is drawn at (752, 42).
    static const int offsets[][2] = {{12, 12}, {8, -9},  {12, 12}, {8, -9}, {10, 12},
                                     {10, -8}, {10, 2},  {10, 0},  {10, 2}};
    bool dash = ch == "―";
    // A dash after a dash moves up: the first sits at y + 2, the next at y + 28 - 2, so they are
    // 24 pixels apart instead of 28 and join into one line.
    if (dash) Picture(dashBefore ? "z_ch_dash2.png" : "z_ch_dash.png", x + 9, dashBefore ? y - 2 : y + 2);
    // Updated only after the test above has used the old value, and before the returns below, so
    // that any other character ends the run.
    dashBefore = dash;
    if (dash) return;
    for (size_t i = 0; i < pictures.size(); ++i)
      if (ch == pictures[i].first) return Picture(pictures[i].second, x + offsets[i][0], y + offsets[i][1]);
    static const std::string small = "ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ";
    // A byte search is enough here, because a whole UTF-8 character can match only at the start of
    // another one.
    if (small.find(ch) != std::string::npos) return Text(ch, x + 14, y - 1, 25);
    if (ch == "、" || ch == "。") return Text(ch, x + 26, y - 13, 27);
    Text(ch, x + 10, y + 2, 27);
  }
  void Column(const std::string& utf8, int x, bool back) {
    std::vector<std::string> chars;
    for (size_t i = 0; i < utf8.size();) {
      // The lead byte gives the length: "あ" starts with 0xE3, so it takes 3 bytes. The text must
      // be valid UTF-8, since continuation bytes are not checked.
      size_t n = (utf8[i] & 0x80) == 0 ? 1 : (utf8[i] & 0xE0) == 0xC0 ? 2 : (utf8[i] & 0xF0) == 0xE0 ? 3 : 4;
      chars.push_back(utf8.substr(i, n));
      i += n;
    }
    // Glyph recognises rows by these numbers: 30 is row 0, 534 is 30 + 28 * 18 and 562 is 30 + 28
    // * 19. Change the start or the step here and its tests must follow.
    for (size_t i = 0; i < chars.size(); ++i)
      Glyph(chars[i], x, 30 + 28 * int(i), back, i + 1 == chars.size());
  }
};

// Four pictures at half size on one 800x600 sheet.
void ContactSheet(const std::vector<Canvas>& pictures, const std::string& path) {
  Canvas sheet(800, 600);
  // Pictures after the fourth are ignored. Each one used must be at least 800x600, as the loops
  // below read up to pixel (799, 599).
  for (size_t i = 0; i < pictures.size() && i < 4; ++i) {
    const Canvas& p = pictures[i];
    int ox = int(i % 2) * 400, oy = int(i / 2) * 300;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 400; ++x) {
        Pixel sum{};
        for (int j = 0; j < 2; ++j)
          for (int k = 0; k < 2; ++k) {
            const Pixel& q = p.At(2 * x + k, 2 * y + j);
            // Each 2x2 block is averaged, opacity included, which suits premultiplied colour.
            sum.r += q.r / 4, sum.g += q.g / 4, sum.b += q.b / 4, sum.a += q.a / 4;
          }
        sheet.At(ox + x, oy + y) = sum;
      }
  }
  SavePng(sheet, path);
}

Canvas Over(const std::string& background, const std::string& overlay) {
  Canvas c = LoadImage(background);
  Compose(c, LoadImage(overlay));
  return c;
}

}  // namespace

void WriteSheets(const std::string& dataDir, const std::string& sheetDir) {
  std::string dir = dataDir + "/system";
  GlyphSheet g{dir};
  Draw(g.page, LoadImage(dir + "/frame_nomal.png"), 0, 0);
  // Columns run from right to left, 44 pixels apart. The place at x 608 stays empty and parts the
  // columns without backing from those with it.
  g.Column("「月が、きれいですね」と、", 740, false);
  g.Column("『ホロヅキミ』（ほろ）――…", 696, false);
  g.Column("ぁぃぅぇぉっゃゅょ。ーーー～～", 652, false);
  g.Column("「月が、きれいですね」と、", 564, true);
  g.Column("『ホロヅキミ』（ほろ）――…", 520, true);
  g.Column("ちいさなっゃゅょ、ー～いいいいいい。", 476, true);
  // A single character is both the top and the end of its column, which shows that the top piece
  // is chosen.
  g.Column("あ", 432, true);
  SavePng(g.page, sheetDir + "/glyphs.png");

  Canvas menu = Backdrop();
  Draw(menu, LoadImage(dir + "/system_left.png"), 0, 0);
  Canvas marker = LoadImage(dir + "/system_speed.png");
  for (int x : {26, 58, 90, 123, 154, 186}) Draw(menu, marker, x, 346);
  for (int x : {123, 186}) Draw(menu, marker, x, 263);
  // Drawn last, so that the dialog covers the panel and its markers where they overlap.
  Draw(menu, LoadImage(dir + "/yes_no_dialog.png"), 136 + 100, 225 - 100);
  SavePng(menu, sheetDir + "/menu.png");

  Canvas backlog = Backdrop();
  Draw(backlog, LoadImage(dir + "/his_2_back.png"), 0, 0);
  SavePng(backlog, sheetDir + "/backlog.png");

  std::vector<Canvas> scenes;
  for (int i = 1; i <= 7; ++i) {
    // The number is simply appended, so this naming holds for one digit only. Picture i ends up in
    // scenes[i - 1].
    scenes.push_back(LoadImage(dataDir + "/bg00000" + std::to_string(i) + ".jpg"));
    SavePng(scenes.back(), sheetDir + "/bg00000" + std::to_string(i) + ".png");
  }
  ContactSheet({scenes[0], scenes[1], scenes[2], scenes[3]}, sheetDir + "/scenes1.png");
  ContactSheet({scenes[4], scenes[5], scenes[6], LoadImage(dir + "/load_menu.png")},
               sheetDir + "/scenes2.png");
  ContactSheet({Over(dataDir + "/bg000005.jpg", dataDir + "/ov000001.png"),
                Over(dataDir + "/bg000004.jpg", dataDir + "/ov000002.png"),
                Over(dataDir + "/bg000003.jpg", dataDir + "/ov000003.png"),
                Over(dataDir + "/bg000006.jpg", dataDir + "/ov000003.png")},
               sheetDir + "/overlays.png");
}
