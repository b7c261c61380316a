/*
 * Locale-free helpers for letter case, trimming, hot-key labels and numbers. The two number
 * readers share one prefix scan for blanks and sign, then take digits until the first other
 * character, so text without a number gives zero rather than an error. The trimming functions
 * return views into the caller's text, which must outlive them.
 */
#include "platform/text_rules.h"

#include <cmath>
#include <limits>

namespace booktune::platform {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Skips the blanks in front and reads the sign; returns the position after them.
size_t SkipToDigits(std::string_view text, bool& negative) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  negative = false;
  // One sign at most, and no blanks are skipped after it: "- 5" stops at the blank and reads as 0.
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  return i;
}

}  // namespace

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiLower(c);
  return out;
}

std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiUpper(c);
  return out;
}

std::string_view TrimLeadingBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}

std::string_view TrimTrailingBlanks(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::string_view TrimBlanks(std::string_view text) { return TrimTrailingBlanks(TrimLeadingBlanks(text)); }

char HotKeyLetter(std::string_view label) {
  size_t amp = label.find('&');
  if (amp == std::string_view::npos || amp + 1 >= label.size()) return '\0';
  return AsciiLower(label[amp + 1]);
}

std::string LabelText(std::string_view label) {
  std::string out;
  out.reserve(label.size());
  for (char c : label)
    if (c != '&') out += c;
  return out;
}

std::int32_t Val(std::string_view text) {
  bool negative = false;
  size_t i = SkipToDigits(text, negative);
  // Accumulate in 64 bits and stop growing once past the 32-bit range, so that any run of
  // digits is held at the limit instead of overflowing.
  constexpr std::int64_t kLimit = std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1;
  // Kept unsigned by sign until the end, so "-2147483648" passes through exactly. For
  // "99999999999" growth stops at 9999999999, the first value past the limit, and the result is
  // held at 2147483647.
  std::int64_t magnitude = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i)
    if (magnitude <= kLimit) magnitude = magnitude * 10 + (text[i] - '0');
  std::int64_t value = negative ? -magnitude : magnitude;
  if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return std::int32_t(value);
}

double DecimalVal(std::string_view text) {
  bool negative = false;
  size_t i = SkipToDigits(text, negative);
  double value = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) value = value * 10 + (text[i] - '0');
  if (i < text.size() && text[i] == '.') {
    double scale = 0.1;
    // Each digit weighs a tenth of the one before: "1.25" adds 2 * 0.1, then 5 * 0.01.
    for (++i; i < text.size() && IsDigit(text[i]); ++i, scale /= 10) value += (text[i] - '0') * scale;
  }
  // A run of several hundred digits reaches infinity, which is brought back here before the sign
  // is applied.
  if (value > std::numeric_limits<double>::max()) value = std::numeric_limits<double>::max();
  return negative ? -value : value;
}

int Nearest(double value) {
  double rounded = std::round(value);
  // std::round takes halves away from zero, so exact halves are redone at half size: 2.5 gives 2 *
  // round(1.25) = 2, and 3.5 gives 2 * round(1.75) = 4. The rounded value must fit an int.
  if (std::fabs(value - std::trunc(value)) == 0.5) rounded = 2.0 * std::round(value / 2.0);
  return int(rounded);
}

}  // namespace booktune::platform
