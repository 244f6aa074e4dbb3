// The page's text to the speech as it appears (read_aloud.h): the first character drawn
// after a wait hands over the text up to the next one, so that the speech begins with the
// drawing and runs through the stretch the reader reads before going on.
#include "reading/read_aloud.h"

#include <cstdint>

#include "engine/page_text.h"
#include "engine/read_aloud.h"
#include "engine/reading_state.h"

namespace {

int32_t handedOverEnd = 0;  // the cells of the page before this one went to the speech

}  // namespace

void ResetPageSpeech() { handedOverEnd = 0; }

void SpeakFromPen() {
  if (!ReadingAloud() || reading.readPos < handedOverEnd) return;
  SpeakPageText(SpokenText(&handedOverEnd));
}
