#include "platform/folder_names.h"

#include <algorithm>

#include "platform/dos_files.h"

namespace booktune::platform {

int DriveExists(char) { return 0; }

std::string CurrentFolder() {
  std::string folder = CurrentDirectory();
  std::replace(folder.begin(), folder.end(), '\\', '/');
  return folder;
}

std::string ParentFolder(std::string_view name) {
  const size_t last = name.find_last_of("/\\");
  if (last == std::string_view::npos) return std::string(name);
  if (last == 0) return "/";
  return std::string(name.substr(0, last));
}

std::string FolderPart(std::string_view name) {
  std::string folder = SplitPath(name).directory;
  if (folder.size() > 1 && IsNameSeparator(folder.back())) folder.pop_back();
  return folder;
}

std::string JoinFolderName(std::string_view folder, std::string_view typed) {
  const std::string whole = !typed.empty() && IsNameSeparator(typed[0])
                                ? std::string(typed)
                                : std::string(folder) + "/" + std::string(typed);
  const bool absolute = !whole.empty() && IsNameSeparator(whole[0]);
  std::vector<std::string_view> parts;
  for (std::string_view part : NameParts(whole)) {
    if (part == "..") {
      if (!parts.empty() && parts.back() != "..") {
        parts.pop_back();
        continue;
      }
      if (absolute) continue;  // above the root is the root
    }
    parts.push_back(part);
  }
  std::string joined = absolute ? "/" : "";
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) joined += '/';
    joined += parts[i];
  }
  if (joined.empty()) joined = ".";
  return joined;
}

std::string DosNameBelow(std::string_view folder, std::string_view fullName) {
  if (fullName.empty() || !IsNameSeparator(fullName[0])) return "";
  const std::string prefix =
      !folder.empty() && IsNameSeparator(folder.back()) ? std::string(folder) : std::string(folder) + "/";
  if (fullName.size() <= prefix.size() || fullName.compare(0, prefix.size(), prefix) != 0) return "";
  std::string below(fullName.substr(prefix.size()));
  std::replace(below.begin(), below.end(), '/', '\\');
  return below;
}

}  // namespace booktune::platform
