// The reader settings in "config.txt": line 1 the text speed, line 2 the click-wait
// setting, each a decimal number and CR LF. Read at start-up, the speed reread when the
// system menu opens, both written when it closes.
#include "engine/config.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/kit.h"

ReaderConfig readerConfig;

void ResetReaderSettings() { readerConfig = {}; }

namespace {

const char* const kConfigFile = "config.txt";

// A line is read into a 256-byte buffer; a line that cannot be read leaves the buffer as
// it was, so a missing second line repeats the first line's number.
struct ConfigReader {
  char line[256] = {0};
  int handle;

  int32_t NextNumber() {
    ReadLine(line, sizeof line, handle);
    long value = std::strtol(line, nullptr, 10);
    return static_cast<int32_t>(std::clamp<long>(value, INT32_MIN, INT32_MAX));
  }
};

bool ConfigExists() {
  int handle = OpenFile(kConfigFile, 0);
  if (handle == 0) return false;
  CloseFile(handle);
  return true;
}

// Writes the given lines anew; when the file cannot be created nothing is written.
void WriteConfigLines(int32_t speed, const int32_t* advance) {
  int out = CreateWriteFile(kConfigFile);
  if (out == -1) return;
  WriteFileText(out, "%d\r\n", speed);
  if (advance != nullptr) WriteFileText(out, "%d\r\n", *advance);
  CloseWriteFile(out);
}

void WriteDefaults() {
  ResetReaderSettings();
  WriteConfigLines(readerConfig.textSpeed, &readerConfig.autoAdvance);
}

}  // namespace

void ReadConfig() {
  ConfigReader reader{};
  reader.handle = OpenFile(kConfigFile, 0);
  if (reader.handle == 0) {
    WriteDefaults();
    return;
  }
  readerConfig.textSpeed = reader.NextNumber();
  readerConfig.autoAdvance = reader.NextNumber();
  CloseFile(reader.handle);
}

// Only the speed; a missing file is created with the single line of the default speed.
void RereadTextSpeed() {
  ConfigReader reader{};
  reader.handle = OpenFile(kConfigFile, 0);
  if (reader.handle == 0) {
    readerConfig.textSpeed = kDefaultTextSpeed;
    WriteConfigLines(readerConfig.textSpeed, nullptr);
    return;
  }
  readerConfig.textSpeed = reader.NextNumber();
  CloseFile(reader.handle);
}

// When the file has gone since the menu opened, the defaults are written and the choices
// made in the menu are dropped.
void WriteConfig() {
  if (!ConfigExists()) {
    WriteDefaults();
    return;
  }
  WriteConfigLines(readerConfig.textSpeed, &readerConfig.autoAdvance);
}
