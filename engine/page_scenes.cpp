// The scenes the pages of the current script began with, and their voices (page_scenes.h).
// One vector indexed by the page record's entries, grown as pages begin, so a short
// script costs a few entries and the longest one no more than the page record's bound.
#include "engine/page_scenes.h"

#include <algorithm>
#include <utility>

#include "engine/reading_state.h"
#include "engine/scene.h"
#include "engine/sound_channels.h"

namespace {

struct PageScenes {
  std::vector<PageScene> entries;  // index: the page record's entry
  PageScene pending;               // voices played after a page was left
  int32_t openEntry = 0;           // the entry voices go to; 0: pending
};
PageScenes pageScenes;

bool InRecord(int32_t entry) { return entry >= 2 && entry < kPageStartHistorySize; }

void AddVoice(PageScene* page, const char* path) {
  page->lastVoice.Set(path);
  if (page->voiceCount >= kMostPageVoices) return;
  page->voices[page->voiceCount++].Set(path);
}

}  // namespace

void RecordPageScene(int32_t entry) {
  PageScene began;
  began.known = true;
  began.background = pageRecord.pageBackgroundFileName;
  began.music = channels.bgmFileName;
  began.frameVisible = scene.frameVisible;
  began.dimScene = scene.dimScene;
  began.textBackVisible = scene.textBackVisible;
  for (int32_t i = 0; i < pageScenes.pending.voiceCount; ++i) {
    AddVoice(&began, pageScenes.pending.voices[i].c_str());
  }
  began.lastVoice = pageScenes.pending.lastVoice;
  pageScenes.pending = PageScene{};
  pageScenes.openEntry = 0;
  if (!InRecord(entry)) return;
  auto& entries = pageScenes.entries;
  if (entries.size() <= size_t(entry)) entries.resize(size_t(entry) + 1);
  entries[size_t(entry)] = began;
  pageScenes.openEntry = entry;
}

void ClearPageScenes() {
  pageScenes.entries.clear();
  pageScenes.pending = PageScene{};
  pageScenes.openEntry = 0;
}

const PageScene* FindPageScene(int32_t entry) {
  if (!InRecord(entry) || size_t(entry) >= pageScenes.entries.size()) return nullptr;
  const PageScene& found = pageScenes.entries[size_t(entry)];
  return found.known ? &found : nullptr;
}

std::vector<PageScene> PageScenesBefore(int32_t entry) {
  const auto& entries = pageScenes.entries;
  size_t end = std::min(entries.size(), size_t(entry > 0 ? entry : 0));
  return std::vector<PageScene>(entries.begin(), entries.begin() + end);
}

void PutBackPageScenes(std::vector<PageScene> kept) {
  pageScenes.entries = std::move(kept);
  pageScenes.pending = PageScene{};
  pageScenes.openEntry = 0;
}

void NotePageVoice(const char* path) {
  int32_t entry = pageScenes.openEntry;
  if (entry > 0 && size_t(entry) < pageScenes.entries.size()) {
    AddVoice(&pageScenes.entries[size_t(entry)], path);
  } else {
    AddVoice(&pageScenes.pending, path);
  }
}

void NotePageLeft() { pageScenes.openEntry = 0; }

const PageScene& CurrentPageVoices() {
  int32_t entry = pageScenes.openEntry;
  if (entry > 0 && size_t(entry) < pageScenes.entries.size()) {
    return pageScenes.entries[size_t(entry)];
  }
  return pageScenes.pending;
}

int64_t PageScenesBytes() {
  return int64_t(sizeof pageScenes) +
         int64_t(pageScenes.entries.capacity() * sizeof(PageScene));
}
