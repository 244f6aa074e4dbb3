// What each page of the current script began with, for going back to it from the backlog
// and for hearing its voices again: its background, the music, the three scene flags and
// the voices played on it (names only). Kept beside the page record (reading_state.h),
// entry for entry and within the same bound, recorded as a page's first character is
// drawn and cut back with the record. Owned by engine/page_scenes.cpp; the page
// record writes it, the sound commands note voices, the backlog and the waits read it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/filename.h"

constexpr int32_t kMostPageVoices = 4;  // the first ones of a page are kept

struct PageScene {
  bool known = false;        // recorded as the page began, in this run
  FileName background;       // the page's background (pageBackgroundFileName)
  FileName music;            // bgmFileName as the page began
  int32_t frameVisible = 0, dimScene = 0, textBackVisible = 0;
  FileName voices[kMostPageVoices];  // in the order they played
  int32_t voiceCount = 0;
  FileName lastVoice;                // the one played last, kept or not
};

// Entry entry of the page record began now: the scene as it is, and the voices played
// since the page before was left.
void RecordPageScene(int32_t entry);
// The record starts afresh (a new script, a restore); nothing is known.
void ClearPageScenes();
// Entry's scene, or nullptr when it is not known.
const PageScene* FindPageScene(int32_t entry);
// The entries below entry, to be put back once the page record has been rebuilt up to
// there (going back to a page is a restore, which records the earlier pages anew).
std::vector<PageScene> PageScenesBefore(int32_t entry);
void PutBackPageScenes(std::vector<PageScene> kept);

// A voice (or effect) was loaded on the voice channel by the script: it belongs to the page
// being read, or, after a page was left and before the next begins, to the next one.
void NotePageVoice(const char* path);
// The reader passed the page's wait: voices from now on belong to the next page.
void NotePageLeft();
// The voices of the page being read (those noted since it was left, before it began).
const PageScene& CurrentPageVoices();

// The per-page record in bytes, for the figures.
int64_t PageScenesBytes();
