// Leaving the scene for another: the sounds fall silent and the screen fades to black.
// The system menu's return to the title and its load entry, and the restore of a saved
// game, call them.
#pragma once

// Lowers the music and the voice together from 255 to 0 in 52 steps of 10 ms. Neither is
// stopped.
void LowerBothSounds();

// Fades the screen as shown to black over 26 frames, then clears displayScreen and
// textLayer. The black is drawn but not presented: the next present shows it. Leaves
// textLayer as draw target and blend (1, 255).
void FadeToBlack();
