// Hearing a page's voices again: V or the gamepad's left trigger in the waits replays the
// voice last played on the current page, and in the backlog the voices of the page shown,
// one after another in the order they played. A replay plays on the voice channel at the
// reader's voice level, and stops when the reader goes on (the wait ends) or leaves the
// backlog's page. Owned by engine/voice_replay.cpp.
#pragma once

#include "engine/page_scenes.h"

// Whether V or the left trigger was pressed since last asked (the press is taken).
bool VoiceReplayAsked();
// Replays the voices of page from its first (or only its last), replacing any replay.
void StartVoiceReplay(const PageScene& page, bool lastOnly);
// The next voice of the replay once the one before has ended; called every pass.
void ContinueVoiceReplay();
// Stops a replay that is still playing; nothing when there is none.
void StopVoiceReplay();
// The script loaded a voice of its own in the replay's place: the replay is over.
void EndVoiceReplay();

// First values: no replay.
void ResetVoiceReplay();
