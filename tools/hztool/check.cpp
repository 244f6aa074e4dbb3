// The script checker. Each script of data/ is loaded into the engine's ScriptBuffer by
// LoadScript and walked as the reading loop walks it: a "[" takes 14 cells, a "{" four,
// anything else one. The commands are read by the engine's ReadCommandAt and looked up in
// its tables; their files are opened where the engine opens them, relative to the game
// folder, and decoded once each with the kit's own decoders. Then the story is followed
// from data/000_0001.txt along the chains the reader takes, and the interface pictures
// the engine loads are looked for.
#include "hztool/check.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <set>

#include "commands/command_table.h"
#include "engine/resources.h"
#include "engine/script.h"
#include "hztool/cp932_faults.h"
#include "hztool/game_folder.h"
#include "platform/cp932_bytes.h"
#include "platform/kit.h"
#include "platform/tools.h"

namespace {

constexpr int kBackgroundWidth = 800, kBackgroundHeight = 600;
constexpr int kByteFindingsShown = 10;  // bytes that are not CP932, reported one by one
const char kStartScript[] = "000_0001.txt";
const char kCommandShape[] =
    "a command is 14 cells: \"[\", an 8-character name, \".\", a 3-character kind, \"]\"";
const char kRubyShape[] =
    "write \"{\", two cells of reading (\"*\" for an empty one), \"}\", then the base character";

bool IsLoneLf(const CharCell& c) { return c.Is(0x0A, 0); }
bool IsLineEnd(const CharCell& c) { return c.IsCrLf() || IsLoneLf(c); }
bool IsAscii(const CharCell& c, char ascii) { return c.Is(ascii, 0); }
bool IsTwoBytes(const CharCell& c) { return IsScriptLeadByte(c.bytes[0]); }

// The cell's bytes: one, or two when its first byte is a lead byte.
std::string Bytes(const CharCell& c) {
  return std::string(reinterpret_cast<const char*>(c.bytes), IsTwoBytes(c) ? 2 : 1);
}
std::string Hex(const CharCell& c) { return HexBytes(Bytes(c)); }

// A cell as the writer reads it: its character, ↵ for a line end, its bytes when it is
// not CP932.
std::string Shown(const CharCell& c) {
  if (IsLineEnd(c)) return "↵";
  std::string utf8 = Cp932CellToUtf8(c.bytes[0], c.bytes[1]);
  return utf8.empty() ? "<" + Hex(c) + ">" : utf8;
}

std::string Lower(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string CaseWarning(const std::string& asked, const std::string& onDisk) {
  return asked + " is " + onDisk + " in another case: the player finds it, as Windows did, "
         "but a system that tells case apart would not";
}

// A list of the engine's names (kinds or effects) for a message, or the one that differs
// from wrong only in case.
std::string KnownNames(const char* (*nameAt)(int32_t), const std::string& wrong,
                       const char* what) {
  std::string all;
  for (int32_t i = 0; nameAt(i) != nullptr; ++i) {
    if (Lower(nameAt(i)) == Lower(wrong)) return std::string("did you mean \"") + nameAt(i) + "\"?";
    all += (i == 0 ? "" : " ") + std::string(nameAt(i));
  }
  return std::string("the ") + what + " are " + all;
}

// ---- Files named by commands ---------------------------------------------------------

enum class Media { kMissing, kUndecodable, kPicture, kSound };

struct MediaFile {
  Media state = Media::kMissing;
  int width = 0, height = 0;
};

bool IsPictureExtension(const char* extension) {
  return std::strcmp(extension, "jpg") == 0 || std::strcmp(extension, "png") == 0;
}

// Decodes a picture or a sound with the kit as the engine would load it.
MediaFile Examine(const std::string& path, bool picture) {
  MediaFile file;
  if (FileSize(path.c_str()) < 0) return file;
  file.state = Media::kUndecodable;
  int handle = picture ? LoadPicture(path.c_str(), 0) : LoadSound(path.c_str(), 3, -1);
  if (handle == -1) return file;
  if (picture) GetPictureSize(handle, &file.width, &file.height);
  DeletePicture(handle);
  file.state = picture ? Media::kPicture : Media::kSound;
  return file;
}

struct Place {
  int line = 1, column = 1;
};

// What the story walk needs of a script: how the reading of it ends.
struct Outline {
  bool exists = false;
  bool endsWithMark = false;  // ■ comes before any chain the reader takes
  std::string chainTo;        // else the script the first working chain continues in
  Place chainPlace;
  Place endPlace;             // just past the last cell
};

// The game being checked: its files and every finding so far.
struct Game {
  std::string shownDir;                 // "" or "dir/", before every file name shown
  std::vector<std::string> dataFiles;   // the names in data/
  std::map<std::string, MediaFile> media;
  std::map<std::string, Outline> scripts;
  std::vector<Finding> findings;

  const MediaFile& MediaAt(const std::string& path, bool picture) {
    auto found = media.find(path);
    if (found == media.end()) found = media.emplace(path, Examine(path, picture)).first;
    return found->second;
  }
  std::map<std::string, std::string> scriptNames;  // in lower case: the name in data/
  // A script is found whatever the case of its name, as the player finds it.
  bool HasScript(const std::string& name) const { return scriptNames.count(Lower(name)) != 0; }
  std::string ScriptNamed(const std::string& name) const {
    auto found = scriptNames.find(Lower(name));
    return found == scriptNames.end() ? name : found->second;
  }
  void Add(const std::string& file, Place place, Severity severity, const std::string& message,
           const std::string& cells = "") {
    findings.push_back({shownDir + file, place.line, place.column, severity, message, cells});
  }
  void AddForFile(const std::string& file, Severity severity, const std::string& message) {
    findings.push_back({shownDir + file, 0, 0, severity, message, ""});
  }
};

// ---- One script -----------------------------------------------------------------------

// Checks the script now in ScriptBuffer. Places are counted in characters: a line ends
// at CR LF, or at a lone LF as editors count it.
class ScriptCheck {
 public:
  ScriptCheck(Game& game, const std::string& name) : game_(game), path_("data/" + name) {
    lineStarts_.push_back(1);
    for (int32_t i = 1; i < loadedScript.cellCount; ++i) {
      if (IsLineEnd(ScriptBuffer[i])) lineStarts_.push_back(i + 1);
    }
  }

  Outline Run() {
    Outline outline;
    outline.exists = true;
    CheckBytes();
    CheckLength();
    CheckCells(&outline);
    outline.endPlace = EndPlace();
    return outline;
  }

 private:
  Place PlaceOf(int32_t pos) const {
    auto after = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), pos);
    size_t line = size_t(after - lineStarts_.begin());
    return {int(line), int(pos - lineStarts_[line - 1] + 1)};
  }
  Place EndPlace() const {
    int32_t last = loadedScript.cellCount - 1;
    if (last < 1) return {};
    Place place = PlaceOf(last);
    if (IsLineEnd(ScriptBuffer[last])) return {place.line + 1, 1};
    return {place.line, place.column + 1};
  }
  const CharCell& Cell(int32_t pos) const { return ScriptBuffer[pos]; }
  // The cells from..from+count-1 that the script has, as shown to the writer.
  std::string Cells(int32_t from, int32_t count, bool throughLineEnds = false) const {
    std::string text;
    for (int32_t i = from; i < from + count && i < loadedScript.cellCount; ++i) {
      if (!throughLineEnds && IsLineEnd(Cell(i))) break;
      text += Shown(Cell(i));
    }
    return text;
  }
  void Error(int32_t pos, const std::string& message, const std::string& cells = "") {
    game_.Add(path_, PlaceOf(pos), Severity::kError, message, cells);
  }
  void Warn(int32_t pos, const std::string& message, const std::string& cells = "") {
    game_.Add(path_, PlaceOf(pos), Severity::kWarning, message, cells);
  }

