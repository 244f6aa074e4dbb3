// The demo generator's parts, called in this order by main: the interface pictures of
// data/system/, the scene pictures and the sounds. The story scripts are converted and
// checked afterwards by horozukimi-tool (tools/demo_story.cmake).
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
// Lays the text of the game's scripts (dataDir/*.txt) out as the reading loop does and
// writes a sheet of the pages.
void WriteLayoutReport(const std::string& dataDir, const std::string& reportPath);
// The desktop icons (48, 128 and 256 px PNG) cut from the title picture, written as
// iconDir/horozukimi-<size>.png.
void MakeIcons(const std::string& titlePicture, const std::string& iconDir);
// Sheets that show the interface pictures as the engine composes them: a page of sample
// text with the glyph pictures and the text back, the open menu, the dialog, the backlog.
void WriteSheets(const std::string& dataDir, const std::string& sheetDir);
