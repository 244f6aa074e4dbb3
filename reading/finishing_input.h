// The input that finishes a page at the top floor: with the setting click_finishes_page,
// a click, Return, Space or gamepad A pressed while text is drawn shows the rest of the
// text up to the next wait at once; and the end of every wait, which forgets what the
// page's drawing counted.
#pragma once

// First values: no finishing input seen down.
void ResetFinishingInput();

// A wait ends (however it ends): the count of characters begins again, a click that
// finished the page is forgotten and a voice replayed in it stops.
class WaitScope {
 public:
  WaitScope() = default;
  ~WaitScope();
  WaitScope(const WaitScope&) = delete;
  WaitScope& operator=(const WaitScope&) = delete;
};

// At a wait's start: the input that finished the page is released before the wait looks
// at input, so that it does not count as passing the wait.
void ReleaseFinishingInput();

// While text is drawn at a paced speed: with the setting on, a click, Return, Space or
// gamepad A pressed now shows the rest of the text up to the next wait at once.
void OfferFinishingInput();