  // ---- Bytes ----

  // The bytes the loader read, for telling a UTF-8 script from a damaged one.
  std::string LoadedBytes() const {
    std::string bytes;
    for (int32_t i = 1; i < loadedScript.cellCount; ++i) {
      bytes += char(Cell(i).bytes[0]);
      if (IsTwoBytes(Cell(i))) bytes += char(Cell(i).bytes[1]);
    }
    return bytes;
  }
  int64_t LoadedByteCount() const {
    int64_t count = 0;
    for (int32_t i = 1; i < loadedScript.cellCount; ++i) count += IsTwoBytes(Cell(i)) ? 2 : 1;
    return count;
  }
  int32_t FirstWideCell() const {
    int32_t i = 1;
    while (i < loadedScript.cellCount - 1 && Cell(i).bytes[0] < 0x80) ++i;
    return i;
  }
  bool HasByteOrderMark() const {
    return loadedScript.cellCount > 2 && Cell(1).Is(0xEF, 0xBB) && Cell(2).Is(0xBF, 0);
  }

  // A script saved as UTF-8 gets one finding that says so instead of one for each
  // character the loader cuts wrongly.
  void CheckBytes() {
    size_t before = game_.findings.size();
    std::vector<int32_t> invalid = CheckEachCell();
    if (!invalid.empty() && IsUtf8(LoadedBytes())) {
      game_.findings.resize(before);
      Error(FirstWideCell(), "the script is UTF-8, not CP932 (Shift-JIS): convert it with "
                             "\"horozukimi-tool encode\"");
      return;
    }
    if (HasByteOrderMark()) {
      Warn(1, "the script begins with a UTF-8 byte-order mark, the mark of a script saved as "
              "UTF-8: convert it with \"horozukimi-tool encode\"");
    }
    ReportInvalidBytes(invalid);
  }

