// The read marks: which pages of which script the reader has finished (passed their page
// wait), across runs. Skip passes only these unless told otherwise. A page is known by its
// script's file name and its number in the script's page record (0 for the page whose
// start is entry 2 of pageStartHistory). Kept in "read_marks.txt" beside config.txt,
// written through the kit's writer, so a crash while it is written leaves the old file.
// Owned by engine/read_marks.cpp; the reading loop marks, the reading modes ask.
#pragma once

#include <cstdint>

extern const char* const kReadMarksFile;

// Bounds, whatever the scripts hold: pages past the page record's reach are never marked,
// and when the marks of all scripts together would pass kReadMarksBudget pages (or
// kMostMarkedScripts scripts), those of the scripts read longest ago are dropped.
constexpr int32_t kMostMarkedPages = 30000;
constexpr int32_t kReadMarksBudget = 1000000;
constexpr int32_t kMostMarkedScripts = 4096;

// First values: nothing marked, nothing changed.
void ResetReadMarks();

// Reads the file when it exists; lines that are not good marks are ignored.
void ReadReadMarks();
// Writes the file when a mark was added since it was last read or written; false when the
// writer failed (the marks stay to be written again).
bool WriteReadMarks();
// A mark was added since the file was last read or written.
bool ReadMarksChanged();
// WriteReadMarks at the first change of a run and then at most every kReadMarksEveryMs
// of the clock; the end of the program writes the rest (EndProgram).
constexpr int32_t kReadMarksEveryMs = 10000;
void WriteReadMarksWhenDue();

// script is a script's path as the engine names it ("data/000_0002.txt", with or without
// a leading "./"); page counts from 0.
bool IsPageRead(const char* script, int32_t page);
void MarkPageRead(const char* script, int32_t page);
