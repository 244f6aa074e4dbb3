// Test support: temporary game folders, CP932 conversion, the kit's test fixture.
#include "tests/support/game_fixture.h"

#include <iconv.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/kit.h"

namespace fs = std::filesystem;

// Gives tests their files and their device: CP932 script text, temporary folders removed by their
// destructors, placeholder interface pictures and the kit on the headless device. GameDir also
// moves the process into its folder, so the relative paths of the engine and the tests resolve
// there until the destructor moves back. That working folder is shared by the whole process, so
// nested GameDirs must end in the reverse order of their creation. WriteSystemPictures paints with
// the kit's own drawing calls and saves each picture into the folder.
std::string Sjis(const std::string& utf8, bool crlf) {
  std::string text;
  for (char c : utf8) {
    // The CR goes in front of every LF, even one that already follows a CR, so callers pass text
    // with LF alone.
    if (c == '\n' && crlf) text += '\r';
    text += c;
  }
  iconv_t cd = iconv_open("CP932", "UTF-8");
  // Large enough for any input, as no character takes more bytes in CP932 than twice its UTF-8
  // length. "あ\n" with CR is 5 bytes, the buffer 14; 4 bytes are written, outLeft ends at 10 and
  // the resize below keeps 14 - 10 = 4.
  std::string out(text.size() * 2 + 4, '\0');
  char* in = text.data();
  size_t inLeft = text.size();
  char* outPtr = out.data();
  size_t outLeft = out.size();
  size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
  // Closed before the result is looked at, so the throw leaves no descriptor open.
  iconv_close(cd);
  if (result == static_cast<size_t>(-1)) throw std::runtime_error("not convertible to CP932: " + utf8);
  out.resize(out.size() - outLeft);
  return out;
}

GameDir::GameDir() {
  oldCwd_ = fs::current_path().string();
  std::string pattern = (fs::temp_directory_path() / "hz-game-XXXXXX").string();
  // mkdtemp writes the real name over the X's in place, so pattern is the finished path
  // afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  fs::create_directories(fs::path(path_) / "data" / "system");
  fs::current_path(path_);
}

GameDir::~GameDir() {
  std::error_code ignored;
  // Leaves the folder before deleting it. The error_code forms keep the destructor from throwing;
  // a failed removal just leaves the folder behind.
  fs::current_path(oldCwd_, ignored);
  fs::remove_all(path_, ignored);
}

void GameDir::Write(const std::string& relativePath, const std::string& bytes) const {
  // The path must be relative: with an absolute one, the / operator would drop path_ and write
  // outside the folder.
  fs::path file = fs::path(path_) / relativePath;
  fs::create_directories(file.parent_path());
  // Binary mode keeps CR LF and stray bytes as given. The temporary stream closes at the end of
  // the statement, so the file is complete on return.
  std::ofstream(file, std::ios::binary) << bytes;
}

void GameDir::WriteScript(const std::string& name, const std::string& utf8Text) const {
  Write("data/" + name, Sjis(utf8Text));
}

