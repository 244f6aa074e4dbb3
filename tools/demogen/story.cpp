// The story scripts: demo/story/*.txt (UTF-8, LF) converted to data/*.txt (CP932, CR LF),
// cut into cells the way the engine's loader cuts them, and checked: every command is 14
// cells with an eight-character name and a known kind and names a file that exists, every
// ruby is "{", two cells, "}", and every script ends with ■ or by continuing in another.
// The layout sheet lays the pages out as the reading loop does.
#include <iconv.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "demogen/canvas.h"
#include "demogen/demogen.h"

namespace fs = std::filesystem;

namespace {

struct Cell {
  std::string bytes;  // one CP932 character (or CR LF)
  int line = 1;       // line of the source, for messages
  bool Is(const char* utf8) const;
};

std::string Convert(const std::string& text, const char* from, const char* to,
                    const std::string& where) {
  iconv_t cd = iconv_open(to, from);
  if (cd == iconv_t(-1)) Fail(std::string("iconv cannot convert ") + from + " to " + to);
  std::string out(text.size() * 4 + 4, '\0');
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size(), outLeft = out.size();
  char* o = out.data();
  size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
  iconv_close(cd);
  if (r == size_t(-1)) {
    size_t offset = text.size() - inLeft;
    int line = 1 + int(std::count(text.begin(), text.begin() + offset, '\n'));
    Fail(where + ":" + std::to_string(line) + ": a character with no " + to + " form");
  }
  out.resize(out.size() - outLeft);
  return out;
}

std::string Sjis(const char* utf8) { return Convert(utf8, "UTF-8", "CP932", "label"); }
std::string Utf8(const std::string& sjis) { return Convert(sjis, "CP932", "UTF-8", "cell"); }

bool Cell::Is(const char* utf8) const { return bytes == Sjis(utf8); }

// The loader's cut: a lead byte (0x81-0x9F, 0xE0-0xFC or CR) takes the next byte with it.
std::vector<Cell> CutCells(const std::string& sjis) {
  std::vector<Cell> cells;
  int line = 1;
  for (size_t i = 0; i < sjis.size();) {
    unsigned char b = sjis[i];
    bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC) || b == 0x0D;
    size_t n = lead && i + 1 < sjis.size() ? 2 : 1;
    cells.push_back({sjis.substr(i, n), line});
    if (sjis.compare(i, n, "\r\n") == 0) ++line;
    i += n;
  }
  return cells;
}

const std::set<std::string> kKinds = {"jpg", "jp1", "jp2", "jp3", "jpa", "jp4", "wav", "wa2",
                                      "wa3", "wa4", "mp3", "mp2", "mp4", "txt", "com"};
const std::set<std::string> kEffects = {
    "txtwrite", "BGMvol_d", "BGMvol_u", "frame_on", "frame_of", "fill_blk", "curtain1",
    "white_01", "white_02", "bright_d", "bright_u", "black_01", "black_02", "bgm_stop",
    "bgm_fade", "sou_stop", "sou_fade", "tback_on", "tback_of"};

std::string Extension(const std::string& kind) {
  if (kind == "jpa") return "png";
  if (kind[0] == 'j') return "jpg";
  if (kind[0] == 'w') return "wav";
  if (kind[0] == 'm') return "mp3";
  return kind;
}

bool SingleByteName(const Cell& c) {
  return c.bytes.size() == 1 && c.bytes[0] > 0x20 && c.bytes[0] < 0x7F && c.bytes != "]" &&
         c.bytes != "[";
}

struct Checker {
  std::string file;     // the source, for messages
  std::string dataDir;
  std::set<std::string> scripts;

  [[noreturn]] void Fault(const Cell& at, const std::string& what) const {
    Fail(file + ":" + std::to_string(at.line) + ": " + what);
  }

  // Returns the command's name and kind after checking its 14 cells.
  std::pair<std::string, std::string> Command(const std::vector<Cell>& cells, size_t i) const {
    if (i + 13 >= cells.size()) Fault(cells[i], "a command runs past the end of the script");
    std::string shown;
    for (size_t k = 0; k < 14; ++k) shown += cells[i + k].bytes == "\r\n" ? "" : cells[i + k].bytes;
    if (cells[i + 9].bytes != "." || cells[i + 13].bytes != "]")
      Fault(cells[i], "a command is not 14 cells: " + Utf8(shown));
    std::string name, kind;
    for (size_t k = 1; k <= 12; ++k) {
      if (k == 9) continue;
      if (!SingleByteName(cells[i + k]))
        Fault(cells[i], "a command's name and kind must be plain letters: " + Utf8(shown));
      (k < 9 ? name : kind) += cells[i + k].bytes;
    }
    std::string text = "[" + name + "." + kind + "]";
    if (!kKinds.count(kind)) Fault(cells[i], "unknown kind in " + text);
    if (kind == "com" && !kEffects.count(name)) Fault(cells[i], "unknown effect in " + text);
    if (kind == "txt" && !scripts.count(name + ".txt"))
      Fault(cells[i], "no script for " + text);
    if (kind != "com" && kind != "txt" && !fs::exists(dataDir + "/" + name + "." + Extension(kind)))
      Fault(cells[i], "no file data/" + name + "." + Extension(kind) + " for " + text);
    return {name, kind};
  }

  void Ruby(const std::vector<Cell>& cells, size_t i) const {
    if (i + 4 >= cells.size()) Fault(cells[i], "a ruby runs past the end of the script");
    for (size_t k = 1; k <= 2; ++k)
      if (cells[i + k].bytes == "\r\n" || cells[i + k].bytes == "[")
        Fault(cells[i], "a ruby needs two cells of reading");
    if (cells[i + 3].bytes != "}") Fault(cells[i], "a ruby's reading is not closed by } after two cells");
    if (cells[i + 4].bytes == "\r\n") Fault(cells[i], "a ruby has no base character");
  }

