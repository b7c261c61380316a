// DOS names on the POSIX file system: separators, drive letters, letter case.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/dos_files.h"
#include "platform/internal/dos_names.h"
#include "platform/file_error.h"
#include "platform/folder_names.h"

namespace booktune::platform {
namespace {

bool Exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

// Resolves a DOS name with `findCaseBlind(folder, name)` giving the existing spelling of a
// component that does not exist as spelled.
template <typename FindCaseBlindIn>
std::filesystem::path Resolve(std::string_view dosName, FindCaseBlindIn&& findCaseBlind) {
  if (dosName.find('\0') != std::string_view::npos)
    throw FileError(kBadFileName, "the name holds a NUL character", std::string(dosName));

  // A drive letter names the one drive there is: its root.
  std::string_view rest = dosName;
  std::string result;
  if (BeginsWithDrive(rest)) {
    rest.remove_prefix(2);
    result = "/";
  } else if (!rest.empty() && IsNameSeparator(rest[0])) {
    result = "/";
  }

  // Each component keeps its existing spelling; from the first one that does not exist on,
  // the given spelling is kept.
  bool lookingUp = true;
  for (std::string_view component : NameParts(rest)) {
    if (component != ".." && lookingUp) {
      std::string candidate = JoinPath(result, component);
      if (!Exists(candidate)) {
        std::string found = findCaseBlind(result.empty() ? "." : result, component);
        if (found.empty()) {
          lookingUp = false;
        } else {
          result = JoinPath(result, found);
          continue;
        }
      }
      result = std::move(candidate);
      continue;
    }
    result = JoinPath(result, component);
  }
  if (result.empty() && !dosName.empty()) result = ".";
  return result;
}

}  // namespace

std::filesystem::path ResolveDosPath(std::string_view dosName) {
  return Resolve(dosName, [](const std::string& folder, std::string_view name) {
    return FindCaseBlind(folder, name);
  });
}

std::filesystem::path ResolveDosPath(std::string_view dosName, FolderListings& listings) {
  return Resolve(dosName, [&](const std::string& folder, std::string_view name) {
    return listings.FindCaseBlind(folder, name);
  });
}

std::string ResolvedPath(std::string_view dosName) { return ResolveDosPath(dosName).string(); }

std::string ResolvedPath(std::string_view dosName, FolderListings& listings) {
  return ResolveDosPath(dosName, listings).string();
}

std::string SpellingOnDisk(std::string_view dosName) {
  try {
    return ResolveDosPath(dosName).generic_string();
  } catch (const FileError&) {
    std::string name(dosName);
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
  }
}

std::string CurrentDirectory() {
  std::vector<char> buffer(4096);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) ThrowFileErrorFromErrno(".");
    buffer.resize(buffer.size() * 2);
  }
  std::string directory(buffer.data());
  std::replace(directory.begin(), directory.end(), '/', '\\');
  return directory;  // the root stays "\"
}

}  // namespace booktune::platform
