// Text: CP932 decoding (including bytes that are not CP932), text drawn through a
// transparent scratch surface against text drawn directly, the edge of edged fonts, script
// text with "%" and the trace lines of text and pictures.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/device/headless.h"
#include "platform/kit.h"
#include "platform/raster/surface.h"
#include "platform/text/text.h"
#include "tests/support/game_fixture.h"

namespace fs = std::filesystem;

namespace {

// ---- CP932 ------------------------------------------------------------------------------

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::vector<std::pair<char32_t, int>> expected;  // code point (0: not CP932), byte count
};

TEST(Cp932Test, DecodesCharactersAndRejectsBadBytes) {
  const DecodeCase cases[] = {
      {"ascii", "A%", {{'A', 1}, {'%', 1}}},
      {"hiragana", "\x82\xA0", {{U'あ', 2}}},
      {"half-width katakana", "\xB1", {{U'ｱ', 1}}},
      {"ideographic space and wave dash", "\x81\x40\x81\x60", {{U'\u3000', 2}, {U'～', 2}}},
      {"vendor row (circled one)", "\x87\x40", {{U'①', 2}}},
      {"lone 0x80", "\x80" "A", {{0, 1}, {'A', 1}}},
      {"0xFD to 0xFF", "\xFD\xFE\xFF", {{0, 1}, {0, 1}, {0, 1}}},
      {"lead byte at the end", "A\x82", {{'A', 1}, {0, 1}}},
      {"lead byte before a space", "\x82 B", {{0, 1}, {' ', 1}, {'B', 1}}},
      {"unassigned pair", "\x85\x40", {{0, 2}}},
      {"empty", "", {}},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<kit::DecodedChar> got = kit::DecodeCp932(c.bytes);
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].codepoint, c.expected[i].first) << i;
      EXPECT_EQ(got[i].byteCount, c.expected[i].second) << i;
      EXPECT_EQ(got[i].valid, c.expected[i].first != 0) << i;
    }
  }
}

// ---- Drawing ----------------------------------------------------------------------------

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(kit::FindDefaultFace(&error)) << error;
    kit::ReleaseAllSurfaces();
    kit::ResetDrawState();
  }
  void TearDown() override {
    kit::ReleaseAllFonts();
    kit::ReleaseAllSurfaces();
  }

  // A 120x40 opaque surface with a colour ramp, so blending shows in every channel.
  static int Backdrop() {
    int s = MakeSurface(120, 40, 0);
    auto& px = kit::FindSurface(s)->pixels;
    for (size_t i = 0; i < px.size(); ++i) {
      uint32_t x = i % 120, y = i / 120;
      px[i] = 0xFF000000u | ((x * 2) << 16) | ((y * 6) << 8) | (255 - x);
    }
    return s;
  }
  static std::vector<uint32_t>& Pixels(int s) {
    kit::FindSurface(s)->Pixels();  // a new surface with alpha has none until asked
    return kit::FindSurface(s)->pixels;
  }
};

TEST_F(TextTest, TextThroughATransparentSurfaceLooksLikeTextDrawnDirectly) {
  int plain = CreateFont(nullptr, 27, 5, 34, -1, -1, 0, -1);
  int edged = CreateFont(nullptr, 27, 5, 35, -1, -1, 0, -1);
  ASSERT_GT(plain, 0);
  ASSERT_GT(edged, 0);
  for (int font : {plain, edged}) {
    SCOPED_TRACE(font);
    int direct = Backdrop(), viaScratch = Backdrop();
    int scratch = MakeSurface(120, 40, 1);
    SetDrawTarget(direct);
    DrawTextWithFont(5, 3, MakeColor(255, 230, 200), font, "%s", "\x88\xA4\x82\xA0" "Ag");  // 愛あAg
    SetDrawTarget(scratch);
    DrawTextWithFont(5, 3, MakeColor(255, 230, 200), font, "%s", "\x88\xA4\x82\xA0" "Ag");
    SetDrawTarget(viaScratch);
    DrawPicture(0, 0, scratch, 1);
    const std::vector<uint32_t> untouched = Pixels(Backdrop());
    int changed = 0;
    for (size_t i = 0; i < Pixels(direct).size(); ++i) {
      uint32_t a = Pixels(direct)[i], b = Pixels(viaScratch)[i];
      changed += a != untouched[i];
      for (int shift = 0; shift < 32; shift += 8) {
        int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        ASSERT_LE(std::abs(d), 2) << "pixel " << i;
      }
    }
    EXPECT_GT(changed, 100) << "the text was drawn";
  }
}

