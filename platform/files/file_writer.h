// The kit's one writer of files (file_writer.cpp), as the other parts of the kit and the
// tests see it: the system calls through which it reaches the file system, which a test
// may replace to fail or stop at any one of them, and the names it gives its files.
//
// A file is written under a temporary name of its own beside its place: its final name,
// ".hz", 16 hexadecimal digits and ".tmp", created only as a new regular file. Files put
// in place together (CloseWriteFiles) first name their renames in a commit record, the
// group's name and ".commit", so that a crash at any point can be finished or undone.
#pragma once

#include <sys/types.h>

#include <string>

namespace kit {

struct FileCalls {
  int (*openAt)(int folder, const char* name, int flags, mode_t mode);
  ssize_t (*write)(int fd, const void* bytes, size_t size);
  int (*fsync)(int fd);  // of a file or of a folder
  int (*renameAt)(int folder, const char* from, const char* to);
  int (*unlinkAt)(int folder, const char* name);
};

// The system's own calls.
extern const FileCalls kSystemFileCalls;
// The calls the writer makes from now on; null puts the system's back.
void SetFileCalls(const FileCalls* calls);

// Whether name is one the writer gives its temporary files, and of which final name.
bool IsTemporaryName(const std::string& name, std::string* finalName);
constexpr const char* kCommitRecordEnd = ".commit";

// Appends raw bytes to a file made by CreateWriteFile; size, or -1 on a bad handle.
int WriteFileBytes(int handle, const void* bytes, int size);
// Drops every file being written (EndKit): their temporary files are removed and the
// old files stay.
void DropAllWriting();

}  // namespace kit
