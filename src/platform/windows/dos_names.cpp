// Names on Windows: the file system is blind to letter case itself, so a name that exists
// in any case is found as it is spelled; listings come from FindFirstFileW.
#include <windows.h>

#include <memory>

#include "platform/internal/dos_names.h"
#include "platform/windows/win32.h"

namespace booktune::platform {

namespace {

struct FindClose {
  void operator()(HANDLE handle) const { ::FindClose(handle); }
};
using FindHandle = std::unique_ptr<void, FindClose>;

FindHandle FindFirst(const std::string& pattern, WIN32_FIND_DATAW& data) {
  HANDLE handle = ::FindFirstFileExW(WideName(pattern).c_str(), FindExInfoBasic, &data,
                                     FindExSearchNameMatch, nullptr, 0);
  return FindHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

}  // namespace

std::string JoinPath(const std::string& folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  std::string path = folder;
  if (path.back() != '/' && path.back() != '\\' && path.back() != ':') path += '\\';
  path += name;
  return path;
}

std::string FindCaseBlind(const std::string& folder, std::string_view name) {
  // A wildcard would be taken as a pattern by the lookup; no file is named by one.
  if (name.empty() || name.find_first_of("*?") != std::string_view::npos) return "";
  WIN32_FIND_DATAW data;
  FindHandle found = FindFirst(JoinPath(folder.empty() ? "." : folder, name), data);
  if (!found) return "";
  return NarrowName(data.cFileName);
}

std::string FolderListings::FindCaseBlind(const std::string& folder, std::string_view name) {
  // The file system answers case-blind lookups without a reading of the folder.
  return platform::FindCaseBlind(folder, name);
}

bool ListFolder(const std::string& folder, std::vector<FolderEntry>& entries) {
  WIN32_FIND_DATAW data;
  FindHandle found = FindFirst(JoinPath(folder.empty() ? "." : folder, "*"), data);
  if (!found) return ::GetLastError() == ERROR_FILE_NOT_FOUND;  // an empty drive root
  do {
    std::wstring_view name = data.cFileName;
    if (name == L"." || name == L"..") continue;
    FolderEntry item;
    item.name = NarrowName(name);
    // A reparse point (a link or a junction) is listed as what it leads to.
    if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
      const DWORD target = ::GetFileAttributesW(WideName(JoinPath(folder.empty() ? "." : folder, item.name)).c_str());
      if (target != INVALID_FILE_ATTRIBUTES) {
        item.directory = (target & FILE_ATTRIBUTE_DIRECTORY) != 0;
        item.regular = !item.directory && !(target & FILE_ATTRIBUTE_DEVICE);
      }
    } else {
      item.directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
      item.regular = !item.directory && !(data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE);
    }
    entries.push_back(std::move(item));
  } while (::FindNextFileW(found.get(), &data));
  return true;
}

}  // namespace booktune::platform
