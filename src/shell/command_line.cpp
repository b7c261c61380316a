/*
 * Splits the host's command line into its words and builds the banner from a field of the version
 * marker.
 */
#include "shell/command_line.h"

#include "platform/text_rules.h"

namespace booktune::shell {

using platform::TrimBlanks;

std::string FieldOf(std::string_view text, std::string_view separator, int n) {
  // An empty separator is found at every position without moving start, so the loop below could
  // run forever; the whole text counts as field 1 instead.
  if (n < 1 || separator.empty()) return n == 1 ? std::string(text) : std::string();
  size_t start = 0;
  for (int field = 1;; ++field) {
    size_t next = text.find(separator, start);
    if (field == n) return std::string(text.substr(start, next == std::string_view::npos ? text.npos : next - start));
    if (next == std::string_view::npos) return "";
    start = next + separator.size();
  }
}

// The marker starts with the separator, so field 1 is empty, 2 is PVERSION and 3 is 4.108.
std::string BannerText() { return "ZAB 7 Booktune - Build " + FieldOf(kVersionMarker, "#", 3); }

HostCommandLine SplitCommandLine(std::string_view text) {
  // A leading blank would otherwise be taken as the end of an empty first word.
  text = platform::TrimLeadingBlanks(text);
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
    line.number = platform::Val(rest.substr(second + 1));
  } else {
    line.folder = std::string(TrimBlanks(rest));
  }
  return line;
}

}  // namespace booktune::shell