// Counts pixels of a region that are darker than the backdrop in every channel.
int DarkenedPixels(const std::vector<uint32_t>& px, uint32_t backdrop) {
  int n = 0;
  for (uint32_t p : px) {
    bool darker = true;
    for (int shift = 0; shift < 24; shift += 8) darker &= ((p >> shift) & 0xFF) < ((backdrop >> shift) & 0xFF);
    n += darker;
  }
  return n;
}

TEST_F(TextTest, EdgedFontsOutlineInBlackAndEdgeColourIsHonoured) {
  int plain = CreateFont(nullptr, 25, 5, 34, -1, -1, 0, -1);
  int edged = CreateFont(nullptr, 25, 5, 35, -1, -1, 0, -1);
  const uint32_t grey = 0xFF808080;
  auto draw = [&](auto&& how) {
    int s = MakeSurface(60, 40, 0);
    Pixels(s).assign(60 * 40, grey);
    SetDrawTarget(s);
    how();
    return Pixels(s);
  };
  auto white = MakeColor(255, 255, 255);
  EXPECT_EQ(DarkenedPixels(draw([&] { DrawTextWithFont(4, 4, white, plain, "%s", "\x82\xA0"); }), grey), 0);
  EXPECT_GT(DarkenedPixels(draw([&] { DrawTextWithFont(4, 4, white, edged, "%s", "\x82\xA0"); }), grey), 20);
  // DrawTextWithEdge uses its own edge colour: a light edge darkens nothing.
  SetDefaultFontSize(24);
  SetDefaultFontType(35);
  EXPECT_EQ(DarkenedPixels(draw([&] { DrawTextWithEdge(4, 4, "\x82\xA0", white, MakeColor(200, 200, 200)); }), grey), 0);
  EXPECT_GT(DarkenedPixels(draw([&] { DrawTextWithEdge(4, 4, "\x82\xA0", white, MakeColor(80, 80, 80)); }), grey), 20);
}

// A glyph cached in one colour is drawn in the colour of each draw, and a glyph that
// crosses the target's edges shows exactly the part of it that lies inside.
TEST_F(TextTest, AGlyphTakesEachDrawsColourAndIsClippedAtTheEdges) {
  int font = CreateFont(nullptr, 27, 5, 35, -1, -1, 0, -1);
  const uint32_t grey = 0xFF808080;
  auto draw = [&](int x, int y, uint32_t colour) {
    int s = MakeSurface(60, 40, 0);
    Pixels(s).assign(60 * 40, grey);
    SetDrawTarget(s);
    DrawTextWithFont(x, y, colour, font, "%s", "\x88\xA4");  // 愛
    return Pixels(s);
  };
  const std::vector<uint32_t> red = draw(20, 10, MakeColor(255, 0, 0));
  EXPECT_NE(draw(20, 10, MakeColor(0, 0, 255)), red);
  EXPECT_EQ(draw(20, 10, MakeColor(255, 0, 0)), red);
  const std::vector<uint32_t> topLeft = draw(-7, -6, MakeColor(255, 0, 0));
  const std::vector<uint32_t> bottomRight = draw(45, 25, MakeColor(255, 0, 0));
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 60; ++x) {
      if (x + 27 < 60 && y + 16 < 40) {
        ASSERT_EQ(topLeft[y * 60 + x], red[(y + 16) * 60 + x + 27]) << x << "," << y;
      }
      if (x >= 45 && y >= 25) {
        ASSERT_EQ(bottomRight[y * 60 + x], red[(y - 15) * 60 + x - 25]) << x << "," << y;
      }
    }
  }
}

