// The rules of full names that hold on every machine (folder_names.h); the shape of a root
// and the separator are the machine's (internal/folder_roots.h).
#include "platform/folder_names.h"

#include <algorithm>

#include "platform/dos_files.h"
#include "platform/internal/folder_roots.h"

namespace booktune::platform {

// Takes full names apart and joins them by their text, without looking at the disk for links.
// RootLength tells how much of a name is its root, which is kept whole, while the rest is cut at
// separators. JoinFolderName builds a cleaned name, and DosNameBelow goes the other way, from a
// full name to its part below a folder.
std::string ParentFolder(std::string_view name) {
  const size_t root = RootLength(name);
  const size_t last = name.find_last_of("/\\");
  if (root == 0 && last == std::string_view::npos) return std::string(name);
  // In "/card.inf" the last separator belongs to the root, and cutting there would leave an empty
  // name.
  if (root > 0 && (last == std::string_view::npos || last < root)) return SpelledRoot(name.substr(0, root));
  return std::string(name.substr(0, last));
}

std::string FolderPart(std::string_view name) {
  std::string folder = SplitPath(name).directory;
  const size_t root = RootLength(folder);
  // A bare name arrives as ".\" and loses its separator to become ".", while a root such as "/" is
  // no longer than the limit and keeps its own.
  if (folder.size() > std::max<size_t>(root, 1) && IsNameSeparator(folder.back())) folder.pop_back();
  return root > 0 && folder.size() <= root ? SpelledRoot(folder) : folder;
}

std::string JoinFolderName(std::string_view folder, std::string_view typed) {
  const std::string whole = AnchoredName(folder, typed);
  const size_t rootLength = RootLength(whole);
  const bool absolute = rootLength > 0;
  std::vector<std::string_view> parts;
  for (std::string_view part : NameParts(std::string_view(whole).substr(rootLength))) {
    if (part == "..") {
      // Only an ordinary part can be cancelled. In a relative name leading ".." parts pile up
      // instead: "../a/../b" drops "a" and becomes "../b".
      if (!parts.empty() && parts.back() != "..") {
        parts.pop_back();
        continue;
      }
      if (absolute) continue;  // above the root is the root
    }
    parts.push_back(part);
  }
  std::string joined = absolute ? SpelledRoot(std::string_view(whole).substr(0, rootLength)) : "";
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) joined += FolderSeparator();
    joined += parts[i];
  }
  if (joined.empty()) joined = ".";
  return joined;
}

std::string DosNameBelow(std::string_view folder, std::string_view fullName) {
  if (RootLength(fullName) == 0) return "";
  std::string prefix(folder);
  // The closing separator makes the match end at a whole part, so "/zabra/x" is not taken to lie
  // below "/zab".
  if (prefix.empty() || !IsNameSeparator(prefix.back())) prefix += FolderSeparator();
  if (fullName.size() <= prefix.size() || !SameSpelling(prefix, fullName.substr(0, prefix.size()))) return "";
  std::string below(fullName.substr(prefix.size()));
  std::replace(below.begin(), below.end(), '/', '\\');
  return below;
}

}  // namespace booktune::platform
