// Referee Options: how likely referees of each alignment are to be attacked by wrestlers of
// each alignment, and whether standby referees exist (stored inverted, as
// NoStandbyReferees).
#pragma once

#include <string>
#include <string_view>

namespace booktune::settings {

extern const std::string_view kRefereeOptionsLayout;

// "Attack" + the wrestler's alignment + the referee's, for control 1 to 6: the referee is
// Face for controls 1 to 3 and Heel for 4 to 6, the wrestler Face, Heel, Neutral in turn.
std::string AttackKey(int control);

void RefereeOptions();

}  // namespace booktune::settings
