// Ratings: points per win, loss and title, and how winning streaks count.
#pragma once

#include <string_view>

namespace booktune::settings {

extern const std::string_view kRatingsLayout;

void Ratings();

}  // namespace booktune::settings
