// Match Options 2: the booking defaults of the nine presentation and format options
// (booking_defaults.h), whose first two blocks of four rows are linked, and the
// title-matches switch.
#pragma once

#include <string_view>

namespace booktune::settings {

extern const std::string_view kMatchOptions2Layout;

// The change handler: an apply box changed in rows 1 to 4 or 5 to 8 sets the apply boxes
// of its whole block; an on box changed there sets the other rows of the block to the
// opposite, so that at most one row per block is forced on. Row 9 and the title-matches
// box stand alone.
void LinkBookingBlocks();

void MatchOptions2();

}  // namespace booktune::settings
