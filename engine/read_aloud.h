// Reading aloud (読み上げ): the page's text, the screens' texts and the framed button spoken
// through the kit's speech (kit.h), while the reader setting read_aloud is on. The reading
// loop hands over the page's text (reading/read_aloud.cpp), the menus their questions and
// buttons, the waits stop it when the reader goes on, and auto mode waits for it as for a
// voice. A voice of the game is never spoken over: speech waits while the voice channel
// plays. Owned by engine/read_aloud.cpp; nothing here writes a file but player.txt.
#pragma once

#include <cstdint>
#include <string>

// First values: no notice said yet.
void ResetReadAloud();

// The setting is on and the text may be spoken now (skip speaks nothing).
bool ReadingAloud();

// K or the gamepad's right stick press: the setting on or off, kept in player.txt.
void SwitchReadAloud();

// The settings page changed the setting (or another): speech stops when it is off, and
// the service is reached for when it is on.
void ApplyReadAloud();

// With the setting on, reaches for the speech service (at start, when switched on, at each
// look of the waits); once the service was found missing, says so once a run
// (読み上げを使えません) and otherwise changes nothing.
void NoteSpeechService();

// Text (CP932) of the page, spoken after what was handed over before it.
void SpeakPageText(const std::string& text);
// The text of a screen as it opens (its name, a question): what was being spoken stops
// and this is spoken at once.
void SpeakScreenText(const char* text);
// The text of the button the frame moved to: spoken after the screen's own text, and in
// place of the button read before.
void SpeakFocusLabel(const char* text);
// The reader went on: what is spoken stops, and nothing queued is spoken.
void StopReadingAloud();
// A voice of the game (or a voice heard again) begins on the voice channel: speech holds
// still while it plays.
void HoldReadingAloudForVoice();
// Speech is being spoken or waits to be: auto mode's delay does not run.
bool ReadingAloudPlays();
