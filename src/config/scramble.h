// The scrambled line form of configuration files: "_" followed by the plain text with
// character i (from 1) raised by (i*i + (i - 1) + n) mod M, n the text's length. The modulus
// M is not written anywhere; it is learned from the scrambled lines a file already holds.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace booktune::config {

// The modulus of files that hold no scrambled lines yet. Small, so that the shifted codes
// stay clear of the top of the code table for every ordinary character.
inline constexpr int kDefaultScrambleModulus = 7;
inline constexpr int kLargestScrambleModulus = 255;

// The shift of character i (counted from 1) of a text of n characters.
int ScrambleShift(size_t i, size_t n, int modulus);

// True when every shifted code stays within 1 to 255 and none becomes LF, CR or Ctrl+Z,
// which would break the line or end the text when the file is read again.
bool CanScrambleSafely(std::string_view plain, int modulus);

// "_" + the scrambled form of plain (the caller has checked CanScrambleSafely).
std::string ScrambleText(std::string_view plain, int modulus);

// The plain form of a scrambled body (the text after the "_"); nullopt when a code would go
// below 0, which no scrambled line of that modulus can hold.
std::optional<std::string> UnscrambleText(std::string_view body, int modulus);

// The kind of line a configuration file holds: empty, or a key of at least one character,
// "=" and a value, without control characters (below 32, or 127).
bool IsPlainConfigLine(std::string_view line);

// A line as the settings write them: a key of letters, digits, "_", "-", "." and blanks, and
// a value of ASCII characters. Such lines, scrambled under the default modulus, always read
// back under it.
bool IsOrdinarySetting(std::string_view line);

// The modulus under which every body (text after the leading "_") unscrambles to a plain
// configuration line; nullopt when none does. Bodies read alike under several moduli when
// their shifts never reach the smaller ones, and short lines often read as some text under
// several (a divisor of the right one moves characters by whole multiples of itself). The
// default is taken when it reads every body as an ordinary setting (a key of letters,
// digits, "_", "-", "." and blanks, an ASCII value). Otherwise a wrong modulus moves
// characters off the words and numbers of the settings, so each candidate's reading is
// scored by how much of it is common letters, digits, other letters and, in values, other
// ASCII characters; the best score wins, the default when it is among the best, else the
// smallest of the best. No bodies: the default.
std::optional<int> LearnScrambleModulus(const std::vector<std::string_view>& bodies);

}  // namespace booktune::config
