// The handlers of the command kinds, called by RunCommand (commands/command.cpp) once it has
// read the command out of the script and found its file: pictures (pictures.cpp), sounds
// (sounds.cpp), named effects (effects.cpp) and script chaining (chaining.cpp).
#pragma once

#include <cstdint>

#include "commands/command_table.h"

// Pictures: five background transitions and the overlay.
void ShowBackgroundFade(const Command& command);       // "jpg"
void ShowBackgroundStripWipe(const Command& command);  // "jp1"
void ShowBackgroundCut(const Command& command);        // "jp2"
void ShowBackgroundSlowFade(const Command& command);   // "jp3"
void LayOverlay(const Command& command);               // "jpa"
void ShowBackgroundQuickFade(const Command& command);  // "jp4"

// Sounds on the music and voice channels.
void PlayMusicOrVoice(const Command& command);          // "wav", "mp3"
void RiseMusicOrHoldItForVoice(const Command& command); // "wa2"
void RiseMusicOrVoice(const Command& command);          // "mp2"
void PlayVoiceInBackground(const Command& command);     // "wa3", "mp4"
void RiseVoice(const Command& command);                 // "wa4"

// Continues the story in another script file ("txt").
void ChainScript(const Command& command);

// Runs the effect that the command's name selects ("com"); unknown names do nothing.
void RunNamedEffect(const Command& command);
