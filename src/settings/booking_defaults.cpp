/*
 * Turns one stored number into a row of three check boxes and back. BookingRowKeys makes one entry
 * per row, whose read and write functions reach the row's other boxes by their distance from the
 * apply box in ui::DialogValues().
 */
#include "settings/booking_defaults.h"

#include "platform/text_rules.h"
#include "ui/dialog.h"

namespace booktune::settings {

std::string BookingDefaultKey(int option) { return "BookingDefault" + std::to_string(option); }

// "3" gives apply and on, "2" apply and off, "0" off alone.
BookingBoxes BookingBoxesFor(std::string_view stored) {
  const std::int32_t v = platform::Val(stored);
  BookingBoxes boxes;
  if ((v & 2) != 0) boxes.apply = "1";
  if ((v & 1) == 0) boxes.off = "1";
  else boxes.on = "1";
  return boxes;
}

std::int64_t BookingValue(std::string_view apply, std::string_view on) {
  // Widened before doubling, so a large typed number can't overflow 32 bits.
  return 2 * std::int64_t(platform::Val(apply)) + platform::Val(on);
}

namespace {

// The entry's control is its row's apply box; the off and on boxes follow it.
void ReadBookingRow(const SettingsKey& entry) {
  const BookingBoxes boxes = BookingBoxesFor(ReadEntry(entry));
  auto& values = ui::DialogValues();
  values[size_t(entry.control)] = boxes.apply;
  values[size_t(entry.control + 1)] = boxes.off;
  values[size_t(entry.control + 2)] = boxes.on;
}

// The off box is not read: on alone decides the low bit. A stored "7" shows as apply and on, and
// is written back as 3.
void WriteBookingRow(const SettingsKey& entry, config::ConfigChange& change) {
  const auto& values = ui::DialogValues();
  WriteEntry(entry,
             std::to_string(BookingValue(values[size_t(entry.control)], values[size_t(entry.control + 2)])),
             change);
}

}  // namespace

// With firstOption 13, row 2 gets control 4 and the key BookingDefault14.
std::vector<SettingsKey> BookingRowKeys(int firstOption, int rows) {
  std::vector<SettingsKey> keys;
  for (int r = 1; r <= rows; ++r)
    keys.push_back({.control = 3 * r - 2, .key = BookingDefaultKey(firstOption + r - 1),
                    .read = ReadBookingRow, .write = WriteBookingRow});
  return keys;
}

}  // namespace booktune::settings
