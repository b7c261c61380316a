// Reading and changing single keys of key=value configuration files, with their scrambled
// line form.
#pragma once

#include <string>
#include <string_view>

namespace booktune::config {

struct ConfigState {
  bool scrambleOnWrite = false;  // ScrambleOnWrite
};
ConfigState& ConfigStore();
void ResetConfigState();

}  // namespace booktune::config