TEST_F(TextTest, PercentAndBadBytesInScriptText) {
  int font = CreateFont(nullptr, 27, 5, 35, -1, -1, 0, -1);
  const uint32_t white = MakeColor(255, 255, 255);
  auto draw = [&](auto&& how) {
    int s = MakeSurface(120, 40, 1);
    SetDrawTarget(s);
    how();
    return Pixels(s);
  };
  auto script = [&](const char* text) {
    return draw([&] { DrawTextWithFont(2, 2, white, font, "%s", text); });
  };
  // A "%" of script text passed through "%s" is drawn as a percent sign.
  std::vector<uint32_t> percent = script("%");
  EXPECT_NE(percent, std::vector<uint32_t>(120 * 40, 0));
  EXPECT_EQ(percent, draw([&] { DrawTextWithFont(2, 2, white, font, "%%"); }));
  EXPECT_EQ(script("%d%s%n"), draw([&] { DrawTextWithFont(2, 2, white, font, "%%d%%s%%n"); }));
  // Bytes that are not CP932 draw nothing and take no room.
  EXPECT_EQ(script("A\x80\xFD" "B\x82"), script("AB"));
  EXPECT_EQ(script("\xFF"), std::vector<uint32_t>(120 * 40, 0));
}

// A user-defined character (F040 to F9FC), which no font holds, is drawn as 〓 (81 AC),
// the typesetter's mark for a missing character, in the same room.
TEST_F(TextTest, UserDefinedCharactersAreDrawnAsTheMissingCharacterMark) {
  int font = CreateFont(nullptr, 27, 5, 34, -1, -1, 0, -1);
  auto draw = [&](const char* text) {
    int s = MakeSurface(120, 40, 1);
    SetDrawTarget(s);
    DrawTextWithFont(2, 2, MakeColor(255, 255, 255), font, "%s", text);
    return Pixels(s);
  };
  std::vector<uint32_t> mark = draw("A\x81\xAC" "B");
  EXPECT_NE(mark, draw("AB"));
  for (const char* gaiji : {"A\xF0\x40" "B", "A\xF5\x80" "B", "A\xF9\xFC" "B"}) {
    EXPECT_EQ(draw(gaiji), mark) << gaiji;
  }
}

TEST_F(TextTest, InvalidFontsAndTargetsDrawNothing) {
  int s = MakeSurface(10, 10, 1);
  SetDrawTarget(s);
  EXPECT_EQ(DrawTextWithFont(0, 0, MakeColor(255, 255, 255), 12345, "%s", "A"), -1);
  int font = CreateFont(nullptr, 14, 6, 35, -1, -1, 0, -1);
  EXPECT_EQ(DeleteFont(font), 0);
  EXPECT_EQ(DrawTextWithFont(0, 0, MakeColor(255, 255, 255), font, "%s", "A"), -1);
  EXPECT_EQ(CreateFont(nullptr, 0, 5, 34, -1, -1, 0, -1), -1);
  EXPECT_EQ(Pixels(s), std::vector<uint32_t>(100, 0));
}

// ---- Trace ------------------------------------------------------------------------------

TEST(TextTraceTest, TextAndPictureDrawsAreTraced) {
  HeadlessOptions options;
  options.traceToMemory = true;
  UseHeadlessDevice(options);
  ASSERT_EQ(InitKit(), 0);
  int font = CreateFont(nullptr, 27, 5, 35, -1, -1, 0, -1);
  NameFont(font, "main");
  int layer = MakeSurface(100, 100, 1);
  SetDrawTarget(layer);
  DrawTextWithFont(10, 20, MakeColor(255, 255, 255), font, "%s", "\x82\xA0%");
  SetDrawTarget(kBackBuffer);
  DrawText(0, 30, MakeColor(255, 255, 255), "%s", "x\"y");
  // A picture from a file is traced when drawn; one made in memory is not.
  std::string path = ::testing::TempDir() + "text_test_pic.png";
  ASSERT_EQ(SavePicturePng(layer, path.c_str()), 0);
  int pic = LoadPicture(path.c_str(), 0);
  DrawPicture(3, 4, pic, 1);
  DrawPicture(5, 6, layer, 1);
  LoadPicture("missing.png", 0);
  std::string trace = HeadlessTrace();
  EndKit();
  UseWindowDevice();
  std::remove(path.c_str());
  std::string target = "s" + std::to_string(layer);
  EXPECT_NE(trace.find("text " + target + " 10 20 main \"あ%\"\n"), std::string::npos) << trace;
  EXPECT_NE(trace.find("text back 0 30 default \"x\\\"y\"\n"), std::string::npos) << trace;
  EXPECT_NE(trace.find("picture-load " + path + " ok\n"), std::string::npos) << trace;
  EXPECT_NE(trace.find("draw back 3 4 " + path + "\n"), std::string::npos) << trace;
  EXPECT_EQ(trace.find("draw back 5 6"), std::string::npos) << trace;
  EXPECT_NE(trace.find("picture-load missing.png fail\n"), std::string::npos) << trace;
}