  // Reports what is wrong with single cells; returns the cells that are not CP932.
  std::vector<int32_t> CheckEachCell() {
    int32_t last = loadedScript.cellCount - 1;
    // A lead byte that is the file's last byte read the end of the file as its second.
    bool cutCharacter =
        last >= 1 && IsTwoBytes(Cell(last)) && LoadedByteCount() > loadedScript.scriptSize;
    bool lfSeen = false;
    std::vector<int32_t> invalid;
    for (int32_t i = HasByteOrderMark() ? 3 : 1; i <= last; ++i) {
      const CharCell& c = Cell(i);
      Cp932Form form = Cp932FormOf(c.bytes[0], c.bytes[1]);
      if (i == last && cutCharacter) {
        Error(i, CutCharacterMessage(c.bytes[0]));
      } else if (c.bytes[0] == 0x0D && !c.IsCrLf()) {
        Error(i, std::string(kCrWithoutLfMessage) + "; end lines with CR LF");
      } else if (IsLoneLf(c)) {
        if (!lfSeen) {
          Warn(i, "lines end with LF alone, which the player reads as a character and not as "
                  "a line end: write the script in UTF-8 and convert it with "
                  "\"horozukimi-tool encode\"");
        }
        lfSeen = true;
      } else if (IsCp932UserDefined(c.bytes[0], c.bytes[1])) {
        Warn(i, "the user-defined character " + Hex(c) +
                    " is in no font: the player shows 〓 in its place");
      } else if (form == Cp932Form::kInvalid) {
        invalid.push_back(i);
      } else if (form == Cp932Form::kSecond) {
        WarnSecondForm(i);
      }
    }
    return invalid;
  }

