#include "settings/booking_defaults.h"

#include "platform/text_rules.h"

namespace booktune::settings {

std::string BookingDefaultKey(int option) { return "BookingDefault" + std::to_string(option); }

BookingBoxes BookingBoxesFor(std::string_view stored) {
  const std::int32_t v = platform::Val(stored);
  BookingBoxes boxes;
  if ((v & 2) != 0) boxes.apply = "1";
  if ((v & 1) == 0) boxes.off = "1";
  else boxes.on = "1";
  return boxes;
}

std::int64_t BookingValue(std::string_view apply, std::string_view on) {
  return 2 * std::int64_t(platform::Val(apply)) + platform::Val(on);
}

}  // namespace booktune::settings
