// Number lines: the one-integer-per-line form of the circuit's data files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text_file.h"

namespace booktune::circuit {

// How much of a number line is kept: far more than blanks, a sign and the digits of any
// 32-bit number take.
inline constexpr size_t kNumberLineKeep = 4096;

// The number of the next line of a data file, read as platform::Val reads a text (as the
// simulation's own reader does). Only the line's start is kept, so that a line of any
// length costs no memory; FileError 62 when the file has ended.
std::int32_t ReadNumberLine(platform::TextReader& in);

// A number line as the program writes it: one blank in front of a value that is not
// negative, the minus sign in that place otherwise (" 5", "-5").
std::string NumberLine(std::int32_t value);

// The number a typed entry (an input box, a dialog field) holds: the whole number nearest
// to its decimal value, halves going to the even neighbour ("2.5" is 2, "3.5" is 4); an
// entry without a number reads 0. Held at the signed 32-bit limits.
std::int32_t EntryNumber(std::string_view entry);

// The plain decimal form without blanks ("5", "-5").
std::string PlainNumber(std::int32_t value);

// pad repeated (width - length of text) times, then the text; a text as long as the width
// or longer comes back unchanged (nothing is cut).
std::string PadLeft(std::string_view text, int width, std::string_view pad);

}  // namespace booktune::circuit
