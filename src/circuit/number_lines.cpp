#include "circuit/number_lines.h"

#include <limits>

namespace booktune::circuit {

std::int32_t ReadNumber(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  bool negative = false;
  if (i < line.size() && (line[i] == '-' || line[i] == '+')) {
    negative = line[i] == '-';
    ++i;
  }
  // Accumulate in 64 bits and stop growing once past the 32-bit range, so that any run of
  // digits clamps instead of overflowing.
  constexpr std::int64_t kLimit = std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1;
  std::int64_t magnitude = 0;
  for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
    if (magnitude <= kLimit) magnitude = magnitude * 10 + (line[i] - '0');
  }
  std::int64_t value = negative ? -magnitude : magnitude;
  if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return std::int32_t(value);
}

std::string NumberLine(std::int32_t value) {
  return value < 0 ? PlainNumber(value) : " " + PlainNumber(value);
}

std::string PlainNumber(std::int32_t value) { return std::to_string(value); }

std::string PadLeft(std::string_view text, int width, std::string_view pad) {
  std::string result;
  for (int n = width - int(text.size()); n > 0 && !pad.empty(); --n) result += pad;
  result += text;
  return result;
}

}  // namespace booktune::circuit
