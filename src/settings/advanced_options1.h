// Advanced Options 1: random-event seeds, match feature switches, the HTML templates and a
// few tuning numbers, in the circuit's zab.cnf and the main folder's ..\zab.cnf.
#pragma once

#include <string_view>

namespace booktune::settings {

extern const std::string_view kAdvancedOptions1Layout;

void AdvancedOptions1();

}  // namespace booktune::settings
