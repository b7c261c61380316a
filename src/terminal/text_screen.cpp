/*
 * Keeps the text screen as byte pairs in buffer_ and prints into it at a cursor in the current
 * colours. Print goes through SetCell, which drops positions off the screen, so text may run past
 * the bottom edge. The constructor and Clear fill the buffer directly.
 */
#include "terminal/text_screen.h"

namespace booktune::terminal {

TextScreen::TextScreen() {
  for (int i = 0; i < kBytes; i += 2) {
    buffer_[i] = ' ';
    buffer_[i + 1] = 7;
  }
}

std::uint8_t TextScreen::CharAt(int row, int column) const {
  return OnScreen(row, column) ? buffer_[Offset(row, column)] : 0;
}

std::uint8_t TextScreen::AttrAt(int row, int column) const {
  return OnScreen(row, column) ? buffer_[Offset(row, column) + 1] : 0;
}

void TextScreen::SetChar(int row, int column, std::uint8_t ch) {
  if (OnScreen(row, column)) buffer_[Offset(row, column)] = ch;
}

void TextScreen::SetAttr(int row, int column, std::uint8_t attr) {
  if (OnScreen(row, column)) buffer_[Offset(row, column) + 1] = attr;
}

void TextScreen::SetCell(int row, int column, std::uint8_t ch, std::uint8_t attr) {
  SetChar(row, column, ch);
  SetAttr(row, column, attr);
}

void TextScreen::Locate(int row, int column) {
  cursorRow_ = row;
  cursorColumn_ = column;
}

void TextScreen::SetColours(int foreground, int background) {
  // Only the low four bits are kept, so 17 becomes 1 and both colours fit into one attribute byte.
  foreground_ = foreground & 15;
  background_ = background & 15;
}

void TextScreen::SetForeground(int foreground) { foreground_ = foreground & 15; }

void TextScreen::Print(std::string_view text) {
  for (char ch : text) {
    // The wrap waits for the next character: "abc" from column 79 puts "c" at column 1 of the next
    // row, while "ab" leaves the cursor at column 81.
    if (cursorColumn_ > kColumns) {
      cursorColumn_ = 1;
      ++cursorRow_;
    }
    SetCell(cursorRow_, cursorColumn_, static_cast<std::uint8_t>(ch), CurrentAttr());
    ++cursorColumn_;
  }
}

void TextScreen::Clear() {
  for (int i = 0; i < kBytes; i += 2) {
    buffer_[i] = ' ';
    buffer_[i + 1] = CurrentAttr();
  }
  Locate(1, 1);
}

std::string TextScreen::RowChars(int row) const {
  std::string out(kColumns, ' ');
  // A row off the screen gives 80 zero bytes, not blanks.
  for (int c = 1; c <= kColumns; ++c) out[c - 1] = char(CharAt(row, c));
  return out;
}

std::string TextScreen::RowAttrs(int row) const {
  std::string out(kColumns, '\0');
  for (int c = 1; c <= kColumns; ++c) out[c - 1] = char(AttrAt(row, c));
  return out;
}

}  // namespace booktune::terminal
