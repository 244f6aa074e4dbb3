// Names in the game folder found whatever their case (folder_names.h). The whole path is
// tried first as it is, so a game whose names match costs one stat, as before. Otherwise
// it is walked one name at a time through the listings of its folders, each read once and
// kept while the folder is unchanged (its inode and modification time), so that a data
// folder of thousands of files is listed once and each lookup after that is a few hash
// look-ups. Case is ignored as Windows ignores it in the names of that time: for the
// letters A-Z, and not for a byte that is the second of a two-byte CP932 character.
#include "platform/files/folder_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/cp932_bytes.h"

namespace kit {
namespace {

// One folder's names, and for each name folded to lower case the smallest name of that
// fold (byte by byte) and how many names share it.
struct Listing {
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified{};
  std::unordered_set<std::string> names;
  struct Fold {
    std::string smallest;
    int count = 0;
  };
  std::unordered_map<std::string, Fold> folds;
};

struct Listings {
  std::unordered_map<std::string, Listing> byFolder;
  std::set<std::string> told;  // the ties already said on stderr
};
Listings listings;

std::string Folded(std::string_view name) {
  std::string folded(name);
  for (size_t i = 0; i < folded.size(); ++i) {
    auto byte = static_cast<uint8_t>(folded[i]);
    if (IsCp932LeadByte(byte)) {
      ++i;
    } else if (byte >= 'A' && byte <= 'Z') {
      folded[i] = static_cast<char>(byte - 'A' + 'a');
    }
  }
  return folded;
}

bool Unchanged(const Listing& listing, const struct stat& info) {
  return listing.device == info.st_dev && listing.inode == info.st_ino &&
         listing.modified.tv_sec == info.st_mtim.tv_sec &&
         listing.modified.tv_nsec == info.st_mtim.tv_nsec;
}

void ReadListing(const std::string& folder, const struct stat& info, Listing* listing) {
  *listing = Listing{info.st_dev, info.st_ino, info.st_mtim, {}, {}};
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    Listing::Fold& fold = listing->folds[Folded(name)];
    if (fold.count++ == 0 || name < fold.smallest) fold.smallest = name;
    listing->names.insert(std::move(name));
  }
  closedir(dir);
}

// The folder's listing, read again when the folder changed; null when it is no folder.
const Listing* ListingOf(const std::string& folder) {
  struct stat info{};
  if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return nullptr;
  auto [it, added] = listings.byFolder.try_emplace(folder);
  if (added || !Unchanged(it->second, info)) ReadListing(folder, info, &it->second);
  return &it->second;
}

std::string Join(const std::string& folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  return folder.back() == '/' ? folder + std::string(name) : folder + "/" + std::string(name);
}

// The name in the folder that stands for part: itself, or the smallest of those that
// differ from it only in case; empty when there is none.
std::string NameInFolder(const std::string& folder, std::string_view part) {
  const Listing* listing = ListingOf(folder.empty() ? "." : folder);
  if (!listing) return "";
  std::string name(part);
  if (listing->names.count(name)) return name;
  auto it = listing->folds.find(Folded(part));
  if (it == listing->folds.end()) return "";
  const Listing::Fold& fold = it->second;
  if (fold.count > 1 && listings.told.insert(Join(folder, it->first)).second) {
    std::fprintf(stderr, "horozukimi: %s: %d names differ only in case; %s is read\n",
                 Join(folder, part).c_str(), fold.count, Join(folder, fold.smallest).c_str());
  }
  return fold.smallest;
}

}  // namespace

FoundName FindByCase(const std::string& folder, const std::string& relative) {
  FoundName asGiven{Join(folder, relative), false};
  struct stat info{};
  if (relative.empty() || relative[0] == '/' || lstat(asGiven.path.c_str(), &info) == 0)
    return asGiven;
  FoundName found{folder, false};
  std::string_view rest = relative;
  while (!rest.empty()) {
    size_t slash = rest.find('/');
    std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? "" : rest.substr(slash + 1);
    if (part.empty()) continue;
    if (part == "..") return asGiven;
    std::string name = part == "." ? "." : NameInFolder(found.path, part);
    if (name.empty()) {  // not there: the rest as given, in the folders found so far
      std::string given(part);
      found.path = Join(found.path, rest.empty() ? given : given + "/" + std::string(rest));
      return found;
    }
    found.byCase |= name != part;
    found.path = Join(found.path, name);
  }
  return found;
}

}  // namespace kit