  void WarnSecondForm(int32_t pos) {
    const CharCell& c = Cell(pos);
    std::string usual, character = Shown(c);
    size_t length = 0;
    Utf8CharToCp932(character, 0, &usual, &length);
    CharCell usualCell = {{static_cast<unsigned char>(usual[0]),
                           static_cast<unsigned char>(usual.size() > 1 ? usual[1] : 0), 0}};
    Warn(pos, "\"" + character + "\" is stored in its second form " + Hex(c) +
                  ": \"horozukimi-tool encode\" writes it as " + Hex(usualCell) +
                  ", which the player draws the same");
  }

  void ReportInvalidBytes(const std::vector<int32_t>& invalid) {
    size_t shown = std::min(invalid.size(), size_t(kByteFindingsShown));
    for (size_t k = 0; k < shown; ++k) {
      const CharCell& c = Cell(invalid[k]);
      Error(invalid[k], NotCp932Message(Bytes(c)),
            Cells(lineStarts_[PlaceOf(invalid[k]).line - 1], kScriptCells));
    }
    if (invalid.size() > shown) {
      Error(invalid[shown], "and " + std::to_string(invalid.size() - shown) +
                                " more places with bytes that are not CP932");
    }
  }

  // The buffer holds 100,000 cells; the loader leaves the rest of a longer file unread.
  void CheckLength() {
    if (loadedScript.cellCount <= kScriptCells || LoadedByteCount() >= loadedScript.scriptSize)
      return;
    Place place = EndPlace();
    game_.Add(path_, place, Severity::kWarning,
              "the script is longer than the player's 100,000 cells: it is cut here and the "
              "rest is never read");
  }

  // ---- Commands and ruby, in the reading loop's steps ----

  void CheckCells(Outline* outline) {
    bool storyLeaves = false;  // the reader has reached ■ or left by a chain
    for (int32_t i = 1; i < loadedScript.cellCount;) {
      const CharCell& c = Cell(i);
      if (IsCommand(c)) {
        std::string next = CheckCommand(i);
        if (!storyLeaves && !next.empty()) {
          outline->chainTo = next;
          outline->chainPlace = PlaceOf(i);
          storyLeaves = true;
        }
        i += kCommandCells;
      } else if (IsRubyOpen(c)) {
        CheckRuby(i);
        i += kRubyCells;
      } else {
        if (!storyLeaves && IsEndMark(c)) outline->endsWithMark = storyLeaves = true;
        i += 1;
      }
    }
  }

  // Checks the command at pos; returns the script it chains to when the chain works.
  std::string CheckCommand(int32_t pos) {
    bool wellFormed = CheckCommandShape(pos);
    Command command;
    bool known = ReadCommandAt(pos, &command);
    if (!wellFormed) return Chains(command, known) ? game_.ScriptNamed(command.path + 5) : "";
    std::string cells = Cells(pos, kCommandCells);
    if (!known) {
      Error(pos, "unknown kind \"" + std::string(command.kind) + "\": " +
                     KnownNames(CommandKindName, command.kind, "kinds"), cells);
    } else if (command.extension == nullptr) {
      if (!IsNamedEffect(command.name)) {
        Error(pos, "unknown effect \"" + std::string(command.name) + "\": " +
                       KnownNames(NamedEffectName, command.name, "effects"), cells);
      }
    } else if (std::strcmp(command.extension, "txt") == 0) {
      if (!Chains(command, known)) {
        Error(pos, "no script " + std::string(command.path) + " to continue in", cells);
      } else {
        WarnIfFoundByCase(pos, command.path, cells);
      }
    } else {
      CheckMediaFile(pos, command, cells);
    }
    return Chains(command, known) ? game_.ScriptNamed(command.path + 5) : "";
  }

  bool Chains(const Command& command, bool known) const {
    return known && command.extension != nullptr && std::strcmp(command.extension, "txt") == 0 &&
           game_.HasScript(command.path + 5);
  }

  // The player finds a name whatever its case, as Windows did; a system that tells case
  // apart would not.
  void WarnIfFoundByCase(int32_t pos, const std::string& path, const std::string& cells) {
    bool byCase = false;
    std::string onDisk = GamePathOnDisk(path, &byCase);
    if (byCase) Warn(pos, CaseWarning(path, onDisk), cells);
  }

