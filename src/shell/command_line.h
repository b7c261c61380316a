// The host's command line and the program's version texts.
#pragma once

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
  long number = 0;
};
// Splits the text that follows the program's name (letter case kept). Without a blank,
// word1 and folder are both ".".
HostCommandLine SplitCommandLine(std::string_view text);

// The numeric value of a text as BASIC's VAL reads it: leading blanks, a sign and the
// digits that follow; 0 when there are none.
long NumericValue(std::string_view text);

}  // namespace booktune::shell
