/*
 * Answers folder-name questions by POSIX rules: a single root, no drives, "/" between names, and
 * spellings compared byte for byte.
 */
#include <algorithm>

#include "platform/dos_files.h"
#include "platform/folder_names.h"
#include "platform/internal/folder_roots.h"

namespace booktune::platform {

int DriveExists(char) { return 0; }

bool NamesAreUtf8() { return true; }

std::string CurrentFolder() {
  std::string folder = CurrentDirectory();
  std::replace(folder.begin(), folder.end(), '\\', '/');
  return folder;
}

char FolderSeparator() { return '/'; }

size_t RootLength(std::string_view name) { return !name.empty() && IsNameSeparator(name[0]) ? 1 : 0; }

std::string SpelledRoot(std::string_view) { return "/"; }

// A typed name that starts with a separator stands alone; otherwise "a" typed in "/music" gives
// "/music/a".
std::string AnchoredName(std::string_view folder, std::string_view typed) {
  if (!typed.empty() && IsNameSeparator(typed[0])) return std::string(typed);
  return std::string(folder) + "/" + std::string(typed);
}

bool SameSpelling(std::string_view a, std::string_view b) { return a == b; }

}  // namespace booktune::platform
