// Contact sheets. The game runs unchanged on the headless device with autoplay, its
// writable files in a scratch folder so that nothing of the reader's changes; the
// reading loop's observer hears where each page begins and when the reader is made to wait
// (a click wait, a page wait, or a chain that takes the page away), and a quarter-size copy
// of the screen is kept at each. The run ends at the first wait after the text has ended,
// when the story comes back to a page it showed before, or at --until. The pictures are
// then laid out, six by five to a sheet, and written as PNG through the kit.
#include "hztool/sheet.h"

#include <set>
#include <stdexcept>
#include <utility>

#include "engine/reading_state.h"
#include "engine/script.h"
#include "reading/startup.h"
#include "hztool/game_folder.h"
#include "platform/files/folders.h"
#include "platform/device/headless.h"
#include "platform/files/runner_files.h"
#include "platform/kit.h"
#include "platform/tools.h"

namespace {

constexpr int kReduction = 4;  // 800x600 becomes 200x150
constexpr int kColumns = 6, kRows = 5;
constexpr int kMargin = 12, kLabelHeight = 20, kLabelFontSize = 14;

// CP932 markers for the labels: what made the reader wait.
const char kClickMarker[] = "\x81\xA3";    // ▲
const char kPageMarker[] = "\x81\xA2";     // △
const char kEndMarker[] = "\x81\xA1";      // ■
const char kChainMarker[] = "\x81\xA8";    // →

struct Tile {
  std::vector<uint32_t> pixels;
  int width = 0, height = 0;
  std::string label;  // CP932
};

// What the observer keeps of the run.
struct Watch {
  std::vector<Tile> tiles;
  std::set<std::pair<std::string, int32_t>> pagesBegun;  // script, first cell
  int page = 0;               // pages begun so far
  int pageOfLastTile = 0;
  int pagesShown = 0;
  std::string place;          // "000_0002.txt:12" of the current page
  std::string loopedAt;
};

Watch* watch = nullptr;

// Thrown by the observer to end the run: the story is over or has come back.
struct StoryOver {};

int LineOfCell(int32_t pos) {
  int line = 1;
  for (int32_t i = 1; i < pos && i < loadedScript.cellCount; ++i) {
    line += ScriptBuffer[i].IsCrLf() || ScriptBuffer[i].Is(0x0A, 0);
  }
  return line;
}

std::string ScriptName() {
  std::string path = loadedScript.scriptFileName.c_str();
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void BeginPage() {
  std::string place = ScriptName() + ":" + std::to_string(LineOfCell(reading.readPos));
  if (!watch->pagesBegun.insert({loadedScript.scriptFileName.c_str(), reading.readPos}).second) {
    watch->loopedAt = place;
    throw StoryOver{};
  }
  watch->page += 1;
  watch->place = place;
}

// Keeps the screen as it stands. A chain that leaves the page just as the last picture
// showed it adds nothing to the sheet.
void KeepScreen(const char* marker) {
  Tile tile;
  tile.pixels = ReducedScreen(kReduction, &tile.width, &tile.height);
  bool samePage = !watch->tiles.empty() && watch->pageOfLastTile == watch->page;
  if (marker == kChainMarker && samePage && watch->tiles.back().pixels == tile.pixels) return;
  tile.label = std::to_string(watch->page) + "  " + watch->place + "  " + marker;
  watch->tiles.push_back(std::move(tile));
  if (watch->pageOfLastTile != watch->page) watch->pagesShown += 1;
  watch->pageOfLastTile = watch->page;
}

// The marker of a page wait: △ and ▲ stop at their own cell; a page end stops after it.
const char* PageWaitMarker() {
  const CharCell& cell = CellAt(reading.readPos);
  if (IsPageMark(cell)) return kPageMarker;
  if (IsClickMark(cell)) return kClickMarker;
  return "";
}

void Observe(ReadingEvent event) {
  switch (event) {
    case ReadingEvent::kPageBegins:
      BeginPage();
      break;
    case ReadingEvent::kClickWait:
      KeepScreen(kClickMarker);
      break;
    case ReadingEvent::kPageWait:
      if (AtEndOfText()) {
        KeepScreen(kEndMarker);
        throw StoryOver{};
      }
      KeepScreen(PageWaitMarker());
      break;
    case ReadingEvent::kScriptChains:
      KeepScreen(kChainMarker);
      break;
  }
}

// Plays the game in the working folder with its writable files in folders.writable;
// returns the program's code, 0 when the story was over, 3 when --until stopped it.
int PlayWatched(const SheetOptions& options, const GameFolders& folders) {
  UseGameFolders(folders);
  HeadlessOptions headless;
  headless.autoplayMs = options.autoplayMs;
  headless.untilMs = options.untilMs;
  UseHeadlessDevice(headless);
  readingObserver = Observe;
  int code = 0;
  try {
    code = RunGame();
  } catch (const StoryOver&) {
    EndKit();
    code = 0;
  } catch (const RunStopped&) {
    EndKit();
    code = 3;
  }
  readingObserver = nullptr;
  UseWindowDevice();
  UseGameFolders(GameFolders{});
  return code;
}

// ---- Laying out the sheets ------------------------------------------------------------

struct SheetGrid {
  int tileWidth, tileHeight;
  int CellWidth() const { return tileWidth + kMargin; }
  int CellHeight() const { return tileHeight + kLabelHeight + kMargin; }
  int Width() const { return kMargin + kColumns * CellWidth(); }
  int Height() const { return kMargin + kRows * CellHeight(); }
};

void DrawTile(const Tile& tile, int x, int y) {
  int picture = MakePictureFromPixels(tile.width, tile.height, tile.pixels);
  DrawPicture(x, y, picture, kOpaque);
  DeletePicture(picture);
  DrawText(x, y + tile.height + 3, MakeColor(220, 220, 220), "%s", tile.label.c_str());
}

bool WriteOneSheet(const std::vector<Tile>& tiles, size_t first, const SheetGrid& grid,
                   const std::string& path) {
  int sheet = MakeSurface(grid.Width(), grid.Height(), 0);
  SetDrawTarget(sheet);
  SetBlendMode(kBlendAlpha, 255);
  DrawBox(0, 0, grid.Width(), grid.Height(), MakeColor(32, 32, 36), 1);
  for (size_t k = first; k < tiles.size() && k < first + kColumns * kRows; ++k) {
    int cell = int(k - first);
    DrawTile(tiles[k], kMargin + cell % kColumns * grid.CellWidth(),
             kMargin + cell / kColumns * grid.CellHeight());
  }
  bool written = SavePicturePng(sheet, path.c_str()) == 0;
  DeletePicture(sheet);
  return written;
}

// Writes the sheets to out (absolute) and names them in result as shownOut names them.
bool WriteSheets(const std::vector<Tile>& tiles, const std::string& out,
                 const std::string& shownOut, SheetResult* result, std::string* error) {
  if (!StartHeadlessKit(error)) return false;
  SetDefaultFontSize(kLabelFontSize);
  SheetGrid grid{tiles.empty() ? 800 / kReduction : tiles[0].width,
                 tiles.empty() ? 600 / kReduction : tiles[0].height};
  size_t perSheet = kColumns * kRows;
  for (size_t first = 0, n = 1; first < tiles.size() || n == 1; first += perSheet, ++n) {
    std::string shown = SheetFileName(shownOut, int(n));
    if (!WriteOneSheet(tiles, first, grid, SheetFileName(out, int(n)))) {
      *error = "cannot write " + shown;
      StopHeadlessKit();
      return false;
    }
    result->files.push_back(shown);
  }
  StopHeadlessKit();
  return true;
}

}  // namespace

std::string SheetFileName(const std::string& out, int n) {
  if (n <= 1) return out;
  size_t dot = out.rfind('.');
  size_t slash = out.rfind('/');
  bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  std::string suffix = "-" + std::to_string(n);
  return hasExtension ? out.substr(0, dot) + suffix + out.substr(dot) : out + suffix;
}

bool MakeSheet(const SheetOptions& options, SheetResult* result, std::string* error) {
  std::string out = AbsolutePath(options.out);
  Watch watched;
  int code = 0;
  {
    GameFolder folder(options.gameDir);
    if (!folder.Entered() || !FolderExists("data")) {
      *error = "no data folder in " + options.gameDir;
      return false;
    }
    if (FileSize(kTitleScript) < 0) {
      *error = std::string("no start script ") + kTitleScript + " in " + options.gameDir;
      return false;
    }
    if (!CanCreateFile(out)) {
      *error = "cannot write " + options.out;
      return false;
    }
    // The reader's files stay as they are: the run keeps what the engine writes (the
    // settings, the read marks, a place at the end) in a folder of its own, so it starts
    // from the story's start with the first settings, is offered no place to read on
    // from, and needs no lock of the reader's folder.
    std::string scratch = MakeScratchFolder();
    if (scratch.empty()) {
      *error = "cannot make a scratch folder for the run";
      return false;
    }
    GameFolders folders;
    bool chosen = ChooseGameFolders(".", scratch, &folders, error);
    if (chosen) {
      watch = &watched;
      code = PlayWatched(options, folders);
      watch = nullptr;
    }
    RemoveScratchFolder(scratch);
    if (!chosen) return false;
  }
  if (code != 0 && code != 3) {
    *error = "the game ended with code " + std::to_string(code) + " before its story did";
    return false;
  }
  result->stoppedByUntil = code == 3;
  result->loopedAt = watched.loopedAt;
  result->pictures = int(watched.tiles.size());
  result->pages = watched.pagesShown;
  return WriteSheets(watched.tiles, out, options.out, result, error);
}
