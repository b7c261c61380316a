// Full names on Windows: a drive's root "C:\" (or a share's "\\server\share\"), then the
// parts joined by "\"; drive letters name real drives.
#include <windows.h>

#include "platform/dos_files.h"
#include "platform/folder_names.h"
#include "platform/internal/folder_roots.h"
#include "platform/text_rules.h"

namespace booktune::platform {
namespace {

bool BeginsWithShare(std::string_view name) {
  return name.size() > 2 && IsNameSeparator(name[0]) && IsNameSeparator(name[1]) && !IsNameSeparator(name[2]);
}

}  // namespace

int DriveExists(char letter) {
  const char upper = AsciiUpper(letter);
  if (upper < 'A' || upper > 'Z' || (::GetLogicalDrives() & (1UL << (upper - 'A'))) == 0) return 0;
  const wchar_t root[] = {wchar_t(upper), L':', L'\\', L'\0'};
  // A drive without its disk answers 0 instead of asking for one.
  DWORD previous = 0;
  const bool quiet = ::SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previous) != 0;
  const DWORD attributes = ::GetFileAttributesW(root);
  if (quiet) ::SetThreadErrorMode(previous, nullptr);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? 1 : 0;
}

bool NamesAreUtf8() { return false; }

std::string CurrentFolder() { return JoinFolderName("", CurrentDirectory()); }

char FolderSeparator() { return '\\'; }

size_t RootLength(std::string_view name) {
  if (BeginsWithDrive(name)) return name.size() > 2 && IsNameSeparator(name[2]) ? 3 : 2;
  if (BeginsWithShare(name)) {
    // "\\server\share\": through the separator after the share's name.
    size_t end = name.find_first_of("/\\", 2);
    if (end != std::string_view::npos) end = name.find_first_of("/\\", end + 1);
    return end == std::string_view::npos ? name.size() : end + 1;
  }
  return !name.empty() && IsNameSeparator(name[0]) ? 1 : 0;
}

std::string SpelledRoot(std::string_view root) {
  if (BeginsWithDrive(root)) return std::string(1, AsciiUpper(root[0])) + ":\\";
  std::string spelled(root);
  for (char& c : spelled)
    if (c == '/') c = '\\';
  if (spelled.empty() || spelled.back() != '\\') spelled += '\\';
  return spelled;
}

std::string AnchoredName(std::string_view folder, std::string_view typed) {
  if (BeginsWithDrive(typed) || BeginsWithShare(typed)) return std::string(typed);
  if (!typed.empty() && IsNameSeparator(typed[0])) {
    // The root of the folder's drive, as DOS takes "\name".
    const size_t root = BeginsWithDrive(folder) ? 2 : BeginsWithShare(folder) ? RootLength(folder) : 0;
    return std::string(folder.substr(0, root)) + std::string(typed);
  }
  return std::string(folder) + "\\" + std::string(typed);
}

bool SameSpelling(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i]) && !(IsNameSeparator(a[i]) && IsNameSeparator(b[i]))) return false;
  return true;
}

}  // namespace booktune::platform
