/*
 * Converts between 32-bit numbers and text; typed entries are rounded, file lines go through
 * platform::Val.
 */
#include "circuit/number_lines.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "platform/text_rules.h"

namespace booktune::circuit {

std::int32_t EntryNumber(std::string_view entry) {
  // Clamped before rounding so that the result fits 32 bits: "3000000000" becomes 2147483647.
  const double value = std::clamp(platform::DecimalVal(entry),
                                  double(std::numeric_limits<std::int32_t>::min()),
                                  double(std::numeric_limits<std::int32_t>::max()));
  return platform::Nearest(value);
}

std::int32_t ReadNumberLine(platform::TextReader& in) {
  return platform::Val(in.ReadRequiredLineView(kNumberLineKeep));
}

std::string NumberLine(std::int32_t value) {
  return value < 0 ? PlainNumber(value) : " " + PlainNumber(value);
}

std::string PlainNumber(std::int32_t value) {
  // The longest value, -2147483648, takes 11 characters, so to_chars cannot run out of room.
  char digits[12];
  const auto written = std::to_chars(digits, digits + sizeof digits, value);
  return std::string(digits, written.ptr);
}

std::string PadLeft(std::string_view text, int width, std::string_view pad) {
  std::string result;
  // The size is made signed so that a text wider than the field gives no padding: "150" in width 2
  // starts n at -1.
  for (int n = width - int(text.size()); n > 0 && !pad.empty(); --n) result += pad;
  result += text;
  return result;
}

}  // namespace booktune::circuit
