// The names of the hidden temporaries a new version is written to beside its target,
// ".<name>.tmp-<pid>-<n>", on every machine: made, and told apart from other names.
#pragma once

#include <string>
#include <string_view>

namespace booktune::platform {

// The temporary for the file named `targetBase` (no folder), of process `pid`, number
// `counter` (the base is cut so that the whole name fits in 255 characters).
std::string TemporaryName(std::string_view targetBase, unsigned long pid, unsigned counter);

// The process id a temporary's name carries; 0 when the name is no temporary's.
unsigned long TemporaryNameOwner(std::string_view name);

}  // namespace booktune::platform
