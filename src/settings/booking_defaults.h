// Booking defaults, the keys BookingDefault1 to BookingDefault24 of the circuit's file that
// Match Options 1 and 2 edit. A value holds two bits: 2 ("apply": the simulation sets the
// option when a match is scheduled) and 1 ("check": it sets it on rather than off). Each
// option is one row of three check boxes: apply, off ("Uncheck") and on ("Check"); row r's
// boxes are controls 3r - 2, 3r - 1 and 3r.
#pragma once

#include <algorithm>
#include <cstddef>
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

// The records both Match Options layouts end with: Cancel and OK, the three column heads and
// the note that says what apply and (un)check do.
inline constexpr char kBookingLegendRecords[] =
    "20,56,\"&Cancel\",-1,\"\",-1\n"
    "20,66,\"&OK\",-1,\"\",-1\n"
    "3,30,\"Apply\",-3,\"\",-1\n"
    "3,37,\"Uncheck\",-3,\"\",-1\n"
    "3,46,\"Check\",-3,\"\",-1\n"
    "5,54,\"Apply:\",-3,\"\",-1\n"
    "6,56,\"When scheduling\",-3,\"\",-1\n"
    "7,56,\"a match, apply\",-3,\"\",-1\n"
    "8,56,\"this rule.\",-3,\"\",-1\n"
    "10,54,\"Uncheck/Check:\",-3,\"\",-1\n"
    "11,56,\"When scheduling\",-3,\"\",-1\n"
    "12,56,\"a match, always\",-3,\"\",-1\n"
    "13,56,\"(un)check this\",-3,\"\",-1\n"
    "14,56,\"option.\",-3,\"\",-1\n";

// A layout's own records followed by kBookingLegendRecords, joined at compile time so that
// the layout stays a constant: `constexpr BookingLayout kLayout("5,73,...\n" ...);`.
template <std::size_t N>
struct BookingLayout {
  static constexpr std::size_t kLegend = sizeof kBookingLegendRecords - 1;
  char text[N - 1 + kLegend] = {};
  constexpr explicit BookingLayout(const char (&rows)[N]) {
    std::copy_n(rows, N - 1, text);
    std::copy_n(kBookingLegendRecords, kLegend, text + N - 1);
  }
  constexpr std::string_view Records() const { return {text, sizeof text}; }
};

}  // namespace booktune::settings
