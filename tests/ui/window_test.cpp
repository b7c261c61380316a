/*
 * Tests drawing framed windows, fitting them to their text, wrapping text and saving the screen to
 * slot files. Drawing tests first fill the screen with a known character and colour where they
 * must show which cells a window leaves alone, then compare cells and attributes by row and
 * column. The wrap tests work on plain strings, with '|' as the line separator. The save tests
 * share the screen buffer and the current directory, so the order of saves, restores and directory
 * changes matters in them.
 */
#include "ui/window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/text_rules.h"
#include "terminal/text_screen.h"
#include "ui/screen.h"
#include "support/toolkit_test.h"

namespace booktune::ui {
namespace {

using testing::ReadFile;
using testing::WriteFile;

class WindowTest : public testing::ToolkitTest {
 protected:
  // Fills the screen with 'x' in 7 on 1 so that drawn and untouched cells differ.
  void FillScreen() {
    for (int r = 1; r <= 25; ++r) {
      for (int c = 1; c <= 80; ++c) Scr().SetCell(r, c, 'x', 0x17);
    }
  }
};

// Takes a string rather than a char because a frame piece such as "═" is several bytes long in
// UTF-8.
std::string Rep(const char* piece, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += piece;
  return out;
}

// Splits at each bar and keeps empty pieces, so "a||b|" gives four lines, the last one empty. Even
// an empty text gives one line, which is why callers may use the first and last element unchecked.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t bar = text.find('|', start);
    lines.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) return lines;
    start = bar + 1;
  }
}

// ---------------------------------------------------------------------------------------
// DrawWindow

TEST_F(WindowTest, DrawWindowGeometryFrameTextAndShadow) {
  FillScreen();
  // The frame lies one column inside the blank margins: left 10 and right 40 put the corners in
  // columns 11 and 41 and the margins in 10 and 42. The bottom row is 5 + 6 - 1 = 10. Text starts
  // at left + 4 and has right - left - 5 = 25 columns.
  DrawWindow({.left = 10, .right = 40, .top = 5, .height = 6},
             "Line one|abcdefghijklmnopqrstuvwxyz0123",
             {.textForeground = kYellow, .shadow = Shadow::kCast, .title = "Title"});

  const int frame = 16 * kRed + kWhite;
  EXPECT_EQ(Cells(5, 10, 42), " ╔" + Rep("═", 11) + " Title " + Rep("═", 11) + "╗ ");
  for (int r = 6; r <= 9; ++r) {
    EXPECT_EQ(Cells(r, 10, 13), " ║  ") << r;  // text from column 14
    EXPECT_EQ(Cells(r, 40, 42), " ║ ") << r;
  }
  EXPECT_EQ(Cells(10, 10, 42), " ╚" + Rep("═", 29) + "╝ ");
  EXPECT_EQ(Cells(6, 14, 39), "Line one                  ");
  EXPECT_EQ(Cells(7, 14, 39), "abcdefghijklmnopqrstuvwxy ") << "at most 25 characters";
  EXPECT_EQ(Cells(8, 12, 40), std::string(29, ' '));

  EXPECT_EQ(Attr(5, 10), frame);
  EXPECT_EQ(Attr(10, 42), frame);
  EXPECT_EQ(Attr(6, 11), frame);
  EXPECT_EQ(Attr(6, 14), 16 * kRed + kYellow);
  EXPECT_EQ(Attr(7, 38), 16 * kRed + kYellow);
  EXPECT_EQ(Attr(6, 20), 16 * kRed + kYellow);
  EXPECT_EQ(Attr(8, 14), frame) << "blank interior rows keep the frame colours";

  // The shadow falls to the left and below: two columns beside the window, starting one row under
  // its top, and one row beneath it that ends at column 40. Only attributes change, to 8.
  for (int r = 6; r <= 11; ++r) {
    EXPECT_EQ(Attr(r, 8), 8) << r;
    EXPECT_EQ(Attr(r, 9), 8) << r;
    EXPECT_EQ(Cells(r, 8, 9), "xx") << "the shadow keeps the characters";
  }
  for (int c = 10; c <= 40; ++c) EXPECT_EQ(Attr(11, c), 8) << c;
  EXPECT_EQ(Cells(11, 10, 40), std::string(31, 'x'));
  EXPECT_EQ(Attr(5, 8), 0x17);
  EXPECT_EQ(Attr(12, 8), 0x17);
  EXPECT_EQ(Attr(11, 7), 0x17);
  EXPECT_EQ(Attr(11, 41), 0x17);
  EXPECT_EQ(Attr(11, 42), 0x17);
  EXPECT_EQ(Cells(5, 43, 43), "x");

  // The window leaves its text colour as the current foreground, but the background is blue and
  // not the red of the frame.
  EXPECT_EQ(Scr().Foreground(), kYellow);
  EXPECT_EQ(Scr().Background(), kBlue);
}

