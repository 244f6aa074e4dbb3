// What the script checker finds: one finding per fault, with its place in the game, in the
// form compilers use ("data/000_0002.txt:12:5: error: ...") or as JSON for other tools.
#pragma once

#include <ostream>
#include <string>
#include <vector>

enum class Severity { kError, kWarning };

struct Finding {
  std::string file;     // as the writer names it from where the tool was started
  int line = 0;         // 1-based, counted in characters of the script; 0: the whole file
  int column = 0;       // 1-based; 0 with line 0
  Severity severity = Severity::kError;
  std::string message;
  std::string cells;    // the offending cells in UTF-8, or empty
};

// "file:line:column: error: message", then the cells indented on a line of their own.
void PrintFinding(const Finding& finding, std::ostream& out);
// The findings as one JSON array, one object a line.
void PrintFindingsJson(const std::vector<Finding>& findings, std::ostream& out);
// "4 scripts checked: 2 errors, 1 warning".
std::string Summary(int scripts, const std::vector<Finding>& findings);
int CountOf(const std::vector<Finding>& findings, Severity severity);
