// The colour text screen: 25 rows x 80 columns of (character, attribute) byte pairs, laid
// out exactly as the 4000-byte text buffer: the cell at row r, column c (both from 1)
// starts at offset (r - 1) * 160 + (c - 1) * 2, character first, attribute second.
// Characters are code page 437 bytes. Attribute = 16 * background + foreground.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace booktune::terminal {

class TextScreen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;
  static constexpr int kBytes = kRows * kColumns * 2;

  TextScreen();

  // Direct buffer access, for colour effects and screen save files.
  std::uint8_t* Bytes() { return buffer_.data(); }
  const std::uint8_t* Bytes() const { return buffer_.data(); }
  static constexpr int Offset(int row, int column) { return (row - 1) * 160 + (column - 1) * 2; }
  static constexpr bool OnScreen(int row, int column) {
    return row >= 1 && row <= kRows && column >= 1 && column <= kColumns;
  }

  // Cell access; reads off the screen give 0, writes off the screen are dropped.
  std::uint8_t CharAt(int row, int column) const;
  std::uint8_t AttrAt(int row, int column) const;
  void SetChar(int row, int column, std::uint8_t ch);
  void SetAttr(int row, int column, std::uint8_t attr);
  void SetCell(int row, int column, std::uint8_t ch, std::uint8_t attr);

  // Positioned text output with the current colours, as LOCATE / COLOR / PRINT.
  void Locate(int row, int column);
  int CursorRow() const { return cursorRow_; }
  int CursorColumn() const { return cursorColumn_; }
  void SetColours(int foreground, int background);
  void SetForeground(int foreground);  // background kept
  int Foreground() const { return foreground_; }
  int Background() const { return background_; }
  std::uint8_t CurrentAttr() const { return std::uint8_t(16 * background_ + foreground_); }
  // Writes text at the cursor and moves the cursor past it. Output that passes column 80
  // continues at column 1 of the next row; nothing is written below row 25 (no scrolling).
  void Print(std::string_view text);
  // Fills the whole screen with blanks in the current colours; cursor to row 1, column 1.
  void Clear();

  // One row's characters (80 CP437 bytes).
  std::string RowChars(int row) const;
  // One row's attributes (80 bytes).
  std::string RowAttrs(int row) const;

 private:
  std::array<std::uint8_t, kBytes> buffer_{};
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  int foreground_ = 7;
  int background_ = 0;
};

}  // namespace booktune::terminal
