// The headless runner's few file-system needs: its working folder, absolute paths for
// its options, reading the input timeline, proving the trace file writable and adding
// the copies of the clipboard to their file. Kept under
// platform/ with the rest of the file-system calls.
#pragma once

#include <string>

std::string CurrentFolder();
bool ChangeFolder(const std::string& path);
std::string AbsolutePath(const std::string& path);  // against the current folder
bool ReadTextFile(const std::string& path, std::string* text);  // "-": standard input
bool CanCreateFile(const std::string& path);        // creates (truncates) it to find out
// Adds text at the end of the file, creating it when missing; false when it cannot.
bool AppendToFile(const std::string& path, const std::string& text);
