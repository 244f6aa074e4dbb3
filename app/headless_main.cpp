// horozukimi-headless: runs the game in a folder on the headless device (app/runner.h).
#include <iostream>
#include <string>
#include <vector>

#include "app/runner.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return RunnerMain(args, std::cout, std::cerr);
}
