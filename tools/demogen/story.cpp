// The layout sheet of the story: the game's scripts (data/*.txt, CP932 with CR LF, written
// by horozukimi-tool encode) cut into cells the way the engine's loader cuts them and laid
// out page by page as the reading loop lays them out.
#include <iconv.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "demogen/canvas.h"
#include "platform/cp932_bytes.h"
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

// The loader's cut: a lead byte or CR takes the next byte with it.
std::vector<Cell> CutCells(const std::string& sjis) {
  std::vector<Cell> cells;
  int line = 1;
  for (size_t i = 0; i < sjis.size();) {
    unsigned char b = sjis[i];
    bool lead = StartsTwoByteCell(b);
    size_t n = lead && i + 1 < sjis.size() ? 2 : 1;
    cells.push_back({sjis.substr(i, n), line});
    if (sjis.compare(i, n, "\r\n") == 0) ++line;
    i += n;
  }
  return cells;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail("cannot read " + path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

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
