// Files the user names by their own path on the command line: the key script of --keys and
// the screen file of --screen. Unlike the circuit's files they may be pipes or devices
// (`--keys <(printf ...)`, `--screen /dev/stdout`); a folder is refused.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace booktune::platform {

// "cannot read the key script keys.txt: Is a directory"
class UserFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The whole content; `what` names the file's role in the message ("the key script").
std::string ReadUserFile(const std::string& path, std::string_view what);
// Creates or empties the file and writes the bytes; every write and the close are checked,
// so that a full device is an error.
void WriteUserFile(const std::string& path, std::string_view bytes, std::string_view what);

}  // namespace booktune::platform
