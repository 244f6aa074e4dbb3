// demogen: makes the pictures and sounds of the demo game. Usage: demogen <demo sources>
// <data folder> <Gothic face> [<sheet folder>], or demogen icons <title picture> <icon
// folder> for the desktop icons of the installed game. Paints the interface and scene pictures and
// synthesises the sounds, all from fixed seeds, so every run writes the same files; the
// build then converts and checks the story with horozukimi-tool. With a sheet folder it
// also writes a glyph preview and a layout sheet of the pages of the scripts already in the
// data folder, for the people who draw and write the game.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "demogen/canvas.h"
#include "demogen/demogen.h"

namespace fs = std::filesystem;

static std::string Trim(const std::string& text) {
  size_t a = text.find_first_not_of(" \t\r"), b = text.find_last_not_of(" \t\r");
  return a == std::string::npos ? "" : text.substr(a, b - a + 1);
}

Settings::Settings(const std::string& path) : path_(path) {
  std::ifstream in(path);
  if (!in) Fail("cannot read " + path);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    size_t eq = line.find('=');
    if (eq == std::string::npos) Fail(path + ":" + std::to_string(number) + ": no '='");
    values_[Trim(line.substr(0, eq))] = Trim(line.substr(eq + 1));
  }
}

const std::string& Settings::Text(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) Fail(path_ + ": no value for " + key);
  return it->second;
}

Rgb Settings::Colour(const std::string& key) const {
  const std::string& text = Text(key);
  if (text.size() != 7 || text[0] != '#') Fail(path_ + ": " + key + " is not #RRGGBB");
  return Hex(uint32_t(std::stoul(text.substr(1), nullptr, 16)));
}

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "icons") {
    if (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) != (IMG_INIT_PNG | IMG_INIT_JPG))
      Fail("SDL_image cannot read JPEG and write PNG");
    MakeIcons(argv[2], argv[3]);
    IMG_Quit();
    return 0;
  }
  if (argc < 4) {
    std::fprintf(stderr, "usage: demogen <demo sources> <data folder> <face> [<sheets>]\n");
    return 2;
  }
  std::string demoDir = argv[1], dataDir = argv[2], face = argv[3];
  std::error_code error;
  fs::create_directories(dataDir + "/system", error);
  if (error) Fail("cannot create " + dataDir + "/system");
  if (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) != (IMG_INIT_PNG | IMG_INIT_JPG))
    Fail("SDL_image cannot write PNG and JPEG");
  if (!OpenFace(face)) Fail("cannot open the face " + face);

  MakeInterface(Settings(demoDir + "/interface.txt"), dataDir + "/system");
  MakeScenes(dataDir);
  MakeSounds(dataDir);
  if (argc > 4) {
    WriteSheets(dataDir, argv[4]);
    WriteLayoutReport(dataDir, std::string(argv[4]) + "/layout.txt");
  }
  CloseFace();
  IMG_Quit();
  return 0;
}