TEST_F(WindowTest, DrawWindowWithTopZeroIsOneRowShorter) {
  FillScreen();
  // The top line is drawn on row 1 although the bottom is still counted from 0. Height 5 therefore
  // covers rows 1 to 4 and has room for two of the three lines.
  DrawWindow({.left = 10, .right = 30, .top = 0, .height = 5}, "a|b|c", {});
  EXPECT_EQ(Cells(1, 11, 11), "╔");
  EXPECT_EQ(Cells(2, 11, 14), "║  a");
  EXPECT_EQ(Cells(3, 11, 14), "║  b");
  EXPECT_EQ(Cells(4, 11, 11), "╚") << "bottom = 0 + 5 - 1";
  EXPECT_EQ(Cells(4, 14, 14), "═") << "the third line has no row left inside the frame";
  EXPECT_EQ(Cells(5, 10, 32), std::string(23, 'x'));
}

TEST_F(WindowTest, TallWindowIsClippedAndHasNoShadow) {
  FillScreen();
  // Unclipped, the bottom would be row 20 + 10 - 1 = 29. It is held at 24, which leaves rows 21 to
  // 23 for three of the eight lines.
  DrawWindow({.left = 10, .right = 30, .top = 20, .height = 10}, "1|2|3|4|5|6|7|8",
             {.shadow = Shadow::kCast});
  for (int r = 21; r <= 23; ++r) EXPECT_EQ(Cells(r, 11, 11), "║") << r;
  EXPECT_EQ(Cells(21, 14, 14), "1");
  EXPECT_EQ(Cells(23, 14, 14), "3");
  EXPECT_EQ(Cells(24, 11, 14), "╚═══") << "bottom line on row 24";
  EXPECT_EQ(Cells(25, 1, 80), std::string(80, 'x'));
  EXPECT_EQ(Attr(25, 15), 0x17);
  EXPECT_EQ(Attr(21, 8), 0x17) << "no shadow below row 24";
}

TEST_F(WindowTest, NoShadowNearTheLeftEdge) {
  FillScreen();
  // The shadow needs two free columns left of the window. With left = 2 one of them would be
  // column 0, so the whole shadow is dropped, including the row below; left = 3 is the first that
  // has it.
  DrawWindow({.left = 2, .right = 20, .top = 5, .height = 4}, "a", {.shadow = Shadow::kCast});
  EXPECT_EQ(Attr(6, 1), 0x17);
  EXPECT_EQ(Attr(9, 2), 0x17);
  EXPECT_EQ(Attr(9, 10), 0x17);
  DrawWindow({.left = 3, .right = 20, .top = 12, .height = 4}, "a", {.shadow = Shadow::kCast});
  EXPECT_EQ(Attr(13, 1), 8);
  EXPECT_EQ(Attr(16, 20), 8);
}

TEST_F(WindowTest, DrawWindowHidesThePointer) {
  ShowPointer();
  DrawWindow({.left = 10, .right = 30, .top = 5, .height = 4}, "a", {});
  EXPECT_FALSE(Console().Mouse().Visible());
}

// ---------------------------------------------------------------------------------------
// FitWindow

TEST_F(WindowTest, FitWindowWithFiveLettersShowsFour) {
  FillScreen();
  // The window has room for W - 1 characters, here 44 - 35 - 5 = 4, so a text without a separator
  // loses its last letter.
  FitWindow(5, "Hello", {});
  // W = 5: left = 35, right = 44.
  EXPECT_EQ(Cells(5, 35, 46), " ╔════════╗ ");
  EXPECT_EQ(Cells(6, 35, 46), " ║  Hell  ║ ");
  EXPECT_EQ(Cells(7, 35, 46), " ╚════════╝ ");
  EXPECT_EQ(Cells(8, 35, 46), std::string(12, 'x'));
}

