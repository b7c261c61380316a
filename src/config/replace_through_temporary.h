// Safe replace of a configuration file through a temporary of a fixed name beside it.
#pragma once

#include <string_view>

namespace booktune::config {

// Writes bytes in full to the file named tempName in the folder of dosName, flushes it to
// disk, gives it the old file's mode, renames it over dosName and flushes the folder. On any
// failure the temporary is removed, the file is unchanged and FileError is thrown.
void ReplaceThroughTemporary(std::string_view dosName, std::string_view tempName,
                             std::string_view bytes);

}  // namespace booktune::config
