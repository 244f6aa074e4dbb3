// The player: reads its options (app/player_options.h) and plays the game in a window.
#include <iostream>
#include <string>
#include <vector>

#include "app/player_options.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return PlayerMain(args, std::cout, std::cerr);
}