// ---- The remembered face ----------------------------------------------------------------

// The player's memory of its face: used while the file and the fonts folder are as they
// were; a replaced, moved or removed file, fonts installed since, a file that is no face
// behind the same stamp or a memory that makes no sense send it to fontconfig again
// (lookUp here), whose answer is then remembered; when fontconfig finds nothing either,
// there is no face.
TEST(FaceMemoryTest, TheRememberedFaceHoldsWhileNothingChanged) {
  GameDir dir;
  const std::string faceTag("\0\1\0\0", 4);
  dir.Write("fonts/a.ttf", faceTag + "face A");
  dir.Write("fonts/b.ttf", faceTag + "face B");
  dir.Write("fontcache/cache", "");
  auto later = [](const std::string& path) {
    fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(5));
  };
  auto noFaceBehindTheSameStamp = [&](const std::string& path) {
    auto time = fs::last_write_time(path);
    dir.Write(path, std::string(fs::file_size(path), 'x'));
    fs::last_write_time(path, time);
  };
  std::string fontconfigFinds;
  int lookUps = 0;
  struct Step {
    const char* what;
    std::function<void()> change;
    std::string fontconfigFinds, found;
    int lookUps;
  };
  const Step steps[] = {
      {"the first start asks", [] {}, "fonts/a.ttf", "fonts/a.ttf", 1},
      {"the next start remembers", [] {}, "", "fonts/a.ttf", 0},
      {"the file replaced", [&] { dir.Write("fonts/a.ttf", faceTag + "face A, newer"); }, "fonts/a.ttf", "fonts/a.ttf", 1},
      {"the same file touched", [&] { later("fonts/a.ttf"); }, "fonts/a.ttf", "fonts/a.ttf", 1},
      {"then remembered again", [] {}, "", "fonts/a.ttf", 0},
      {"the file moved", [] { fs::rename("fonts/a.ttf", "fonts/c.ttf"); }, "fonts/c.ttf", "fonts/c.ttf", 1},
      {"fonts installed", [&] { later("fontcache"); }, "fonts/b.ttf", "fonts/b.ttf", 1},
      {"a memory that makes no sense", [&] { dir.Write("font.txt", "fonts/b.ttf\n"); }, "fonts/c.ttf", "fonts/c.ttf", 1},
      {"a memory of bytes", [&] { dir.Write("font.txt", std::string("\0\n\xff\n\n", 5)); }, "fonts/c.ttf", "fonts/c.ttf", 1},
      {"no face behind the same stamp", [&] { noFaceBehindTheSameStamp("fonts/c.ttf"); }, "fonts/b.ttf", "fonts/b.ttf", 1},
      {"the file removed, fontconfig finds nothing", [] { fs::remove("fonts/b.ttf"); }, "", "", 1},
      {"and still nothing", [] {}, "", "", 1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    lookUps = 0;
    fontconfigFinds = step.fontconfigFinds;
    std::string found = kit::FindFace(
        "font.txt", "fontcache",
        [&] {
          ++lookUps;
          return fontconfigFinds;
        },
        [](const std::string&) { return true; });
    EXPECT_EQ(found, step.found);
    EXPECT_EQ(lookUps, step.lookUps);
  }
}

