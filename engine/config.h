// The reader settings kept in "config.txt": text speed and the skipping of click waits.
// Start-up reads both; the system menu rereads the speed when it opens and writes both
// when it closes.
#pragma once

#include <cstdint>

// The defaults, before the file is read and whenever it is missing: speed 1, click waits
// kept.
constexpr int32_t kDefaultTextSpeed = 1;
constexpr int32_t kDefaultAutoAdvance = 0;

struct ReaderConfig {
  // Characters drawn between two flips; 30 or more: no pacing.
  int32_t textSpeed = kDefaultTextSpeed;
  int32_t autoAdvance = kDefaultAutoAdvance;  // 1: click waits pass at once
};
extern ReaderConfig readerConfig;
void ResetReaderSettings();

void ReadConfig();
void RereadTextSpeed();
void WriteConfig();
