// horozukimi-tool's command line: check, encode, decode and sheet. The executable's main
// calls ToolMain; the tests call it too, in-process.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// Runs one command (args without the program name). Exit codes: 0 success; 1 the check
// found errors, or a conversion could not be done; 2 a bad command line or a file that
// cannot be read or written; 3 the sheet's run was stopped by --until.
int ToolMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
