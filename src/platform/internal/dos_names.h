// Helpers of the file layer for names on the POSIX side: case-blind comparison, the
// existing spelling of a name in a folder, 8.3 fields, and folder listings.
#pragma once

#ifndef BOOKTUNE_INSIDE_PLATFORM
#error "platform/internal/dos_names.h is internal to the platform library"
#endif

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/folder_names.h"

namespace booktune::platform {

// "folder/name"; an empty folder stands for the current directory.
std::string JoinPath(const std::string& folder, std::string_view name);

// The spelling under which `name` exists in `folder`: the exact spelling when it exists,
// else the first case-blind match in byte order, else "".
std::string FindCaseBlind(const std::string& folder, std::string_view name);

// Case-blind lookups of many names against one reading of each folder. A name that does
// not exist in its exact spelling can only be found in another letter case by reading the
// whole folder, and a batch of new files would read it once for every file. The files of a
// batch are resolved when they are opened and installed at its commit, so a file that
// appears in another case meanwhile is missed by them anyway: reading the folder once for
// the batch widens that window by no more than the batch lasts. Lookups outside a batch
// read the folder afresh each time.
class FolderListings {
 public:
  // As the free FindCaseBlind, with the folder as it stood when this object first read it;
  // the exact spelling is always checked on the file system.
  std::string FindCaseBlind(const std::string& folder, std::string_view name);

 private:
  // Per folder: lower-case name -> the least spelling in byte order.
  std::unordered_map<std::string, std::unordered_map<std::string, std::string>> folders_;
};

// ResolveDosPath with the case-blind lookups answered by `listings`.
std::filesystem::path ResolveDosPath(std::string_view dosName, FolderListings& listings);

// One entry of a folder listing.
struct FolderEntry {
  std::string name;
  bool directory = false;
  bool regular = false;
};
// The entries of a folder without "." and ".."; false when the folder cannot be read.
bool ListFolder(const std::string& folder, std::vector<FolderEntry>& entries);

// A file name split into 8.3 fields. False when the name does not fit 8.3: an empty name
// part, more than one ".", a name part over 8 or an extension over 3 characters, or a
// trailing "." (POSIX names such as "notes.backup" or ".hidden" never match a pattern).
bool SplitName83(std::string_view fileName, std::string& name, std::string& extension);

// A DOS name for a file of a folder given in DOS form (".\" is left off).
std::string DosJoin(std::string_view dosFolder, std::string_view name);

// ResolveDosPath as the byte string that the platform's own calls of this machine take
// (on Windows the CP437 bytes of the wide name).
std::string ResolvedPath(std::string_view dosName);
std::string ResolvedPath(std::string_view dosName, FolderListings& listings);

}  // namespace booktune::platform
