// The small text rules every layer shares, written once and independent of the locale:
// ASCII letter case, blank trimming, a label's hot key, the VAL-style number reader and
// rounding.
// Texts are code page 437 bytes; bytes above 127 are never changed by the case rules.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace booktune::platform {

char AsciiLower(char c);
char AsciiUpper(char c);
std::string AsciiLower(std::string_view text);
std::string AsciiUpper(std::string_view text);

// Without the spaces at either end (tabs and other bytes stay), as BASIC's LTRIM$/RTRIM$.
std::string_view TrimBlanks(std::string_view text);
std::string_view TrimLeadingBlanks(std::string_view text);
std::string_view TrimTrailingBlanks(std::string_view text);

// The lower-case letter after the first "&" of a label ("Ad&vanced" gives 'v'); '\0' when
// the label has no "&" or it is its last character.
char HotKeyLetter(std::string_view label);
// The label as it is shown: every "&" that marks a hot key left out.
std::string LabelText(std::string_view label);

// The order of every sorted list of names (wrestler names, configuration keys): by the
// bytes' codes, 0 to 255, a shorter text before a longer one it begins; sorted with
// std::stable_sort, equal texts keep the order they had.
// (Inline: a sort of ten thousand names calls it a quarter of a million times.)
inline bool SortsBefore(std::string_view a, std::string_view b) {
  // std::char_traits<char> compares as unsigned char, whatever the sign of char.
  return a < b;
}

// The number at the start of a text, in the manner of BASIC's VAL: blanks (spaces and
// tabs) in front are skipped, then an optional sign and the decimal digits that follow are
// taken; whatever comes after them is ignored ("12abc" is 12, "1.5" is 1, "abc" is 0).
// Values beyond the signed 32-bit range are held at its limits.
std::int32_t Val(std::string_view text);
// The same with a decimal fraction ("1.5" is 1.5, "-.25" is -0.25, "2.5x" is 2.5); an
// exponent is not read. Values beyond the range of double are held at its limits.
double DecimalVal(std::string_view text);

// NEAREST: the nearest integer, halves to the even neighbour (2.5 is 2, 3.5 is 4).
int Nearest(double value);

}  // namespace booktune::platform
