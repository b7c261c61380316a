/*
 * Converts between code page 437 bytes, Unicode characters and UTF-8 text, around one table of 256
 * glyphs. Going out, a byte indexes the table and the character found is appended as UTF-8; coming
 * back, a UTF-8 sequence is decoded to a character and the table is searched for its byte. File
 * names have a conversion for each direction, and both leave some bytes as they stand. The
 * constant tables are the only shared data.
 */
#include "terminal/cp437.h"

#include <array>

namespace booktune::terminal {
namespace {

// The index is the CP437 byte, sixteen entries to a row, so the order is the mapping: é is the
// third entry of the ninth row, 8 * 16 + 2 = 130.
constexpr std::array<char32_t, 256> kGlyphs = {
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U' ',
};

// ASCII look-alikes for the bytes above 127 and the control glyphs.
constexpr char kAsciiHigh[129] =
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--24!<>"
    "###||||++||+++++"
    "+--|-+||++--|-+-"
    "+++++++++++#####"
    "aBGpSsutPOOd8pen=+><()/=o..Vn2# ";

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t byte) { return kGlyphs[byte]; }

// Printable ASCII maps to itself without a search. Control characters are not found, since the
// table holds glyphs in their places: U+263B gives 2, but U+0002 gives -1.
int UnicodeToCp437(char32_t ch) {
  if (ch >= 0x20 && ch < 0x7F) return int(ch);
  if (ch == U'\u00A0') return 255;
  for (int i = 0; i < 256; ++i) {
    if (i >= 0x20 && i < 0x7F) continue;
    if (i == 0 || i == 255) continue;  // both show as blanks
    if (kGlyphs[i] == ch) return i;
  }
  return -1;
}

char Cp437AsciiLookAlike(std::uint8_t byte) {
  if (byte >= 0x20 && byte < 0x7F) return char(byte);
  // The string starts at byte 128, so byte 130 (é) reads its entry 2, 'e'.
  if (byte >= 128) return kAsciiHigh[byte - 128];
  switch (byte) {
    case 24: case 30: return '^';
    case 25: case 31: return 'v';
    case 26: case 16: return '>';
    case 27: case 17: return '<';
    case 0x7F: return '^';
    case 0: return ' ';
    default: return '*';
  }
}

// The lead byte gives the length and the top bits, each continuation byte six more: C3 A9 starts
// with 3, then (3 << 6) | 0x29 = 0xE9, é. On a return of 0, ch keeps its old value.
int DecodeUtf8(std::string_view text, char32_t& ch) {
  if (text.empty()) return 0;
  auto b0 = static_cast<unsigned char>(text[0]);
  if (b0 < 0x80) {
    ch = b0;
    return 1;
  }
  int len = 0;
  char32_t value = 0;
  if ((b0 & 0xE0) == 0xC0) { len = 2; value = b0 & 0x1F; }
  else if ((b0 & 0xF0) == 0xE0) { len = 3; value = b0 & 0x0F; }
  else if ((b0 & 0xF8) == 0xF0) { len = 4; value = b0 & 0x07; }
  else return 0;
  if (int(text.size()) < len) return 0;
  for (int i = 1; i < len; ++i) {
    auto b = static_cast<unsigned char>(text[i]);
    if ((b & 0xC0) != 0x80) return 0;
    value = (value << 6) | (b & 0x3F);
  }
  static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
  // The minimum for each length refuses overlong forms: C0 80 decodes to 0, below the 0x80 where
  // two-byte sequences begin. Surrogates are refused too.
  if (value < kMinimum[len] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  ch = value;
  return len;
}

// The lead byte takes the bits left above the six-bit groups: U+2665 becomes E2 99 A5.
void AppendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += char(ch);
  } else if (ch < 0x800) {
    out += char(0xC0 | (ch >> 6));
    out += char(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += char(0xE0 | (ch >> 12));
    out += char(0x80 | ((ch >> 6) & 0x3F));
    out += char(0x80 | (ch & 0x3F));
  } else {
    out += char(0xF0 | (ch >> 18));
    out += char(0x80 | ((ch >> 12) & 0x3F));
    out += char(0x80 | ((ch >> 6) & 0x3F));
    out += char(0x80 | (ch & 0x3F));
  }
}

std::string Cp437ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char b : bytes) AppendUtf8(out, Cp437ToUnicode(static_cast<std::uint8_t>(b)));
  return out;
}

std::string FileNameToCp437(std::string_view name) {
  std::string shown;
  shown.reserve(name.size());
  for (size_t i = 0; i < name.size();) {
    char32_t ch = 0;
    // A result of 0 stands for both an ASCII byte and a high byte that starts no valid sequence;
    // either way one byte is copied, so the loop moves on. A lone 0x82 thus stays the CP437 é.
    const int used = static_cast<unsigned char>(name[i]) >= 0x80 ? DecodeUtf8(name.substr(i), ch) : 0;
    if (used >= 2) {
      const int byte = UnicodeToCp437(ch);
      shown += byte > 0 ? char(byte) : '?';
      i += size_t(used);
    } else {
      shown += name[i++];
    }
  }
  return shown;
}

std::string TypedNameToUtf8(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (char b : name) {
    // Unlike in Cp437ToUtf8, low bytes skip the glyph table: byte 3 stays 3 and does not become a
    // heart.
    if (static_cast<unsigned char>(b) < 0x80) {
      out += b;
    } else {
      AppendUtf8(out, Cp437ToUnicode(static_cast<std::uint8_t>(b)));
    }
  }
  return out;
}

}  // namespace booktune::terminal
