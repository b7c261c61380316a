// The machine's half of ListFolderSorted (folder_listing.h): one reading of a folder, its
// entries handed over one by one as the system gives them.
#pragma once

#ifndef BOOKTUNE_INSIDE_PLATFORM
#error "platform/internal/folder_reading.h is internal to the platform library"
#endif

#include <string>
#include <string_view>

namespace booktune::platform {

// Takes the entries of one folder; "." and ".." are never given.
class FolderReader {
 public:
  virtual void Take(std::string_view name, bool directory, bool regular) = 0;

 protected:
  ~FolderReader() = default;
};

// Reads the folder under the machine's path ("" is the current one) into the reader; false
// when it cannot be opened. An entry whose kind cannot be told is neither a folder nor a
// regular file.
bool ReadFolder(const std::string& path, FolderReader& reader);

}  // namespace booktune::platform
