// A fresh simulation folder for every fuzz input: main/ with main/circuit/ as the current
// directory, the files of the last input removed, all module state reset, and the input's
// bytes split into files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace booktune::fuzzing {

// Bytes of the inputs are split into parts at this byte.
inline constexpr char kPartSeparator = '\0';

// The input's parts: up to `count` texts split at kPartSeparator (the last takes the rest);
// parts the input does not reach are empty, and `present` tells how many it reached.
struct Parts {
  std::vector<std::string> texts;
  size_t present = 0;
};
Parts SplitInput(const uint8_t* data, size_t size, size_t count);

// Empties main/ and main/circuit/ (made on the first call, in a temporary folder under
// FUZZ_SCRATCH, else /dev/shm where it can be written, else the system's temporary folder,
// with the current directory moved into main/circuit/) and resets all module state.
void FreshCircuitFolder();

// Writes bytes to a file of the circuit folder (a POSIX name relative to it).
void PutFile(const std::string& name, std::string_view bytes);
bool HasFile(const std::string& name);

}  // namespace booktune::fuzzing
