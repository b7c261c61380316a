// One reading of a folder for the file dialog's lists and the folder search of dos_files.h
// (FindEntries, FindFilesAndFolders). A folder of a thousand files is listed at every
// opening of the dialog, so the names stay in one block of bytes, each name's sort key is
// made once, and only those keys are sorted.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace booktune::platform {

struct ListedFolder {
  struct Name {
    std::uint32_t offset;  // in `bytes`
    std::uint32_t size;
  };
  std::string bytes;  // the names one after the other
  std::vector<Name> files;
  std::vector<Name> folders;
  std::string_view operator[](Name name) const { return {bytes.data() + name.offset, name.size}; }
};

// The regular files whose names match filePattern and the folders whose names match
// folderPattern (BrowseMatch; no pattern leaves its kind out), links taken as what they
// lead to, each kind in the order of LessCaseBlind; the program's history folder is never
// listed. A folder that cannot be read gives no names.
ListedFolder ListFolderSorted(std::string_view directory, std::optional<std::string_view> filePattern,
                              std::optional<std::string_view> folderPattern);

}  // namespace booktune::platform
