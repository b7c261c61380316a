// Comments: three commentary switches of the circuit.
#pragma once

#include <string_view>

namespace booktune::settings {

extern const std::string_view kCommentsLayout;

void Comments();

}  // namespace booktune::settings
