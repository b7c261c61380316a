// What full names look like on this machine, for the shared rules of folder_names.h.
#pragma once

#ifndef BOOKTUNE_INSIDE_PLATFORM
#error "platform/internal/folder_roots.h is internal to the platform library"
#endif

#include <string>
#include <string_view>

namespace booktune::platform {

// The separator this machine spells full names with.
char FolderSeparator();
// How many characters of `name` make its root ("/"; "C:\", "C:", "\\server\share\"); 0 for
// a name that is not a full one.
size_t RootLength(std::string_view name);
// A root as this machine spells it ("/"; "C:\" with the letter in upper case).
std::string SpelledRoot(std::string_view root);
// The name `typed` stands for, seen from `folder`: a full name as it is, any other below
// the folder (on Windows, one that begins with a separator on the folder's drive).
std::string AnchoredName(std::string_view folder, std::string_view typed);
// Whether two names are spelled alike as the file system compares names (on Windows
// case-blind, and "/" is "\").
bool SameSpelling(std::string_view a, std::string_view b);

}  // namespace booktune::platform