TEST_F(WindowTest, FitWindowCountsSeparatedLinesOneWider) {
  // The separator is counted with its line, which makes up for the lost column, and all of "abcd"
  // shows. The trailing bar adds an empty third line.
  FitWindow(3, "abcd|ef|", {});
  // W = 5 (the first line is followed by a separator); three lines, height 5.
  EXPECT_EQ(Cells(4, 35, 46), " ║  abcd  ║ ");
  EXPECT_EQ(Cells(5, 35, 46), " ║  ef    ║ ");
  EXPECT_EQ(Cells(6, 35, 46), " ║        ║ ");
  EXPECT_EQ(Cells(7, 36, 36), "╚");
}

// ---------------------------------------------------------------------------------------
// WrapText

TEST(WrapTextTest, Cases) {
  // A text shorter than the width comes back unchanged. Otherwise a limit e is taken from the
  // width and the text length; lines hold up to e - 1 characters and the last one up to e. For
  // "aaa bbb ccc ddd" at 8, e is 7: "aaa bbb" is one too long for an inner line, while "ccc ddd"
  // may stand at the end.
  struct Case {
    std::string text;
    int width;
    std::string wrapped;
  } cases[] = {
      {"Hello", 10, "Hello"},
      {"123456789", 10, "123456789"},
      {"a/\\b", 10, "a/\\b"},
      {"", 5, ""},
      {"aaa bbb ccc ddd", 8, "aaa|bbb|ccc ddd"},
      // The blank before "?" is refused; the break moves before the preceding word.
      {"Do you want to delete it ?", 26, "Do you want to delete|it ?"},
      {"Do you want to delete it !", 26, "Do you want to delete|it !"},
      {"Do you want to delete it -", 26, "Do you want to delete|it -"},
      // A refusal narrows the rest of the pass, not only its own line.
      {"Is it so ? Yes it is so now", 10, "Is it|so ?|Yes it|is so|now"},
      // Separators already in the text are breaks of their own.
      {"abc|defghij klm", 8, "abc|defghi|j klm"},
      // "/\" is a break point; unused break points come back as "/\".
      {"one/\\two/\\three", 10, "one/|\\two/|\\three"},
      {"aa/\\bb cccccc dddddd", 12, "aa/\\bb|cccccc|dddddd"},
      {"aa/ \\bb cccccc dddddd", 12, "aa/ \\bb|cccccc|dddddd"},
      // A word longer than the line is cut.
      {"abcdefghijklmnopqrstuvwxyz", 10, "abcdefgh|ijklmnop|qrstuvwx|yz"},
      // A last line under 3 characters is mended by wrapping narrower ...
      {"aaaa bbbb cccc d", 16, "aaaa bbbb|cccc d"},
      // ... but not by cutting a word apart.
      {"aaaaaaaaa b", 11, "aaaaaaaaa|b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WrapText(c.text, c.width), c.wrapped) << '"' << c.text << "\" at " << c.width;
  }
}

TEST(WrapTextTest, LongTextsWrapWiderThanAsked) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "word ";  // 200 characters: e = 66
  // Width 20 alone would give a limit of 19, but a third of the length, 66.7 capped at 66, is
  // larger and wins.
  std::string wrapped = WrapText(text, 20);
  for (const std::string& line : Lines(wrapped)) EXPECT_LE(line.size(), 66u);
  EXPECT_GT(Lines(wrapped)[0].size(), 40u);
}

