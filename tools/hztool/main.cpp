// horozukimi-tool: the script writers' tool (tools/hztool/tool.h).
#include <iostream>
#include <string>
#include <vector>

#include "hztool/tool.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return ToolMain(args, std::cout, std::cerr);
}
