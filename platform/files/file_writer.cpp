// The kit's one writer of files: config.txt, the saved games, display.txt and the tool's
// outputs all go through it, under one set of rules.
//
// - A file is built in memory. Its temporary file is created at once beside its place,
//   under a name of its own (file_writer.h), only as a new regular file: never through an
//   existing entry, never through a link, never waiting on a FIFO. It stays locked while
//   it is being written, so that another player's recovery in the same folder leaves it
//   alone.
// - Closing writes the bytes, flushes them to disk, renames the file into place and
//   flushes the folder. A link, FIFO or file at the final name is replaced, never written
//   through.
// - Files put in place together (a saved game's three files) are flushed together with a
//   commit record naming their renames; then the record is renamed into place and the
//   folder flushed, which is the moment the new files count; then the renames are done,
//   the folder flushed again and the record removed.
//   RecoverWriteFiles, at start and before the saved games are listed, finishes the
//   renames of any record it finds and removes the temporary files that no record names,
//   so after a crash at any point the next start sees all the old files or all the new.
#include "platform/files/file_writer.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/folder_paths.h"
#include "platform/kit.h"
#include "platform/playback/trace.h"
#include "platform/work.h"

namespace kit {

const FileCalls kSystemFileCalls = {
    [](int folder, const char* name, int flags, mode_t mode) {
      return openat(folder, name, flags, mode);
    },
    [](int fd, const void* bytes, size_t size) { return ::write(fd, bytes, size); },
    [](int fd) { return ::fsync(fd); },
    [](int folder, const char* from, const char* to) {
      return renameat(folder, from, folder, to);
    },
    [](int folder, const char* name) { return unlinkat(folder, name, 0); },
};

namespace {

const FileCalls* calls = &kSystemFileCalls;

constexpr char kTemporaryMark[] = ".hz";
constexpr char kTemporaryEnd[] = ".tmp";
constexpr size_t kTemporaryDigits = 16;
constexpr size_t kLargestRecord = 64 * 1024;
// How long a commit or a recovery waits for another player's commit in the same folder.
constexpr int kFolderLockWaitMs = 2000;

// ---- Names ------------------------------------------------------------------------------

// A path cut into its folder and the name in it; false when the name is none a file can
// have here.
bool SplitPath(const std::string& path, std::string* folder, std::string* name) {
  size_t slash = path.rfind('/');
  *folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  *name = slash == std::string::npos ? path : path.substr(slash + 1);
  return !name->empty() && *name != "." && *name != ".." &&
         name->find_first_of("\t\n") == std::string::npos;
}

uint64_t RandomBits() {
  uint64_t bits = 0;
  if (getrandom(&bits, sizeof bits, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof bits)) {
    return bits;
  }
  static uint64_t counter = 0;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return (static_cast<uint64_t>(getpid()) << 40) ^ static_cast<uint64_t>(now.tv_nsec) << 8 ^
         static_cast<uint64_t>(now.tv_sec) * 0x9E3779B97F4A7C15ull ^ ++counter;
}

std::string TemporaryName(const std::string& name) {
  char digits[kTemporaryDigits + 1];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(RandomBits()));
  return name + kTemporaryMark + digits + kTemporaryEnd;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// ---- Folders ----------------------------------------------------------------------------

int OpenFolder(const std::string& path) {
  return calls->openAt(AT_FDCWD, path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
}

bool SameFolder(int a, int b) {
  struct stat sa{}, sb{};
  return fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// Makes the folder's entries durable. A file system that cannot flush folders says
// EINVAL; there the renames are as durable as it makes them.
bool SyncFolder(int folder) { return calls->fsync(folder) == 0 || errno == EINVAL; }

// One commit or recovery at a time per folder, among all players writing there. A folder
// that cannot be locked at all (some network file systems) is worked on unlocked; the
// writable folder that this run holds (HoldWritableFolder) is no other player's.
class FolderLock {
 public:
  explicit FolderLock(int folder) : folder_(folder) {
    int held = HeldWritableFolder();
    if (held >= 0 && SameFolder(folder, held)) {
      held_ = true;
      return;
    }
    for (int waited = 0; waited < kFolderLockWaitMs; ++waited) {
      if (flock(folder_, LOCK_EX | LOCK_NB) == 0) {
        held_ = locked_ = true;
        return;
      }
      if (errno != EWOULDBLOCK && errno != EINTR) {
        held_ = true;
        return;
      }
      timespec pause{0, 1000000};
      nanosleep(&pause, nullptr);
    }
    errno = EWOULDBLOCK;
  }
  ~FolderLock() {
    if (locked_) flock(folder_, LOCK_UN);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool held() const { return held_; }

 private:
  int folder_;
  bool held_ = false;
  bool locked_ = false;
};

bool IsEntryOfType(int folder, const std::string& name, mode_t type) {
  struct stat info{};
  return fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
         (info.st_mode & S_IFMT) == type;
}

std::vector<std::string> ListFolder(int folder) {
  std::vector<std::string> names;
  int listing = dup(folder);
  DIR* dir = listing >= 0 ? fdopendir(listing) : nullptr;
  if (!dir) {
    if (listing >= 0) close(listing);
    return names;
  }
  rewinddir(dir);
  while (dirent* entry = readdir(dir)) names.emplace_back(entry->d_name);
  closedir(dir);
  return names;
}

// Opens a plain file of the folder for reading, never through a link and never waiting
// on a FIFO: -1 unless name is a regular file, and still the same one once opened.
int OpenPlainFile(int folder, const std::string& name, struct stat* info) {
  struct stat before{};
  if (fstatat(folder, name.c_str(), &before, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISREG(before.st_mode)) {
    return -1;
  }
  int fd = openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  if (fstat(fd, info) != 0 || !S_ISREG(info->st_mode) || info->st_ino != before.st_ino ||
      info->st_dev != before.st_dev) {
    close(fd);
    return -1;
  }
  return fd;
}

// ---- Temporary files --------------------------------------------------------------------

// Creates a new regular file under a fresh temporary name for name; its fd, locked, or
// -1. An entry already at the name, whatever it is, is left alone and another name taken.
// Another player's recovery may open a file in the moment between its creation and its
// lock and remove it: a file that cannot be locked, or is no longer in the folder once
// locked, is given up for a new name. Once locked it is never taken by a recovery.
int CreateTemporary(int folder, const std::string& name, std::string* temporary) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::string candidate = TemporaryName(name);
    int fd = calls->openAt(folder, candidate.c_str(),
                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC |
                               O_NOCTTY,
                           0644);
    if (fd < 0 && errno != EEXIST) return -1;
    if (fd < 0) continue;
    // A file system without locks is written unlocked, as the folder lock is.
    bool taken = flock(fd, LOCK_EX | LOCK_NB) != 0 && (errno == EWOULDBLOCK || errno == EINTR);
    struct stat info{};
    if (!taken && fstat(fd, &info) == 0 && info.st_nlink > 0) {
      *temporary = candidate;
      return fd;
    }
    close(fd);
  }
  errno = EEXIST;
  return -1;
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = calls->write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

bool WriteDurably(int fd, const std::string& bytes) {
  return WriteAll(fd, bytes) && calls->fsync(fd) == 0;
}

// A leftover temporary file is removed only when it is a plain file that no player holds.
bool RemoveLeftover(int folder, const std::string& name) {
  struct stat info{};
  int fd = OpenPlainFile(folder, name, &info);
  if (fd < 0) return false;
  bool removed = flock(fd, LOCK_EX | LOCK_NB) == 0 && calls->unlinkAt(folder, name.c_str()) == 0;
  close(fd);
  return removed;
}

// ---- Files being written ----------------------------------------------------------------

struct WritingFile {
  std::string path;       // as the caller named it (and the trace names it)
  std::string name;       // the final name in its folder
  std::string temporary;  // empty once renamed, or when it must stay for a recovery
  int folder = -1;
  int fd = -1;            // the temporary file, created at once to prove the folder writable
  std::string bytes;      // everything written so far
};

// Write handles count up from 1; 0 is never a handle.
std::map<int, WritingFile> writingFiles;
int nextWriteHandle = 1;

// The system's reason for the last write that failed, for WriteFileError.
std::string writeError;

bool Failed() {
  writeError = std::strerror(errno != 0 ? errno : EIO);
  return false;
}

WritingFile* FindWriting(int handle) {
  auto it = writingFiles.find(handle);
  return it == writingFiles.end() ? nullptr : &it->second;
}

// Closes the file; its temporary file, when still there, is removed.
void Drop(WritingFile& file) {
  if (file.fd >= 0) close(file.fd);
  if (!file.temporary.empty()) calls->unlinkAt(file.folder, file.temporary.c_str());
  if (file.folder >= 0) close(file.folder);
  file.fd = file.folder = -1;
  file.temporary.clear();
}

bool Rename(WritingFile& file) {
  if (calls->renameAt(file.folder, file.temporary.c_str(), file.name.c_str()) != 0) return false;
  file.temporary.clear();
  return true;
}

// Renaming over a folder would fail halfway through a commit; it is found before.
bool PlaceIsFree(const WritingFile& file) {
  if (!IsEntryOfType(file.folder, file.name, S_IFDIR)) return true;
  errno = EISDIR;
  return false;
}

// ---- Commits of several files -----------------------------------------------------------

std::string RecordText(const std::vector<WritingFile>& files) {
  std::string text;
  for (const WritingFile& file : files) text += file.temporary + "\t" + file.name + "\n";
  return text;
}

// The renames a record names, each from a temporary name to its own final name; false
// when the text is no record of ours.
using Renames = std::vector<std::pair<std::string, std::string>>;

bool ParseRecord(const std::string& text, Renames* renames) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    size_t tab = text.find('\t', start);
    if (end == std::string::npos || tab == std::string::npos || tab > end) return false;
    std::string temporary = text.substr(start, tab - start);
    std::string name = text.substr(tab + 1, end - tab - 1);
    std::string named;
    if (!IsTemporaryName(temporary, &named) || named != name) return false;
    renames->emplace_back(temporary, name);
    start = end + 1;
  }
  return !renames->empty();
}

// The renames of a made commit. One that fails leaves the record and the files not yet
// renamed for the next recovery.
bool RenameAll(std::vector<WritingFile>& files) {
  for (WritingFile& file : files) {
    if (Rename(file)) continue;
    int error = errno;
    for (WritingFile& left : files) left.temporary.clear();
    errno = error;
    return false;
  }
  return true;
}

// The commit record, written beside the files under a temporary name of its own.
bool StartRecord(int folder, const std::string& name, const std::vector<WritingFile>& files,
                 WritingFile* record) {
  record->name = name;
  record->bytes = RecordText(files);
  record->folder = dup(folder);
  record->fd = record->folder >= 0 ? CreateTemporary(folder, name, &record->temporary) : -1;
  return record->fd >= 0;
}

// Every file is written, and its writing to disk started, before any is flushed, so that
// the file system can make them durable in one go rather than one after another.
bool WriteAllDurably(const std::vector<WritingFile*>& files) {
  for (WritingFile* file : files) {
    if (!WriteAll(file->fd, file->bytes)) return false;
  }
  for (WritingFile* file : files) sync_file_range(file->fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  for (WritingFile* file : files) {
    if (calls->fsync(file->fd) != 0) return false;
  }
  return true;
}

// The record renamed into place and the folder flushed: from here on the commit is made.
// On failure no record is left.
bool PlaceRecord(WritingFile& record) {
  if (!Rename(record)) return false;
  if (SyncFolder(record.folder)) return true;
  int error = errno;
  calls->unlinkAt(record.folder, record.name.c_str());
  errno = error;
  return false;
}

// The files and their record made durable, the record placed, the files renamed, the
// folder flushed and the record removed.
bool CommitWithRecord(std::vector<WritingFile>& files, const std::string& name,
                      WritingFile* record) {
  int folder = files.front().folder;
  if (!StartRecord(folder, name, files, record)) return false;
  std::vector<WritingFile*> all = {record};
  for (WritingFile& file : files) {
    if (!PlaceIsFree(file)) return false;
    all.push_back(&file);
  }
  if (!WriteAllDurably(all)) return false;
  FolderLock lock(folder);
  if (!lock.held() || !PlaceRecord(*record) || !RenameAll(files)) return false;
  bool durable = SyncFolder(folder);
  if (durable) calls->unlinkAt(folder, name.c_str());
  return durable;
}

bool CommitGroup(std::vector<WritingFile>& files, const std::string& group) {
  std::string recordFolder, recordName;
  if (!SplitPath(group + kCommitRecordEnd, &recordFolder, &recordName)) {
    errno = EINVAL;
    return false;
  }
  int folder = files.front().folder;
  int named = OpenFolder(recordFolder);
  bool together = named >= 0 && SameFolder(folder, named);
  if (named >= 0) close(named);
  for (const WritingFile& file : files) together = together && SameFolder(folder, file.folder);
  if (!together) {
    errno = EXDEV;
    return false;
  }
  WritingFile record;
  bool committed = CommitWithRecord(files, recordName, &record);
  int error = errno;
  Drop(record);
  errno = error;
  return committed;
}

// Takes the files of the handles out of the table; false when a handle is no file being
// written (the others are taken all the same).
bool TakeWriting(const int* handles, int count, std::vector<WritingFile>* files) {
  bool all = handles != nullptr && count > 0;
  for (int i = 0; all && i < count; ++i) {
    auto it = writingFiles.find(handles[i]);
    if (it == writingFiles.end()) {
      all = false;
      continue;
    }
    files->push_back(std::move(it->second));
    writingFiles.erase(it);
  }
  return all;
}

void TraceWritten(const std::vector<WritingFile>& files) {
  if (!Tracing()) return;
  for (const WritingFile& file : files) TraceLine("file-write " + TracePath(file.path));
}

// ---- Recovery ---------------------------------------------------------------------------

bool ReadPlainFile(int folder, const std::string& name, size_t most, std::string* text) {
  struct stat info{};
  int fd = OpenPlainFile(folder, name, &info);
  if (fd < 0) return false;
  bool fits = static_cast<size_t>(info.st_size) <= most;
  if (fits) {
    text->resize(static_cast<size_t>(info.st_size));
    ssize_t got = pread(fd, text->data(), text->size(), 0);
    fits = got == static_cast<ssize_t>(text->size());
  }
  close(fd);
  return fits;
}

// Takes the lock of each temporary file a record names that is still a plain file, as
// RemoveLeftover does: a file another player holds is no crash's leftover. The fds stay
// open, and so locked, until the renames are done; false when any is held elsewhere.
bool LockRecordFiles(int folder, const Renames& renames, std::vector<int>* fds) {
  for (const auto& rename : renames) {
    struct stat info{};
    int fd = OpenPlainFile(folder, rename.first, &info);
    if (fd < 0) continue;  // renamed before the crash
    fds->push_back(fd);
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 && (errno == EWOULDBLOCK || errno == EINTR)) {
      return false;
    }
  }
  return true;
}

// Whether every rename of a record goes to a file of its group, each at most once.
bool OnlyFilesOf(const WriteGroup& group, const Renames& renames) {
  std::set<std::string> seen;
  for (const auto& rename : renames) {
    bool ofGroup = false;
    for (int i = 0; i < group.fileCount; ++i) ofGroup = ofGroup || rename.second == group.files[i];
    if (!ofGroup || !seen.insert(rename.second).second) return false;
  }
  return true;
}

// Finishes the renames of a group's record found in the folder, then removes it. The
// temporary files of a record that cannot be finished are kept for the next try. A file
// that only looks like a record, or names any file that is not the group's own, is left
// alone and nothing it names is touched.
bool FinishRecord(int folder, const WriteGroup& group, std::set<std::string>* kept) {
  std::string record = std::string(group.name) + kCommitRecordEnd;
  std::string text;
  Renames renames;
  if (!ReadPlainFile(folder, record, kLargestRecord, &text) || !ParseRecord(text, &renames) ||
      !OnlyFilesOf(group, renames)) {
    return true;
  }
  std::vector<int> fds;
  bool finished = LockRecordFiles(folder, renames, &fds);
  for (size_t i = 0; finished && i < renames.size(); ++i) {
    const auto& [temporary, name] = renames[i];
    if (!IsEntryOfType(folder, temporary, S_IFREG)) continue;
    finished = calls->renameAt(folder, temporary.c_str(), name.c_str()) == 0;
  }
  finished = finished && SyncFolder(folder) && calls->unlinkAt(folder, record.c_str()) == 0;
  for (int fd : fds) close(fd);
  if (!finished) {
    for (const auto& rename : renames) kept->insert(rename.first);
  }
  return finished;
}

// A group's record and file names must be bare names of the folder.
bool BareName(const char* name) {
  std::string folder, bare;
  return name != nullptr && SplitPath(name, &folder, &bare) && folder == ".";
}

bool BareNames(const WriteGroup& group) {
  if (!BareName(group.name) || group.fileCount < 0 || group.fileCount > kMostGroupFiles) {
    return false;
  }
  for (int i = 0; i < group.fileCount; ++i) {
    if (!BareName(group.files[i])) return false;
  }
  return true;
}

}  // namespace

void SetFileCalls(const FileCalls* replacement) {
  calls = replacement ? replacement : &kSystemFileCalls;
}

bool IsTemporaryName(const std::string& name, std::string* finalName) {
  size_t tail = std::strlen(kTemporaryMark) + kTemporaryDigits + std::strlen(kTemporaryEnd);
  if (name.size() <= tail || !EndsWith(name, kTemporaryEnd)) return false;
  size_t mark = name.size() - tail;
  if (name.compare(mark, std::strlen(kTemporaryMark), kTemporaryMark) != 0) return false;
  size_t digits = mark + std::strlen(kTemporaryMark);
  for (size_t i = digits; i < digits + kTemporaryDigits; ++i) {
    if (!std::isxdigit(static_cast<unsigned char>(name[i])) || std::isupper(name[i])) return false;
  }
  *finalName = name.substr(0, mark);
  return true;
}

int WriteFileBytes(int handle, const void* bytes, int size) {
  NoteWork();
  WritingFile* file = FindWriting(handle);
  if (!file || size < 0 || (size > 0 && !bytes)) return -1;
  file->bytes.append(static_cast<const char*>(bytes), static_cast<size_t>(size));
  return size;
}

void DropAllWriting() {
  for (auto& entry : writingFiles) Drop(entry.second);
  writingFiles.clear();
}

}  // namespace kit

using kit::FindWriting;

// The temporary file is created at once beside the target, so a folder that cannot be
// written is reported here and not only at the close. The target lies where the kit
// writes the path (folder_paths.h); the writable folder is made when it is missing.
int CreateWriteFile(const char* path) {
  kit::NoteWork();
  kit::WritingFile file;
  std::string place, folderPath;
  errno = EINVAL;
  if (path) place = kit::PathForWriting(path);
  if (place.empty() || !kit::SplitPath(place, &folderPath, &file.name)) {
    kit::Failed();
    return -1;
  }
  file.path = path;
  file.folder = kit::OpenFolder(folderPath);
  if (file.folder >= 0) file.fd = kit::CreateTemporary(file.folder, file.name, &file.temporary);
  if (file.fd < 0) {
    kit::Failed();
    kit::Drop(file);
    return -1;
  }
  int handle = kit::nextWriteHandle++;
  kit::writingFiles[handle] = std::move(file);
  return handle;
}

int WriteFileText(int handle, const char* format, ...) {
  kit::NoteWork();
  kit::WritingFile* file = FindWriting(handle);
  if (!file || !format) return -1;
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (length > 0) {
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, again);
    text.resize(static_cast<size_t>(length));
    file->bytes += text;
  }
  va_end(again);
  return length;
}

