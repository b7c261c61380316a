// Advanced Options 2: seven match-engine and output switches of the circuit.
#pragma once

#include <string_view>

namespace booktune::settings {

extern const std::string_view kAdvancedOptions2Layout;

void AdvancedOptions2();

}  // namespace booktune::settings
