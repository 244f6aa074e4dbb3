// Printing the checker's findings: compiler-style lines for people and editors, a JSON
// array for other tools, and the summary line.
#include "hztool/findings.h"

#include <cstdio>

namespace {

const char* SeverityName(Severity severity) {
  return severity == Severity::kError ? "error" : "warning";
}

// Quotes text for JSON. Bytes of 0x80 and above pass through unchanged, so UTF-8 text stays UTF-8;
// the unsigned loop type keeps them from looking like control characters below 0x20.
std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += char(c);
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += char(c);
    }
  }
  return out + "\"";
}

// 0 gives "no errors", 1 gives "1 error", 2 gives "2 errors".
std::string Counted(int count, const char* one, const char* many) {
  if (count == 0) return std::string("no ") + many;
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

void PrintFinding(const Finding& finding, std::ostream& out) {
  out << finding.file;
  if (finding.line > 0) out << ":" << finding.line << ":" << finding.column;
  out << ": " << SeverityName(finding.severity) << ": " << finding.message << "\n";
  if (!finding.cells.empty()) out << "    " << finding.cells << "\n";
}

void PrintFindingsJson(const std::vector<Finding>& findings, std::ostream& out) {
  out << "[";
  for (size_t i = 0; i < findings.size(); ++i) {
    const Finding& f = findings[i];
    // Line and column both depend on line, so a finding about a whole file has null for both
    // rather than 0.
    std::string place = f.line > 0 ? std::to_string(f.line) : "null";
    std::string column = f.line > 0 ? std::to_string(f.column) : "null";
    // The separator comes before each object but the first, which leaves no trailing comma; with
    // no findings the output is "[]".
    out << (i == 0 ? "\n" : ",\n") << "  {\"file\": " << JsonString(f.file)
        << ", \"line\": " << place << ", \"column\": " << column
        << ", \"severity\": \"" << SeverityName(f.severity) << "\""
        << ", \"message\": " << JsonString(f.message) << ", \"cells\": " << JsonString(f.cells)
        << "}";
  }
  out << (findings.empty() ? "]\n" : "\n]\n");
}

int CountOf(const std::vector<Finding>& findings, Severity severity) {
  int count = 0;
  // The comparison adds 1 for a match and 0 otherwise.
  for (const Finding& f : findings) count += f.severity == severity;
  return count;
}

std::string Summary(int scripts, const std::vector<Finding>& findings) {
  return Counted(scripts, "script", "scripts") + " checked: " +
         Counted(CountOf(findings, Severity::kError), "error", "errors") + ", " +
         Counted(CountOf(findings, Severity::kWarning), "warning", "warnings");
}