std::string GameDir::Read(const std::string& relativePath) const {
  // A missing file reads as an empty string, the same as an empty one.
  std::ifstream in(fs::path(path_) / relativePath, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

OutsideDir::OutsideDir() {
  std::string pattern = (fs::temp_directory_path() / "hz-outside-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

OutsideDir::~OutsideDir() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

void OutsideDir::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream(Path(name), std::ios::binary) << bytes;
}

std::string OutsideDir::Read(const std::string& name) const {
  std::ifstream in(Path(name), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

namespace {

struct PlaceholderPicture {
  const char* name;
  int width, height;
  int r, g, b;
  bool hollow;  // only a 20-pixel border is painted (the frame)
};

// Each picture has its real size and a colour of its own, so tests can tell them apart.
const PlaceholderPicture kSystemPictures[] = {
    {"frame_nomal.png", 800, 600, 200, 180, 40, true},
    {"text_back.png", 40, 28, 0, 0, 120, false},
    {"text_back_top.png", 40, 38, 0, 0, 130, false},
    {"text_back_bottom.png", 40, 40, 0, 0, 140, false},
    {"text_back_bottom_2.png", 40, 40, 0, 0, 150, false},
    {"z_ch_kakko01.png", 20, 26, 250, 10, 10, false},
    {"z_ch_kakko02.png", 20, 26, 250, 20, 10, false},
    {"z_ch_kakko03.png", 20, 26, 250, 30, 10, false},
    {"z_ch_kakko04.png", 20, 26, 250, 40, 10, false},
    {"z_ch_kakko05.png", 20, 26, 250, 50, 10, false},
    {"z_ch_kakko06.png", 20, 26, 250, 60, 10, false},
    {"z_ch_cho_on.png", 20, 26, 250, 70, 10, false},
    {"z_ch_cho_nyo.png", 20, 26, 250, 80, 10, false},
    {"z_ch_dash.png", 20, 26, 250, 90, 10, false},
    {"z_ch_dash2.png", 20, 26, 250, 100, 10, false},
    {"z_ch_reader.png", 20, 26, 250, 110, 10, false},
    {"fademask.png", 150, 600, 90, 90, 90, false},
    {"fill_black.png", 150, 600, 1, 1, 1, false},
    {"system_left.png", 60, 600, 30, 60, 90, false},
    {"system_speed.png", 20, 20, 240, 240, 0, false},
    {"save_menu.png", 800, 600, 20, 90, 40, false},
    {"load_menu.png", 800, 600, 20, 40, 90, false},
    {"yes_no_dialog.png", 530, 150, 60, 60, 60, false},
    {"his_2_back.png", 800, 600, 70, 20, 70, false},
};

}  // namespace

void GameDir::WriteSystemPictures() const {
  for (const PlaceholderPicture& p : kSystemPictures) {
    int surface = MakeSurface(p.width, p.height, 1);
    int previous = DrawTarget();
    SetDrawTarget(surface);
    uint32_t colour = MakeColor(p.r, p.g, p.b);
    // Four strips that meet without overlapping: for 800x600, rows 0-20 and 580-600 in full width,
    // then columns 0-20 and 780-800 between them. The middle stays unpainted.
    if (p.hollow) {
      DrawBox(0, 0, p.width, 20, colour, 1);
      DrawBox(0, p.height - 20, p.width, p.height, colour, 1);
      DrawBox(0, 20, 20, p.height - 20, colour, 1);
      DrawBox(p.width - 20, 20, p.width, p.height - 20, colour, 1);
    } else {
      DrawBox(0, 0, p.width, p.height, colour, 1);
    }
    // The caller's target comes back before the surface is deleted, so drawing never points at a
    // deleted picture.
    SetDrawTarget(previous);
    SavePicturePng(surface, (fs::path(path_) / "data" / "system" / p.name).c_str());
    DeletePicture(surface);
  }
}

void KitTest::SetUp() {
  HeadlessOptions options;
  options.traceToMemory = true;
  UseHeadlessDevice(options);
  // A failure here skips the test body, but gtest still runs TearDown.
  ASSERT_EQ(InitKit(), 0);
}

void KitTest::TearDown() {
  // The kit ends before the device is switched. dir_ is a member, so its folder still exists at
  // this point.
  EndKit();
  UseWindowDevice();
}

std::vector<std::pair<std::string, std::string>> FuzzFindings(const std::string& target) {
  std::vector<std::pair<std::string, std::string>> findings;
  fs::path folder = fs::path(HZ_SOURCE_DIR) / "tests/data/fuzz" / target;
  std::error_code error;
  // With the error_code form a missing folder yields no entries, so a target without findings
  // gives an empty list. The folder's order is unspecified, hence the sort below.
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    findings.emplace_back(entry.path().filename().string(), bytes.str());
  }
  std::sort(findings.begin(), findings.end());
  return findings;
}
