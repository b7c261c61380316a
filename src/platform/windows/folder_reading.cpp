// A folder read on Windows: the listing of FindFirstFileW (dos_names.cpp), which tells
// reparse points by what they lead to.
#include "platform/internal/folder_reading.h"

#include <vector>

#include "platform/internal/dos_names.h"

namespace booktune::platform {

bool ReadFolder(const std::string& path, FolderReader& reader) {
  std::vector<FolderEntry> entries;
  if (!ListFolder(path, entries)) return false;
  for (const FolderEntry& entry : entries) reader.Take(entry.name, entry.directory, entry.regular);
  return true;
}

}  // namespace booktune::platform
