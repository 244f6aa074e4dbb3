// The page's text to the speech as it appears (read_aloud.h): the first character drawn
// after a wait hands over the text up to the next one, so that the speech begins with the
// drawing and runs through the stretch the reader reads before going on. Where that
// stretch began is kept, so that reading aloud switched on in its middle or at its wait
// reads it whole.
#include "reading/read_aloud.h"

#include <cstdint>

#include "engine/page_text.h"
#include "engine/read_aloud.h"
#include "engine/reading_state.h"

namespace {

struct PageSpeech {
  int32_t stretchEnd = 0;    // the stretch being shown ends before this cell
  PagePlace stretch{0, 0, 0};  // where it began; pos 0: none on this page
  bool handedOver = false;   // its text went to the speech
};
PageSpeech pageSpeech;

void HandOver() {
  SpeakPageText(SpokenText(pageSpeech.stretch, &pageSpeech.stretchEnd));
  pageSpeech.handedOver = true;
}

}  // namespace

void ResetPageSpeech() { pageSpeech = PageSpeech{}; }

void SpeakFromPen() {
  if (reading.readPos < pageSpeech.stretchEnd) return;
  pageSpeech.stretch = PenPlace();
  pageSpeech.handedOver = false;
  if (ReadingAloud()) {
    HandOver();
  } else {
    SpokenText(pageSpeech.stretch, &pageSpeech.stretchEnd);
  }
}

// Switched off, the speech stops: switched on again, the stretch is read anew.
void SwitchReadAloudAndSpeak() {
  SwitchReadAloud();
  if (!ReadingAloud()) {
    pageSpeech.handedOver = false;
  } else if (pageSpeech.stretch.pos != 0 && !pageSpeech.handedOver) {
    HandOver();
  }
}