// Random texts of blanks, refused line starts, separators, break points and letters: the
// wrap ends, keeps every other character, and keeps the line lengths.
TEST(WrapTextTest, FuzzTerminatesAndKeepsLineLengths) {
  // The fixed seed makes a failing round repeat, and the messages print its text and width.
  std::mt19937 random(20240611);
  const std::vector<std::string> pieces = {" ", " ", "?", "!", "-", "|", "/\\", "a", "b",
                                           "c", "d", "e", "xyz", "abcdefghij"};
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    int pieceCount = int(random() % 120);
    for (int i = 0; i < pieceCount; ++i) text += pieces[random() % pieces.size()];
    int width = int(random() % 82) - 1;  // -1 to 80

    std::string wrapped = WrapText(text, width);

    // Wrapping turns blanks into separators, and the input may hold both, so both are removed from
    // either side before comparing. What remains must match in content and order.
    auto strip = [](const std::string& s) {
      std::string out;
      for (char ch : s) {
        if (ch != '|' && ch != ' ') out += ch;
      }
      return out;
    };
    ASSERT_EQ(strip(wrapped), strip(text)) << text << " at " << width;

    size_t breakPoints = 0;
    // A break point adds one to the length on top of its own two characters, so "a/\b" counts as
    // 5.
    for (size_t i = 0; i + 1 < text.size(); ++i) breakPoints += text.compare(i, 2, "/\\") == 0;
    int length = int(text.size() + breakPoints);
    if (length < width) {
      ASSERT_EQ(wrapped, text);
      continue;
    }
    // The floor of 2 keeps room for one character per line when the width is 0 or -1 and the text
    // is short; without it the expected limit could drop to nothing.
    int e = std::max(2, platform::Nearest(std::max(double(width - 1), std::min(66.0, length / 3.0))));
    std::vector<std::string> lines = Lines(wrapped);
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
      ASSERT_LE(int(lines[i].size()), e - 1) << text << " at " << width << ", line " << i;
    }
    ASSERT_LE(int(lines.back().size()), e) << text << " at " << width;
  }
}

TEST(CountSeparatorsTest, CountsEveryBar) {
  EXPECT_EQ(CountSeparators("a||b|"), 3);
  EXPECT_EQ(CountSeparators(""), 0);
}

// ---------------------------------------------------------------------------------------
// FitWrappedWindow

constexpr WindowStyle kHelpColours{.frameBackground = kBrown};

std::string ShortLines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "|abc";
  return text;
}

TEST_F(WindowTest, FitWrappedWindowShowsTwentyTwoLinesAtWidth56) {
  // 22 is the most that fits: the top line on row 1, text on rows 2 to 23 and the bottom line on
  // row 24.
  std::string text = "abc" + ShortLines(21);  // 22 lines
  FitWrappedWindow(1, text, kHelpColours);
  // W = 4: left 35, right 39.
  EXPECT_EQ(Cells(1, 36, 36), "╔");
  EXPECT_EQ(Cells(2, 39, 41), "abc");
  EXPECT_EQ(Cells(23, 39, 41), "abc");
  EXPECT_EQ(Cells(24, 36, 36), "╚");
}

TEST_F(WindowTest, FitWrappedWindowTriesWiderWhenTwentyThreeLinesAreNeeded) {
  // 55 characters: two lines at width 56 (23 in all), one at width 57.
  std::string first;
  for (int i = 0; i < 10; ++i) first += "abcd ";
  first += "abcdx";
  ASSERT_EQ(first.size(), 55u);
  std::string text = first + ShortLines(21);
  // At width 56 the limit is 55 and an inner line holds 54 characters, so the line of 55 breaks
  // and makes 23 lines. Width 57 allows 55, and the text is back to 22.
  ASSERT_EQ(CountSeparators(WrapText(text, 56)), 22);
  ASSERT_EQ(CountSeparators(WrapText(text, 57)), 21);

  FitWrappedWindow(1, text, kHelpColours);
  // W = 56: left 9, right 69, 55 characters per line.
  EXPECT_EQ(Cells(1, 10, 10), "╔");
  EXPECT_EQ(Cells(1, 70, 70), "╗");
  EXPECT_EQ(Cells(2, 13, 67), first);
  EXPECT_EQ(Cells(23, 13, 15), "abc");
  EXPECT_EQ(Cells(24, 10, 10), "╚");
}

TEST_F(WindowTest, FitWrappedWindowEndsTheProgramForATextTooLong) {
  FillScreen();
  // The separators alone make 23 lines, and widening cannot join lines that are separated in the
  // text.
  std::string text = "abc" + ShortLines(22);  // 23 lines at every width
  try {
    FitWrappedWindow(1, text, kHelpColours);
    FAIL() << "expected FatalWindowError";
  } catch (const FatalWindowError& error) {
    EXPECT_EQ(error.message, "Cannot handle window.");
  }
  // The fill from the start must be gone: the screen is cleared to attribute 7 and carries just
  // the message on its first row.
  EXPECT_EQ(Row(1), "Cannot handle window." + std::string(59, ' '));
  EXPECT_EQ(Attr(1, 1), 7);
  EXPECT_EQ(Row(12), std::string(80, ' '));
  EXPECT_EQ(Attr(25, 80), 7);
  EXPECT_GE(Console().BeepCount(), 1);
}