// Remembered faces of every wrong kind, each with its stamps as they were: a face that
// draws no Japanese, random bytes, a sparse file that only begins as a face, a FIFO, and
// links to the first and the last. The check sends each to fontconfig again, at once; a
// link to the right face holds.
TEST(FaceMemoryTest, ARememberedFaceIsCheckedForTheTextsCharacters) {
  alarm(20);  // a FIFO that is waited on ends the test process, not the suite's patience
  GameDir dir;
  const std::string japanese = "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf";
  const std::string latin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  ASSERT_TRUE(kit::FaceServesText(japanese));
  std::string random(3000, '\0');
  for (size_t i = 0; i < random.size(); ++i) random[i] = char(i * 2654435761u >> 13);
  dir.Write("random.ttf", std::string("\0\1\0\0", 4) + random);
  dir.Write("sparse.otf", "OTTO");
  fs::resize_file("sparse.otf", 8ull << 30);
  ASSERT_EQ(mkfifo("fifo.ttf", 0644), 0);
  fs::create_symlink(japanese, "link.ttf");
  fs::create_symlink(latin, "latin-link.ttf");
  fs::create_symlink(dir.path() + "/fifo.ttf", "fifo-link.ttf");
  dir.Write("fontcache/cache", "");
  const std::pair<std::string, int> cases[] = {
      {latin, 1},          {"random.ttf", 1},     {"sparse.otf", 1}, {"fifo.ttf", 1},
      {"latin-link.ttf", 1}, {"fifo-link.ttf", 1}, {"link.ttf", 0},
  };
  for (const auto& c : cases) {
    const std::string face = c.first;
    SCOPED_TRACE(face);
    fs::remove("font.txt");
    kit::FindFace("font.txt", "fontcache", [&] { return face; }, kit::FaceServesText);
    int asked = 0;
    std::string found = kit::FindFace(
        "font.txt", "fontcache",
        [&] {
          ++asked;
          return japanese;
        },
        kit::FaceServesText);
    EXPECT_EQ(asked, c.second);
    EXPECT_EQ(found, c.second ? japanese : face);
  }
  fs::remove("sparse.otf");
  alarm(0);
}

// Fontconfig's first scan opens every file of the user's font folders: a FIFO there costs
// the look-up its time limit instead of the start, and the folder is named. The same
// folders without it find the face.
TEST(FontconfigTest, AFifoInAFontFolderCostsTheLookUpItsTimeLimitAndIsNamed) {
  alarm(60);
  GameDir dir;
  const char* const kept[] = {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "FONTCONFIG_FILE"};
  std::vector<std::pair<std::string, const char*>> before;
  for (const char* name : kept) {
    const char* value = std::getenv(name);
    before.emplace_back(name, value ? strdup(value) : nullptr);
  }
  setenv("HOME", dir.path().c_str(), 1);
  setenv("XDG_DATA_HOME", (dir.path() + "/share").c_str(), 1);
  setenv("XDG_CACHE_HOME", (dir.path() + "/cache").c_str(), 1);
  // The system's fonts and their caches, read only: the cache of the new folder goes to the
  // test's own folder, never into the system's (run as root, fontconfig would write it
  // there and change the time by which the player's face memory is checked).
  dir.Write("fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig>\n<dir>/usr/share/fonts</dir>\n"
                          "<dir prefix=\"xdg\">fonts</dir>\n<cachedir>" + dir.path() +
                          "/cache</cachedir>\n<cachedir>/var/cache/fontconfig</cachedir>\n"
                          "</fontconfig>\n");
  setenv("FONTCONFIG_FILE", (dir.path() + "/fonts.conf").c_str(), 1);
  const std::string folder = dir.path() + "/share/fonts/more";
  fs::create_directories(folder);
  for (bool fifo : {false, true}) {
    SCOPED_TRACE(fifo ? "a FIFO" : "no FIFO");
    if (fifo) {
      ASSERT_EQ(mkfifo((folder + "/blocker.ttf").c_str(), 0644), 0);
    }
    testing::internal::CaptureStderr();
    std::string found = kit::FindFaceFile({"IPAGothic"});
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(found.empty(), fifo) << found;
    EXPECT_EQ(said.find(folder) != std::string::npos, fifo) << said;
  }
  for (auto& [name, value] : before) {
    if (value) {
      setenv(name.c_str(), value, 1);
      free(const_cast<char*>(value));
    } else {
      unsetenv(name.c_str());
    }
  }
  alarm(0);
}