int CloseWriteFile(int handle) {
  kit::NoteWork();
  std::vector<kit::WritingFile> files;
  if (!kit::TakeWriting(&handle, 1, &files)) return -1;
  kit::WritingFile& file = files.front();
  errno = 0;
  bool ok = kit::WriteDurably(file.fd, file.bytes) && kit::Rename(file) &&
            kit::SyncFolder(file.folder);
  if (!ok) kit::Failed();
  kit::Drop(file);
  if (ok) kit::TraceWritten(files);
  return ok ? 0 : -1;
}

int CloseWriteFiles(const int* handles, int count, const char* group) {
  kit::NoteWork();
  std::vector<kit::WritingFile> files;
  errno = EINVAL;
  bool ok = kit::TakeWriting(handles, count, &files) && group != nullptr &&
            kit::CommitGroup(files, kit::PathInFolders(group));
  if (!ok) kit::Failed();
  for (kit::WritingFile& file : files) kit::Drop(file);
  if (ok) kit::TraceWritten(files);
  return ok ? 0 : -1;
}

int DiscardWriteFile(int handle) {
  kit::NoteWork();
  auto it = kit::writingFiles.find(handle);
  if (it == kit::writingFiles.end()) return -1;
  kit::Drop(it->second);
  kit::writingFiles.erase(it);
  return 0;
}

const char* WriteFileError() { return kit::writeError.c_str(); }

int RecoverWriteFiles(const char* folderPath, const WriteGroup* groups, int count) {
  kit::NoteWork();
  if (SavingState() != kSavingOn) return 0;
  int folder = kit::OpenFolder(kit::PathInFolders(folderPath ? folderPath : "."));
  if (folder < 0) return -1;
  bool finished = false;
  {
    kit::FolderLock lock(folder);
    if (lock.held()) {
      std::set<std::string> kept;
      finished = true;
      for (int i = 0; i < count && groups; ++i) {
        if (!kit::BareNames(groups[i])) continue;
        finished = kit::FinishRecord(folder, groups[i], &kept) && finished;
      }
      bool removed = false;
      for (const std::string& name : kit::ListFolder(folder)) {
        std::string named;
        if (kit::IsTemporaryName(name, &named) && kept.count(name) == 0) {
          removed = kit::RemoveLeftover(folder, name) || removed;
        }
      }
      if (removed) kit::SyncFolder(folder);
    }
  }
  close(folder);
  return finished ? 0 : -1;
}
