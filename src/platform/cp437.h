// Code page 437 <-> Unicode. Texts are CP437 bytes everywhere above the platform layer;
// only the consoles convert.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace booktune::platform {

// The glyph a text screen shows for a CP437 byte (0 shows as a blank).
char32_t Cp437ToUnicode(std::uint8_t byte);
// The CP437 byte that shows the character, or -1 when CP437 has none.
int UnicodeToCp437(char32_t ch);
// A plain ASCII look-alike of the glyph, for terminals that cannot draw it.
char Cp437AsciiLookAlike(std::uint8_t byte);

std::string Cp437ToUtf8(std::string_view bytes);

// Decodes one UTF-8 character from the front of text; returns the bytes used (0 when the
// text does not start with a complete, valid sequence).
int DecodeUtf8(std::string_view text, char32_t& ch);
void AppendUtf8(std::string& out, char32_t ch);

}  // namespace booktune::platform
