// Match Options 1: the booking defaults of the 15 rule options (booking_defaults.h).
#pragma once

#include <string_view>

namespace booktune::settings {

extern const std::string_view kMatchOptions1Layout;

void MatchOptions1();

}  // namespace booktune::settings
