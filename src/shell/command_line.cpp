#include "shell/command_line.h"

#include <climits>

namespace booktune::shell {
namespace {

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

std::string FieldOf(std::string_view text, std::string_view separator, int n) {
  if (n < 1 || separator.empty()) return n == 1 ? std::string(text) : std::string();
  size_t start = 0;
  for (int field = 1;; ++field) {
    size_t next = text.find(separator, start);
    if (field == n) return std::string(text.substr(start, next == std::string_view::npos ? text.npos : next - start));
    if (next == std::string_view::npos) return "";
    start = next + separator.size();
  }
}

std::string BannerText() { return "ZAB 7 Booktune - Build " + FieldOf(kVersionMarker, "#", 3); }

long NumericValue(std::string_view text) {
  text = TrimBlanks(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // A value beyond the range of long is held at its limit.
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    const int digit = c - '0';
    if (value > (LONG_MAX - digit) / 10) {
      value = LONG_MAX;
      break;
    }
    value = value * 10 + digit;
  }
  return negative ? -value : value;
}

HostCommandLine SplitCommandLine(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  HostCommandLine line;
  size_t first = text.find(' ');
  if (first == std::string_view::npos) {
    line.word1 = ".";
    line.folder = ".";
    return line;
  }
  line.word1 = std::string(TrimBlanks(text.substr(0, first)));
  std::string_view rest = text.substr(first + 1);
  size_t second = rest.find(' ');
  if (second != std::string_view::npos) {
    line.folder = std::string(TrimBlanks(rest.substr(0, second)));
    line.number = NumericValue(rest.substr(second + 1));
  } else {
    line.folder = std::string(TrimBlanks(rest));
  }
  return line;
}

}  // namespace booktune::shell
