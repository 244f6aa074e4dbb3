// Reading aloud at the top floor: the reading loop hands the page's text to the speech as
// it appears, one stretch from a character to the next wait at a time (the speech itself
// is the base's, engine/read_aloud.h).
#pragma once

// First values, and a page begins: nothing of it handed over yet.
void ResetPageSpeech();

// A character of the page is about to be drawn at readPos: when it begins a stretch not
// handed over yet, the text from it to the next wait goes to the speech.
void SpeakFromPen();
