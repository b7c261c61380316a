// The host's command line and the program's version texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace booktune::shell {

inline constexpr std::string_view kVersionMarker = "#PVERSION#4.108#";

// Field n (from 1) of text split at every occurrence of separator; "" past the last field.
std::string FieldOf(std::string_view text, std::string_view separator, int n);

// "ZAB 7 Booktune - Build " + the build number (field 3 of the version marker).
std::string BannerText();

// The host passes: word1 folder [number], blank-separated.
struct HostCommandLine {
  std::string word1;
  std::string folder;
  std::int32_t number = 0;  // read as VAL reads it; the program has no use for it
};
// Splits the text that follows the program's name (letter case kept). Without a blank,
// word1 and folder are both ".".
HostCommandLine SplitCommandLine(std::string_view text);

}  // namespace booktune::shell