// ---------------------------------------------------------------------------------------
// Screen save files

TEST_F(WindowTest, SaveAndRestoreRoundTripByteForByte) {
  std::uint8_t* bytes = Scr().Bytes();
  // Multiplying by 7 runs through all 256 byte values, line ends included, so any translation on
  // the way to disk would show. Adding i / 256 makes each block of 256 differ from the one before,
  // so shifted blocks would show too.
  for (int i = 0; i < terminal::TextScreen::kBytes; ++i) bytes[i] = std::uint8_t((i * 7 + i / 256) % 256);
  std::string before(reinterpret_cast<char*>(bytes), terminal::TextScreen::kBytes);

  SaveScreen(SaveSlot::kDialog);
  EXPECT_EQ(ReadFile(CircuitFolder() / "tpcopy.9").size(), 4000u);

  SetColours(kWhite, kRed);
  ClearScreen();
  // Cursor and colours are set apart from the saved state because a restore must bring back the
  // cells and leave these as they are.
  Locate(7, 33);
  RestoreScreen(SaveSlot::kDialog);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(Scr().Bytes()), terminal::TextScreen::kBytes), before);
  EXPECT_EQ(Scr().CursorRow(), 7);
  EXPECT_EQ(Scr().CursorColumn(), 33);
  EXPECT_EQ(Scr().Foreground(), kWhite);
  EXPECT_EQ(Scr().Background(), kRed);
}

TEST_F(WindowTest, ASecondSaveReplacesTheSlot) {
  Scr().SetCell(1, 1, 'A', 0x1E);
  SaveScreen(SaveSlot::kMessageBox);
  Scr().SetCell(1, 1, 'B', 0x1E);
  // The message box and the input box share one slot, so this save replaces the first, and
  // restoring through the message box yields B.
  SaveScreen(SaveSlot::kInputBox);
  Scr().SetCell(1, 1, 'C', 0x1E);
  RestoreScreen(SaveSlot::kMessageBox);
  EXPECT_EQ(Cells(1, 1, 1), "B");
}

TEST_F(WindowTest, SaveDirectoryIsFixedAtTheFirstSave) {
  SaveScreen(SaveSlot::kFileDialog);
  // The working directory changes between two saves. The second file must still land in the
  // circuit folder, and the restore must look for it there.
  std::filesystem::current_path(MainFolder());
  Scr().SetCell(2, 2, 'Q', 0x1E);
  SaveScreen(SaveSlot::kTextBrowser);
  EXPECT_TRUE(std::filesystem::exists(CircuitFolder() / "tpcopy.10"));
  EXPECT_FALSE(std::filesystem::exists(MainFolder() / "tpcopy.10"));
  Scr().SetCell(2, 2, 'R', 0x1E);
  RestoreScreen(SaveSlot::kTextBrowser);
  EXPECT_EQ(Cells(2, 2, 2), "Q");
}

TEST_F(WindowTest, RestoreOfAMissingOrDamagedSlotLeavesTheScreen) {
  Scr().SetCell(3, 3, 'Z', 0x4F);
  std::string before(reinterpret_cast<char*>(Scr().Bytes()), terminal::TextScreen::kBytes);
  RestoreScreen(SaveSlot::kFileDialog);
  SaveScreen(SaveSlot::kHelpWindow);  // fixes the save directory
  // A slot file counts only at exactly 4000 bytes. Tried here are one too short, one a single byte
  // too long and one empty; comparing the whole buffer afterwards also catches a partial copy.
  WriteFile(CircuitFolder() / "tpcopy.8", std::string(100, 'q'));
  WriteFile(CircuitFolder() / "tpcopy.9", std::string(4001, 'q'));
  WriteFile(CircuitFolder() / "tpcopy.10", "");
  RestoreScreen(SaveSlot::kMessageBox);
  RestoreScreen(SaveSlot::kPickList);
  RestoreScreen(SaveSlot::kTextBrowser);
  RestoreScreen(SaveSlot::kFieldEdit);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(Scr().Bytes()), terminal::TextScreen::kBytes), before);
}

}  // namespace
}  // namespace booktune::ui
