// DQ Options: for nine kinds of rule-breaking spot, how likely the spot is, whether it can
// lead to a disqualification (stored inverted, as "_NoDQ"), and how likely that is.
#pragma once

#include <string>
#include <string_view>

namespace booktune::settings {

extern const std::string_view kDqOptionsLayout;

// The key stem of spot kind i (1 to 9): its keys are stem + "_SpotProb", "_NoDQ", "_DQProb".
std::string_view DqSpotStem(int i);

void DqOptions();

}  // namespace booktune::settings
