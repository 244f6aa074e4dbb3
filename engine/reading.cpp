// The main reading loop: walks the script cell by cell, lays the text out in vertical
// columns and pages, runs commands and ruby, waits where the script says, and acts on the
// requests the menus and commands leave (a saved game to restore, a restart).
#include "engine/reading.h"

#include "engine/startup.h"
#include "platform/kit.h"

int32_t readPos = 1;
int32_t penX = 740;
int32_t penY = 30;
int32_t pendingLoadSlot = 0;
int32_t restartPage = 0;
int32_t pageStartHistory[kPageStartHistorySize];

void ClearPageHistory() {
  for (int32_t i = 1; i < kPageStartHistorySize; ++i) pageStartHistory[i] = 0;
}

// Until the text is laid out, the loop only keeps the window alive and ends the program
// on the close button or when the window is gone.
void RunReadingLoop() {
  for (;;) {
    if (CloseRequested(0) == 1) EndProgram();
    if (PumpMessages() == -1) EndProgram();
    FlipScreen();
  }
}
