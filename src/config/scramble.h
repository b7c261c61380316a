// The scrambled line form of configuration files: "_" followed by the plain text with
// character i (from 1) raised by (i*i + (i - 1) + n) mod M, n the text's length. The modulus
// M is written nowhere; it is learned from the scrambled lines the files already hold.
#pragma once

#include <bitset>
#include <optional>
#include <string>
#include <string_view>

namespace booktune::config {

// The modulus ScrambleLine and UnscrambleLine take when given none, and the reading of
// files whose lines tell nothing better.
inline constexpr int kDefaultScrambleModulus = 7;
// The moduli a file may have been scrambled with. A modulus of 1 shifts nothing: a "_" line
// that reads as a setting as it stands is a setting someone marked by hand, not scrambled.
inline constexpr int kSmallestScrambleModulus = 2;
inline constexpr int kLargestScrambleModulus = 255;

// The modulus is known only from enough evidence: at least this many scrambled settings,
// of at least this many characters together. A wrong modulus moves most characters by a
// few codes, and letters stay letters often enough that one short line reads as a setting
// under some wrong modulus by chance, and now and then under that one alone: in trials with
// settings the dialogs write, a "_" line written by hand (with a blank or a "-" in its key,
// or a comment) was taken for the only reading of a wrong modulus in 2 % of files with one
// such line and 8 % with three; with two lines and 32 characters required, in none of
// 9,000, while files the simulation scrambled (it scrambles every line it copies, so its
// files hold many) were known from two lines in 72 % of trials and from five in 98 %.
inline constexpr int kEnoughScrambledLines = 2;
inline constexpr size_t kEnoughScrambledCharacters = 32;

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

// A line that can be a line of a configuration file: empty, or a key of at least one
// character, "=" and a value, without control characters (below 32, or 127).
bool IsPlainConfigLine(std::string_view line);

// A setting as the simulation writes them: a key of letters, digits and "_", then "=",
// then a value of printable characters (code page 437 ones above 127 included).
bool IsSoundSetting(std::string_view line);

// What the scrambled lines of the files say about the modulus.
struct ScrambleKnowledge {
  std::optional<int> known;  // the modulus, when the evidence leaves no doubt
  int reading = kDefaultScrambleModulus;  // the modulus scrambled lines are read with
};

// Gathers the bodies of scrambled lines (the text after the "_") one by one and tells what
// they show. A body that no modulus reads as a sound setting ("_____", "_comment line")
// shows nothing and is left out, and so is one that reads as a sound setting as it stands
// ("_TimeLimitTag=5"): a setting someone marked by hand, which would rule out the true
// modulus and leave a wrong one that reads it by chance. The modulus is known when exactly one modulus reads every
// other body as a sound setting and there is enough of them (kEnoughScrambledLines,
// kEnoughScrambledCharacters). The reading modulus is the known one, else the one that
// reads the most bodies as sound settings: the default among equals, else the smallest.
class ModulusEvidence {
 public:
  ModulusEvidence();
  void Add(std::string_view body);
  ScrambleKnowledge Knowledge() const;

 private:
  std::bitset<kLargestScrambleModulus + 1> readsAll_;
  int soundReadings_[kLargestScrambleModulus + 1] = {};
  int lines_ = 0;
  size_t characters_ = 0;
};

}  // namespace booktune::config
