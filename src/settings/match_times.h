// Match Times/Time Limits: the time limits per match type, one limit for all matches, the
// periods of the two multi-period match types and the typical match length. The dialog has
// only an OK button, and every close writes all its keys into the circuit's file.
#pragma once

#include <string_view>

namespace booktune::settings {

extern const std::string_view kMatchTimesLayout;

void MatchTimes();

}  // namespace booktune::settings