  void Script(const std::vector<Cell>& cells) const {
    if (cells.size() > 100000) Fail(file + ": longer than the engine's 100,000 cells");
    bool continues = false;
    for (size_t i = 0; i < cells.size(); ++i) {
      if (cells[i].bytes == "[") {
        continues = Command(cells, i).second == "txt";
        i += 13;
      } else if (cells[i].bytes == "{") {
        Ruby(cells, i);
      } else if (cells[i].bytes != "\r\n") {
        continues = false;
      }
    }
    auto last = std::find_if(cells.rbegin(), cells.rend(), [](const Cell& c) { return c.bytes != "\r\n"; });
    if (last == cells.rend() || !(last->Is("■") || continues))
      Fail(file + ": the script must end with ■ or continue in another script");
  }
};

std::vector<fs::path> StoryFiles(const std::string& storyDir) {
  std::vector<fs::path> files;
  for (auto& entry : fs::directory_iterator(storyDir))
    if (entry.path().extension() == ".txt") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  if (files.empty()) Fail("no story in " + storyDir);
  return files;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail("cannot read " + path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

void MakeStory(const std::string& storyDir, const std::string& dataDir) {
  std::vector<fs::path> files = StoryFiles(storyDir);
  Checker checker{"", dataDir, {}};
  for (auto& f : files) checker.scripts.insert(f.filename().string());
  if (!checker.scripts.count("000_0001.txt")) Fail("the story has no start script 000_0001.txt");
  // A script whose source was removed must not linger in the game.
  for (auto& entry : fs::directory_iterator(dataDir))
    if (entry.path().extension() == ".txt" && !checker.scripts.count(entry.path().filename().string()))
      fs::remove(entry.path());
  for (auto& f : files) {
    std::string text = ReadAll(f.string());
    checker.file = f.string();
    if (text.find('\r') != std::string::npos) Fail(checker.file + ": write the story with LF line ends");
    std::string sjis = Convert(text, "UTF-8", "CP932", checker.file), crlf;
    for (char ch : sjis) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    checker.Script(CutCells(crlf));
    std::ofstream out(dataDir + "/" + f.filename().string(), std::ios::binary);
    out << crlf;
    if (!out.flush()) Fail("cannot write " + dataDir + "/" + f.filename().string());
  }
}

// ---- Layout sheet ---------------------------------------------------------------------

namespace {

// Follows the reading loop's pen over one script: 16 columns of 20 rows a page, CR LF ends
// a column, row 20 takes only closing punctuation, commands and markers take no room.
struct Layout {
  const std::vector<Cell>& cells;
  std::ostream& out;
  size_t pos = 0;
  int hanging = 0;
  bool done = false;

  std::string Show(const Cell& c) const {
    if (c.bytes == "\r\n") return "";
    return Utf8(c.bytes);
  }
  bool Closing(const Cell& c) const {
    return c.Is("、") || c.Is("。") || c.Is("）") || c.Is("」") || c.Is("』");
  }
  // Commands and markers that take no room; false when the cell is something else.
  bool Silent(std::string& column) {
    const Cell& c = cells[pos];
    if (c.bytes == "[") {
      std::string command;
      for (size_t k = 0; k < 14; ++k) command += cells[pos + k].bytes;
      column += command;
      pos += 14;
      if (command.substr(10, 3) == "txt") done = true;
      return true;
    }
    if (c.Is("▲") || c.Is("△") || c.Is("●") || c.Is("★")) {
      column += Show(c);
      ++pos;
      return true;
    }
    return false;
  }
  std::string Column() {
    std::string column;
    for (int row = 1; row <= 20 && !done && pos < cells.size();) {
      if (Silent(column)) continue;
      const Cell& c = cells[pos];
      if (c.Is("■")) { done = true; column += "■"; break; }
      if (c.bytes == "\r\n") { ++pos; break; }
      if (c.bytes == "{") {
        if (row == 20) break;
        column += Show(c) + Show(cells[pos + 1]) + Show(cells[pos + 2]) + Show(cells[pos + 3]);
        pos += 4;
        continue;
      }
      if (row == 20) {
        if (Closing(c)) { column += Show(c) + "(20)"; ++hanging; ++pos; }
        break;
      }
      column += Show(c);
      ++pos;
      ++row;
    }
    return column;
  }
  void Pages() {
    for (int page = 1; !done && pos < cells.size(); ++page) {
      out << "-- page " << page << "\n";
      for (int col = 0; col < 16 && !done; ++col) out << "  |" << Column() << "\n";
      while (!done && pos < cells.size()) {  // the leading cells after a page end
        std::string lead;
        if (Silent(lead)) { out << "  lead " << lead << "\n"; continue; }
        if (cells[pos].bytes == "\r\n") ++pos;
        break;
      }
    }
    out << "-- hanging punctuation: " << hanging << "\n";
  }
};

}  // namespace

void WriteLayoutReport(const std::string& dataDir, const std::string& reportPath) {
  std::ofstream out(reportPath);
  std::vector<fs::path> scripts;
  for (auto& entry : fs::directory_iterator(dataDir))
    if (entry.path().extension() == ".txt") scripts.push_back(entry.path());
  std::sort(scripts.begin(), scripts.end());
  for (auto& s : scripts) {
    out << "== " << s.filename().string() << "\n";
    std::vector<Cell> cells = CutCells(ReadAll(s.string()));
    Layout{cells, out}.Pages();
  }
}
