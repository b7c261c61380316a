// Booking defaults, the keys BookingDefault1 to BookingDefault24 of the circuit's file that
// Match Options 1 and 2 edit. A value holds two bits: 2 ("apply": the simulation sets the
// option when a match is scheduled) and 1 ("check": it sets it on rather than off). Each
// option is one row of three check boxes: apply, off ("Uncheck") and on ("Check"); row r's
// boxes are controls 3r - 2, 3r - 1 and 3r.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "settings/settings_dialog.h"

namespace booktune::settings {

std::string BookingDefaultKey(int option);

// The three boxes of a stored value: apply "1" when bit 2 is set; off "1" when bit 1 is
// clear, else on "1"; the others empty. Only these two bits of the whole number count.
struct BookingBoxes {
  std::string apply, off, on;
};
BookingBoxes BookingBoxesFor(std::string_view stored);
// The stored value of a row's boxes: 2 x apply + on, as numbers.
std::int64_t BookingValue(std::string_view apply, std::string_view on);

// The key table of rows 1 to `rows`, row r holding option firstOption + r - 1: each entry
// fills its row's three boxes from the key and writes the key back from them.
std::vector<SettingsKey> BookingRowKeys(int firstOption, int rows);

}  // namespace booktune::settings