  static bool IsNamedEffect(const char* name) {
    for (int32_t i = 0; NamedEffectName(i) != nullptr; ++i) {
      if (std::strcmp(NamedEffectName(i), name) == 0) return true;
    }
    return false;
  }

  // The 14 cells: a "]" last, a "." after the name, no line end, one byte each.
  bool CheckCommandShape(int32_t pos) {
    std::string cells = Cells(pos, kCommandCells);
    for (int32_t k = 1; k < kCommandCells; ++k) {
      if (pos + k >= loadedScript.cellCount) {
        Error(pos, std::string("the command runs past the end of the script: ") + kCommandShape,
              cells);
        return false;
      }
      const CharCell& c = Cell(pos + k);
      if (IsAscii(c, ']') && k < kCommandCells - 1) {
        Error(pos, "the command is only " + std::to_string(k + 1) +
                       " cells: the player reads 14 and takes \"" +
                       Cells(pos + k + 1, kCommandCells - 1 - k, true) +
                       "\" with it; a name has 8 characters, a kind 3",
              Cells(pos, kCommandCells, true));
        return false;
      }
      if (IsLineEnd(c)) {
        Error(pos, std::string("the command is cut by the end of its line: ") + kCommandShape,
              cells);
        return false;
      }
    }
    if (!IsAscii(Cell(pos + 13), ']') || !IsAscii(Cell(pos + 9), '.')) {
      std::string what = !IsAscii(Cell(pos + 13), ']') ? "\"]\" at its 14th" : "\".\" at its 10th";
      Error(pos, "the command has no " + what + " cell: " + kCommandShape, cells);
      return false;
    }
    for (int32_t k = 1; k < kCommandCells - 1; ++k) {
      if (IsTwoBytes(Cell(pos + k))) {
        Error(pos, "the command's name and kind must be single-byte characters: the player "
                   "keeps only the first byte of \"" + Shown(Cell(pos + k)) + "\"", cells);
        return false;
      }
    }
    return true;
  }

  void CheckMediaFile(int32_t pos, const Command& command, const std::string& cells) {
    bool picture = IsPictureExtension(command.extension);
    const MediaFile& file = game_.MediaAt(command.path, picture);
    std::string path = command.path;
    if (file.state == Media::kMissing) {
      Error(pos, "missing file " + path, cells);
      return;
    }
    WarnIfFoundByCase(pos, path, cells);
    if (file.state == Media::kUndecodable) {
      Error(pos, path + " cannot be decoded as a " + (picture ? "picture" : "sound"), cells);
    } else if (std::strcmp(command.extension, "jpg") == 0 &&
               (file.width != kBackgroundWidth || file.height != kBackgroundHeight)) {
      Warn(pos, "background " + path + " is " + std::to_string(file.width) + "×" +
                    std::to_string(file.height) + ", not 800×600", cells);
    }
  }

  // "{", two cells of reading and "}" on one line; the base character follows.
  void CheckRuby(int32_t pos) {
    for (int32_t k = 1; k < kRubyCells; ++k) {
      bool pastEnd = pos + k >= loadedScript.cellCount;
      if (pastEnd || IsLineEnd(Cell(pos + k))) {
        Error(pos, std::string("the ruby group is cut short by the end of the ") +
                       (pastEnd ? "script: " : "line: ") + kRubyShape,
              Cells(pos, kRubyCells + 1));
        return;
      }
    }
    if (!IsAscii(Cell(pos + 3), '}')) {
      Error(pos, std::string("the ruby's reading is not two cells closed by \"}\": ") + kRubyShape,
            Cells(pos, kRubyCells + 1));
    }
  }

  Game& game_;
  std::string path_;
  std::vector<int32_t> lineStarts_;  // the first cell of every line
};

// ---- The game -----------------------------------------------------------------------

