// The demo generator's parts, called in this order by main: the interface pictures of
// data/system/, the scene pictures, the sounds, and last the story scripts, whose commands
// are checked against the files the other parts wrote.
#pragma once

#include <map>
#include <string>

#include "demogen/canvas.h"

// Labels and colours of the interface (demo/interface.txt: "key = value" lines, "#"
// comments, colours written #RRGGBB).
class Settings {
 public:
  explicit Settings(const std::string& path);
  const std::string& Text(const std::string& key) const;
  Rgb Colour(const std::string& key) const;

 private:
  std::string path_;
  std::map<std::string, std::string> values_;
};

void MakeInterface(const Settings& settings, const std::string& systemDir);
void MakeScenes(const std::string& dataDir);
void MakeSounds(const std::string& dataDir);
// Converts demo/story/*.txt into dataDir and checks every command; fails the run with a
// message on the first fault.
void MakeStory(const std::string& storyDir, const std::string& dataDir);
// Lays the story's text out as the reading loop does and writes a sheet of the pages.
void WriteLayoutReport(const std::string& dataDir, const std::string& reportPath);
// Sheets that show the interface pictures as the engine composes them: a page of sample
// text with the glyph pictures and the text back, the open menu, the dialog, the backlog.
void WriteSheets(const std::string& dataDir, const std::string& sheetDir);
