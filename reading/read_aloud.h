// Reading aloud at the top floor: the reading loop hands the page's text to the speech as
// it appears, one stretch from a character to the next wait at a time, and reading aloud
// switched on reads the stretch on the screen (the speech itself is the base's,
// engine/read_aloud.h).
#pragma once

// First values, and a page begins: no stretch of it begun or handed over yet.
void ResetPageSpeech();

// A character of the page is about to be drawn at readPos: when it begins a stretch (the
// first after a wait), the text from it to the next wait goes to the speech.
void SpeakFromPen();

// K or the gamepad's right stick press switches reading aloud; switched on, the stretch
// being shown (from its first character, however much of it is drawn) is read at once.
void SwitchReadAloudAndSpeak();
