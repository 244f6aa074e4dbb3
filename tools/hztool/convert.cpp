// Script conversion between UTF-8 with LF and CP932 with CR LF (convert.h). Characters are
// converted one by one so that every fault is named with its line and column.
#include "hztool/convert.h"

#include "engine/script.h"
#include "hztool/cp932_faults.h"
#include "platform/tools.h"

namespace {

const char kByteOrderMark[] = "\xEF\xBB\xBF";

// Where a converter is in its input: line and column counted in characters.
struct Cursor {
  const std::string& file;
  std::vector<Finding>* findings;
  int line = 1, column = 1;

  void Report(Severity severity, const std::string& message) {
    findings->push_back({file, line, column, severity, message, ""});
  }
  void NextCharacter() { ++column; }
  void NextLine() {
    ++line;
    column = 1;
  }
};

// Warnings do not count, so a conversion that only warns still succeeds.
bool HasErrors(const std::vector<Finding>& findings) {
  return CountOf(findings, Severity::kError) > 0;
}

}  // namespace

bool EncodeScript(const std::string& utf8, const std::string& file, std::string* cp932,
                  std::vector<Finding>* findings) {
  // Findings gather here first, so that errors already in the caller's list do not make this
  // conversion fail.
  std::vector<Finding> found;
  Cursor at{file, &found};
  std::string out;
  // The mark is skipped without moving the cursor, so the first real character is still at 1:1.
  size_t pos = utf8.compare(0, 3, kByteOrderMark) == 0 ? 3 : 0;
  while (pos < utf8.size()) {
    // compare clips at the end of the text, so a CR as the last byte does not match here and
    // reaches the error below.
    if (utf8[pos] == '\n' || utf8.compare(pos, 2, "\r\n") == 0) {
      out += "\r\n";
      pos += utf8[pos] == '\n' ? 1 : 2;
      at.NextLine();
      continue;
    }
    std::string bytes;
    size_t length = 1;
    if (utf8[pos] == '\r') {
      // bytes stays empty and length stays 1: the CR is dropped and the scan goes on, so later
      // faults are reported in the same run.
      at.Report(Severity::kError, "CR without LF: end lines with LF or CR LF");
    } else if (!Utf8CharToCp932(utf8, pos, &bytes, &length)) {
      std::string character = utf8.substr(pos, length);
      // A lone byte of 80 or above cannot be a UTF-8 character and is shown in hex; anything else
      // is quoted as it is.
      at.Report(Severity::kError,
                length == 1 && static_cast<unsigned char>(utf8[pos]) >= 0x80
                    ? "byte " + HexBytes(character) + " is not UTF-8"
                    : "\"" + character + "\" has no CP932 form: the player cannot show it");
    }
    out += bytes;
    pos += length;
    at.NextCharacter();
  }
  // Appended before the error test, so the caller also gets the faults of a failed conversion.
  findings->insert(findings->end(), found.begin(), found.end());
  if (HasErrors(found)) return false;
  *cp932 = std::move(out);
  return true;
}

bool DecodeScript(const std::string& cp932, const std::string& file, std::string* utf8,
                  std::vector<Finding>* findings) {
  std::vector<Finding> found;
  Cursor at{file, &found};
  std::string out;
  bool lfSeen = false;
  for (size_t pos = 0; pos < cp932.size();) {
    unsigned char first = cp932[pos];
    // CR must count as a lead byte for CR LF to be recognised: bytes can equal "\r\n" only when
    // length is 2.
    size_t length = IsScriptLeadByte(first) ? 2 : 1;
    // If a lead byte comes last, second is 0 and bytes holds one byte; pos then steps past the
    // end, which ends the loop.
    unsigned char second = length == 2 && pos + 1 < cp932.size() ? cp932[pos + 1] : 0;
    std::string bytes = cp932.substr(pos, length);
    pos += length;
    if (bytes == "\r\n" || bytes == "\n") {
      // Only the first bare LF is reported, or a file saved with LF throughout would give a
      // warning for each line.
      if (bytes == "\n" && !lfSeen) {
        at.Report(Severity::kWarning, "a line ends with LF alone: encoding ends it with CR LF");
      }
      lfSeen |= bytes == "\n";
      out += '\n';
      at.NextLine();
      continue;
    }
    // Tested before the cut character, so that a CR as the last byte gets this message.
    if (first == '\r') {
      at.Report(Severity::kError, kCrWithoutLfMessage);
    } else if (length == 2 && bytes.size() == 1) {
      at.Report(Severity::kError, CutCharacterMessage(first));
    } else if (Cp932FormOf(first, second) == Cp932Form::kInvalid) {
      at.Report(Severity::kError, NotCp932Message(bytes));
    } else {
      std::string character = Cp932CellToUtf8(first, second);
      if (Cp932FormOf(first, second) == Cp932Form::kSecond) {
        at.Report(Severity::kWarning, "\"" + character + "\" is stored in its second form " +
                                          HexBytes(bytes) + ": encoding writes its usual form");
      }
      out += character;
    }
    at.NextCharacter();
  }
  findings->insert(findings->end(), found.begin(), found.end());
  if (HasErrors(found)) return false;
  *utf8 = std::move(out);
  return true;
}
