/*
 * Finds names without regard to letter case and lists folders. Both lookups try the exact spelling
 * first and read the folder only when that fails. Among several spellings the smallest in byte
 * order wins, so the answer does not hang on the order readdir gives. An empty folder string means
 * the current folder throughout.
 */
#include "platform/internal/dos_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "platform/text_rules.h"

namespace booktune::platform {

std::string JoinPath(const std::string& folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  std::string path = folder;
  if (path.back() != '/') path += '/';
  path += name;
  return path;
}

namespace {

bool ExistsExactly(const std::string& folder, std::string_view name) {
  struct stat info;
  // lstat does not follow links, so a link that leads nowhere still counts as present.
  return ::lstat(JoinPath(folder, name).c_str(), &info) == 0;
}

}  // namespace

std::string FindCaseBlind(const std::string& folder, std::string_view name) {
  if (ExistsExactly(folder, name)) return std::string(name);
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.empty() ? "." : folder.c_str()),
                                          ::closedir);
  if (!dir) return "";
  std::string found;
  while (const dirent* entry = ::readdir(dir.get())) {
    std::string_view candidate = entry->d_name;
    if (!EqualsCaseBlind(candidate, name)) continue;
    // With README and Readme both present, a search for "readme" gives README, as 'E' sorts before
    // 'e'.
    if (found.empty() || candidate < found) found = candidate;
  }
  return found;
}

std::string FolderListings::FindCaseBlind(const std::string& folder, std::string_view name) {
  if (ExistsExactly(folder, name)) return std::string(name);
  // A listing is kept once read: a name added later is found only by its exact spelling, and one
  // deleted later can still be returned.
  auto listed = folders_.find(folder);
  if (listed == folders_.end()) {
    std::unordered_map<std::string, std::string> spellings;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.empty() ? "." : folder.c_str()),
                                            ::closedir);
    // A folder that cannot be read is tried again by the next lookup.
    if (!dir) return "";
    while (const dirent* entry = ::readdir(dir.get())) {
      std::string candidate = entry->d_name;
      auto [spelling, added] = spellings.emplace(AsciiLower(candidate), candidate);
      // emplace leaves an existing entry alone, so a second spelling must replace it here if
      // smaller.
      if (!added && candidate < spelling->second) spelling->second = candidate;
    }
    listed = folders_.emplace(folder, std::move(spellings)).first;
  }
  auto found = listed->second.find(AsciiLower(name));
  return found == listed->second.end() ? "" : found->second;
}

bool ListFolder(const std::string& folder, std::vector<FolderEntry>& entries) {
  std::string path = folder.empty() ? "." : folder;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(path.c_str()), ::closedir);
  if (!dir) return false;
  while (const dirent* entry = ::readdir(dir.get())) {
    std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    FolderEntry item;
    item.name = name;
    if (entry->d_type == DT_DIR) {
      item.directory = true;
    } else if (entry->d_type == DT_REG) {
      item.regular = true;
    } else {
      // Symbolic links and file systems without entry types: ask for what the name leads to.
      struct stat info;
      // Where stat fails, as for a dangling link, both flags stay false but the entry is still
      // listed.
      if (::stat(JoinPath(path, name).c_str(), &info) == 0) {
        item.directory = S_ISDIR(info.st_mode);
        item.regular = S_ISREG(info.st_mode);
      }
    }
    entries.push_back(std::move(item));
  }
  return true;
}

}  // namespace booktune::platform