// The face is read once, as bytes, when the fonts start: whatever takes its file's place
// afterwards (a FIFO nobody writes to, a link to one, other bytes, nothing) is never
// opened, and fonts of every size made after that draw, their first glyph included. In a
// process of its own, whose fonts start from a fontconfig that knows only a copy of the
// face.
void DrawAfterTheFaceIsSwapped() {
  alarm(20);  // a FIFO that is waited on ends the process
  GameDir dir;
  const std::string face = dir.path() + "/fonts/face.ttf";
  fs::create_directories(dir.path() + "/fonts");
  fs::copy_file("/usr/share/fonts/truetype/fonts-japanese-gothic.ttf", face);
  dir.Write("fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig><dir>" + dir.path() +
                              "/fonts</dir><cachedir>" + dir.path() + "/cache</cachedir></fontconfig>\n");
  setenv("FONTCONFIG_FILE", (dir.path() + "/fonts.conf").c_str(), 1);
  std::string error;
  if (!kit::FindDefaultFace(&error)) {
    std::fprintf(stderr, "no face from the copy: %s\n", error.c_str());
    _exit(2);
  }
  ASSERT_EQ(mkfifo("fifo", 0644), 0);
  const std::pair<const char*, std::function<void()>> swaps[] = {
      {"a FIFO", [&] { mkfifo(face.c_str(), 0644); }},
      {"a link to a FIFO", [&] { fs::create_symlink(dir.path() + "/fifo", face); }},
      {"other bytes", [&] { dir.Write("fonts/face.ttf", std::string(3000, '\x5A')); }},
      {"nothing", [] {}},
  };
  int size = 20;
  for (const auto& [what, put] : swaps) {
    fs::remove(face);
    put();
    int font = CreateFont(nullptr, size++, 5, kFontAntialiased, -1, -1, 0, -1);
    int surface = MakeSurface(48, 48, 0);
    SetDrawTarget(surface);
    DrawTextWithFont(4, 4, MakeColor(255, 255, 255), font, "%s", "\x82\xA0");  // あ
    int inked = 0;
    for (int y = 0; y < 48; ++y) {
      for (int x = 0; x < 48; ++x) {
        uint32_t pixel = 0;
        GetPixel(surface, x, y, &pixel);
        inked += (pixel & 0xFFFFFF) != 0;
      }
    }
    if (inked < 20) {
      std::fprintf(stderr, "nothing drawn after the face became %s\n", what);
      _exit(1);
    }
  }
  _exit(0);
}

TEST(FaceSwapTest, AFaceSwappedAfterTheStartIsNeverOpenedAgain) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: no face read yet
  EXPECT_EXIT(DrawAfterTheFaceIsSwapped(), testing::ExitedWithCode(0), "");
}

// The real player: its first start remembers the face fontconfig found, in its writable
// folder; a start with a fontconfig that knows no fonts still finds it there, and once the
// remembered file is gone it fails as it always has. No display is needed: these starts
// end when the window cannot open, or before, when there is no face.
TEST(FaceMemoryTest, ThePlayerStartsFromItsMemory) {
  GameDir dir;
  dir.Write("empty-fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
  auto start = [&](bool fontconfigKnowsNoFonts) {
    std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ") +
                          (fontconfigKnowsNoFonts ? "FONTCONFIG_FILE=" + dir.path() + "/empty-fonts.conf " : "") +
                          HZ_PLAYER + " --save-dir " + dir.path() + "/saves 2>" + dir.path() + "/stderr.txt";
    EXPECT_NE(std::system(command.c_str()), 0);
    return dir.Read("stderr.txt");
  };
  const std::string noFace = "no Japanese Gothic font";
  EXPECT_EQ(start(false).find(noFace), std::string::npos);
  std::string memory = dir.Read("saves/font.txt");
  ASSERT_NE(memory, "");
  EXPECT_FALSE(fs::exists(dir.path() + "/font.txt"));
  EXPECT_EQ(start(true).find(noFace), std::string::npos) << "the face came from the memory";
  dir.Write("saves/font.txt", "/nowhere/face.ttf" + memory.substr(memory.find('\n')));
  EXPECT_NE(start(true).find(noFace), std::string::npos);
}

}  // namespace