void CheckScripts(Game& game) {
  // Of names that differ only in case, the first in byte order is the one the player reads.
  for (const std::string& name : game.dataFiles) {
    std::string lower = Lower(name);
    bool script = lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".txt") == 0;
    if (script && game.scriptNames.emplace(lower, name).second) game.scripts[name];
  }
  for (auto& [name, outline] : game.scripts) {
    std::string path = "data/" + name;
    if (!LoadScript(path.c_str(), false)) {
      game.AddForFile(path, Severity::kError, "cannot be read");
      continue;
    }
    outline = ScriptCheck(game, name).Run();
  }
}

// Follows the story from the start script along the chains the reader takes.
void CheckStory(Game& game) {
  if (!game.HasScript(kStartScript)) {
    game.AddForFile(std::string("data/") + kStartScript, Severity::kError,
                    "missing start script: the player begins the story with it");
    return;
  }
  bool byCase = false;
  std::string start = std::string("data/") + kStartScript;
  std::string onDisk = GamePathOnDisk(start, &byCase);
  if (byCase) game.AddForFile(start, Severity::kWarning, CaseWarning(start, onDisk));
  std::set<std::string> visited;
  for (std::string name = game.ScriptNamed(kStartScript); !name.empty();) {
    visited.insert(name);
    const Outline& outline = game.scripts[name];
    std::string next = outline.chainTo;
    if (!outline.exists || outline.endsWithMark) break;
    if (next.empty()) {
      game.Add("data/" + name, outline.endPlace, Severity::kWarning,
               std::string("the story that begins at data/") + kStartScript +
                   " ends here without \"■\"");
    } else if (visited.count(next)) {
      game.Add("data/" + name, outline.chainPlace, Severity::kWarning,
               "the story goes back to data/" + next + " here and never reaches \"■\"");
      next.clear();
    }
    name = next;
  }
  for (const auto& [name, outline] : game.scripts) {
    if (!visited.count(name)) {
      game.Add("data/" + name, Place{}, Severity::kWarning,
               "no chain of the story reaches this script");
    }
  }
}

void CheckInterfacePictures(Game& game) {
  for (const char* path : kInterfacePictureFiles) {
    Media state = game.MediaAt(path, true).state;
    bool byCase = false;
    std::string onDisk = GamePathOnDisk(path, &byCase);
    if (state != Media::kMissing && byCase) {
      game.AddForFile(path, Severity::kWarning, CaseWarning(path, onDisk));
    }
    if (state == Media::kMissing) {
      game.AddForFile(path, Severity::kWarning, "missing interface picture");
    } else if (state == Media::kUndecodable) {
      game.AddForFile(path, Severity::kWarning, "the interface picture cannot be decoded");
    }
  }
}

// Scripts in name order, then the interface pictures; within a file by place.
void SortFindings(std::vector<Finding>& findings) {
  std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
    bool aSystem = a.file.find("data/system/") != std::string::npos;
    bool bSystem = b.file.find("data/system/") != std::string::npos;
    if (aSystem != bSystem) return bSystem;
    if (a.file != b.file) return a.file < b.file;
    if (a.line != b.line) return a.line < b.line;
    return a.column < b.column;
  });
}

}  // namespace

bool CheckGame(const std::string& gameDir, CheckResult* result, std::string* error) {
  GameFolder folder(gameDir);
  if (!folder.Entered() || !FolderExists(GamePathOnDisk("data"))) {
    *error = "no data folder in " + gameDir;
    return false;
  }
  if (!StartHeadlessKit(error)) return false;
  Game game;
  game.shownDir = ShownPrefix(gameDir);
  game.dataFiles = ListFolder(GamePathOnDisk("data"));
  CheckScripts(game);
  CheckStory(game);
  CheckInterfacePictures(game);
  StopHeadlessKit();
  SortFindings(game.findings);
  result->scripts = int(game.scripts.size());
  result->findings = std::move(game.findings);
  return true;
}
