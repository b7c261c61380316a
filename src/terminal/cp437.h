// Code page 437 <-> Unicode. Texts are CP437 bytes everywhere above the platform layer;
// only the consoles convert.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace booktune::terminal {

// The glyph a text screen shows for a CP437 byte (0 shows as a blank).
char32_t Cp437ToUnicode(std::uint8_t byte);
// The CP437 byte that shows the character, or -1 when CP437 has none.
int UnicodeToCp437(char32_t ch);
// A plain ASCII look-alike of the glyph, for terminals that cannot draw it.
char Cp437AsciiLookAlike(std::uint8_t byte);

std::string Cp437ToUtf8(std::string_view bytes);

// A file name as this file system spells it, shown in code page 437: each character of a
// UTF-8 sequence as its CP437 byte ("?" where CP437 has none), every other byte as it stands
// (a name written by a DOS program is CP437 already).
std::string FileNameToCp437(std::string_view name);
// A name typed in code page 437 as a UTF-8 file system would spell it: the bytes above 127
// as their characters, the rest unchanged.
std::string TypedNameToUtf8(std::string_view name);

// Decodes one UTF-8 character from the front of text; returns the bytes used (0 when the
// text does not start with a complete, valid sequence).
int DecodeUtf8(std::string_view text, char32_t& ch);
void AppendUtf8(std::string& out, char32_t ch);

}  // namespace booktune::terminal
