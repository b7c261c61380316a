/*
 * Runs the field editor on scripted keystrokes and checks the text it returns, the refused keys it
 * clicks for and the cells it draws. Tests that end their script with Enter, or Tab in a dialog,
 * look at the returned text and at the restored screen. Tests of the drawing let the script run
 * out instead, so that an exception leaves the editor with its field still on the screen. The
 * arguments are column, row, initial text, width and mode, where mode 0 is a single line and mode
 * 1 wraps over rows. Cursor positions count from 1, and one past the text is the place for
 * appending.
 */
#include "ui/field_edit.h"

#include <gtest/gtest.h>

#include <string>

#include "terminal/scripted_console.h"
#include "terminal/text_screen.h"
#include "ui/screen.h"
#include "support/toolkit_test.h"

namespace booktune::ui {
namespace {

// Background times 16 plus foreground. It has to match the colours chosen in SetUp, or the
// attribute checks fail.
constexpr int kFieldAttr = 16 * kCyan + kWhite;

class FieldEditTest : public testing::ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    // A background of 'z' in 0x70 differs from the field's blanks and colours, so a cell wrongly
    // overwritten or not restored shows up in the comparisons.
    for (int r = 1; r <= 25; ++r) {
      for (int c = 1; c <= 80; ++c) Scr().SetCell(r, c, 'z', 0x70);
    }
    SetColours(kWhite, kCyan);
  }

  // Returns a copy, so a snapshot taken before an edit stays unchanged while the live screen is
  // drawn on.
  std::string ScreenBytes() const {
    return std::string(reinterpret_cast<const char*>(Scr().Bytes()), terminal::TextScreen::kBytes);
  }

  // Plays the script and then stops the editor where it waits for the next key, so that
  // the field can be looked at as it is drawn.
  void EditUntilScriptEnds(std::string_view script, int x, int r, std::string_view text, int w,
                           int mode) {
    // The script must not hold a key that ends the editing: FieldEdit would then return, nothing
    // would be thrown and the field would be gone before the checks.
    Keys(script);
    EXPECT_THROW(FieldEdit(x, r, text, w, mode), terminal::ScriptExhausted);
  }
};

// ---------------------------------------------------------------------------------------
// Keys

TEST_F(FieldEditTest, KeysActOnTheTextAndRefusalsClick) {
  // Beeps count refused keys. In the Ctrl+Left row with four presses, the cursor goes from 21 to
  // 13, 5 and 1, and the fourth press clicks. Up from position 11 at width 5 gives 6, so X lands
  // before 'f'.
  struct Case {
    const char* initial;
    int width;
    int mode;
    const char* script;
    const char* result;
    int beeps;
  } cases[] = {
      {"  abc  ", 10, 0, "{Enter}", "abc", 0},
      {"abc", 10, 0, "{Left}X{Enter}", "abXc", 0},
      {"abc", 10, 0, "{Home}X{Enter}", "Xabc", 0},
      {"abc", 10, 0, "{Home}{End}X{Enter}", "abcX", 0},
      {"abc", 10, 0, "{Right}{Enter}", "abc", 1},
      {"abc", 10, 0, "{Home}{Left}{Enter}", "abc", 1},
      {"abc", 10, 0, "{Home}{Right}X{Enter}", "aXbc", 0},
      {"abc", 10, 0, "{Home}{Delete}{Enter}", "bc", 0},
      {"abc", 10, 0, "{Delete}{Enter}", "abc", 1},
      {"abcdef", 10, 0, "{Home}{Right}{Right}{Ctrl+Delete}{Enter}", "ab", 0},
      {"abc", 10, 0, "{Ctrl+Delete}{Enter}", "abc", 1},
      {"abc", 10, 0, "{Backspace}{Enter}", "ab", 0},
      {"abc", 10, 0, "{Left}{Backspace}{Enter}", "ac", 0},
      {"abc", 10, 0, "{Home}{Backspace}{Enter}", "abc", 1},
      {"abc", 10, 0, "{Ctrl+Backspace}{Ctrl+Backspace}x{Enter}", "x", 1},
      {"", 10, 0, "abcdefghijk{Enter}", "abcdefghij", 1},
      // No control character is ever inserted: each clicks as a full field does.
      {"ab", 10, 0, "{Esc}{Enter}", "ab", 1},
      {"ab", 10, 0, "{Code 1}{Code 255}{Code 31}{Code 32}z{Enter}", "ab\xff z", 2},
      {"ab", 10, 0, "{Code 0}{Ctrl+Enter}{Code 26}{Code 7}{Code 12}{Enter}", "ab", 5},
      {"ab", 10, 1, "{Esc}x{Code 27}{Enter}", "abx", 2},
      {"ab", 10, 0, "{Tab}{Shift+Tab}{PgUp}{Scan 59}{Enter}", "ab", 0},
      {"ab", 10, 0, "{Space}{Space}c{Home}{Space}{Enter}", "ab  c", 0},
      // Up and Down move by the width.
      {"abcdefghij", 5, 1, "{Up}X{Enter}", "abcdeXfghij", 0},
      {"abcdefghij", 5, 1, "{Down}{Enter}", "abcdefghij", 1},
      {"abcdefghij", 5, 1, "{Home}{Down}X{Enter}", "abcdeXfghij", 0},
      {"abcdefghij", 5, 1, "{Home}{Up}{Enter}", "abcdefghij", 1},
      {"abcde", 5, 1, "{Up}{Enter}", "abcde", 0},
      {"abcde", 5, 1, "{Home}{Down}X{Enter}", "abcdeX", 0},
      // Ctrl+Left by 8, to 1 at most, refused at 1.
      {"abcdefghijklmnopqrst", 30, 0, "{Ctrl+Left}X{Enter}", "abcdefghijklXmnopqrst", 0},
      {"abcdefghijklmnopqrst", 30, 0, "{Ctrl+Left}{Ctrl+Left}{Ctrl+Left}{Ctrl+Left}X{Enter}",
       "Xabcdefghijklmnopqrst", 1},
      // Ctrl+Right on a 20-character text at 15: to 21, then refused.
      {"abcdefghijklmnopqrst", 30, 0, "{Ctrl+Left}{Right}{Right}{Ctrl+Right}{Ctrl+Right}X{Enter}",
       "abcdefghijklmnopqrstX", 1},
      {"abcdefghijklmnopqrst", 30, 0, "{Home}{Ctrl+Right}X{Enter}", "abcdefghXijklmnopqrst", 0},
  };
  for (const Case& c : cases) {
    auto& console = Keys(c.script);
    // Starts from a value the editor never reports here, so the 0 expected below proves that Enter
    // set it.
    FieldEditing().editDirection = 5;
    EXPECT_EQ(FieldEdit(10, 5, c.initial, c.width, c.mode), c.result) << c.initial << " " << c.script;
    EXPECT_EQ(console.BeepCount(), c.beeps) << c.initial << " " << c.script;
    EXPECT_EQ(FieldEditing().editDirection, 0) << c.script;
    // An empty queue shows that the final Enter ended the editing and no earlier key did.
    EXPECT_EQ(console.Pending(), 0u) << c.script;
  }
}

TEST_F(FieldEditTest, EscapeCannotLeaveTheEditor) {
  // Running out of script is the proof: had either Esc ended the editing, FieldEdit would have
  // returned without throwing.
  Keys("{Esc}{Esc}");
  EXPECT_THROW(FieldEdit(10, 5, "", 10, 0), terminal::ScriptExhausted);
}

TEST_F(FieldEditTest, TabAndShiftTabEndTheEditingOnlyInADialog) {
  // Just the value 1 lets Tab and Shift+Tab leave, with direction 1 and -1. With 0 or 2 they are
  // passed over and the x after them is still typed.
  struct Case {
    int inDialog;
    const char* script;
    int direction;
    const char* result;
  } cases[] = {
      {1, "x{Tab}", 1, "abx"},
      {1, "x{Shift+Tab}", -1, "abx"},
      {1, "x{Enter}", 0, "abx"},
      {0, "{Tab}x{Enter}", 0, "abx"},
      {0, "{Shift+Tab}x{Enter}", 0, "abx"},
      {2, "{Tab}{Shift+Tab}x{Enter}", 0, "abx"},
  };
  for (const Case& c : cases) {
    auto& console = Keys(c.script);
    FieldEditing().inDialog = c.inDialog;
    FieldEditing().editDirection = 7;
    EXPECT_EQ(FieldEdit(10, 5, "ab", 10, 1), c.result) << c.script;
    EXPECT_EQ(FieldEditing().editDirection, c.direction) << c.script;
    EXPECT_EQ(console.Pending(), 0u) << c.script;
  }
}

// Rows 20 to 25 at width 6 give 36 cells, and one stays free for the cursor, so the 36th character
// is refused.
TEST_F(FieldEditTest, WrappingFieldFromRow20TakesUpTo35Characters) {
  std::string typed(36, 'k');
  auto& console = Keys(typed + "{Enter}");
  EXPECT_EQ(FieldEdit(30, 20, "", 6, 1), std::string(35, 'k'));
  EXPECT_EQ(console.BeepCount(), 1);
}

TEST_F(FieldEditTest, SingleLineFieldTakesItsWidth) {
  auto& console = Keys("abcdefghijklm{Enter}");
  // The ten characters and the cursor cell take columns 70 to 80, right up to the screen's edge.
  EXPECT_EQ(FieldEdit(70, 25, "", 10, 0), "abcdefghij");
  EXPECT_EQ(console.BeepCount(), 3);
}

TEST_F(FieldEditTest, TheScreenIsLeftAsItWas) {
  std::string before = ScreenBytes();
  Keys("abc{Home}{Delete}{Enter}");
  // Nine characters and the cursor start on two rows; typing three more needs 13 cells and so a
  // third row, which the deletion frees again before Enter.
  FieldEdit(20, 22, "some text", 6, 1);
  EXPECT_EQ(ScreenBytes(), before);
  Keys("abc{Backspace}{Enter}");
  FieldEdit(20, 10, "some text", 20, 0);
  EXPECT_EQ(ScreenBytes(), before);
}

// ---------------------------------------------------------------------------------------
// Drawing

TEST_F(FieldEditTest, SingleLineFieldIsDrawnWithTheBlockCursor) {
  EditUntilScriptEnds("xy", 10, 5, "abc", 6, 0);
  // The field is one cell wider than its width: columns 10 to 16 for width 6, with 9 and 17
  // untouched.
  EXPECT_EQ(Cells(5, 9, 17), "zabcxy█ z");
  for (int c = 10; c <= 16; ++c) EXPECT_EQ(Attr(5, c), kFieldAttr) << c;
  EXPECT_EQ(Attr(5, 17), 0x70);
  EXPECT_EQ(Row(6), std::string(80, 'z'));
}

TEST_F(FieldEditTest, CursorCoversTheCharacterItStandsOn) {
  EditUntilScriptEnds("{Home}{Right}", 10, 5, "abc", 6, 0);
  EXPECT_EQ(Cells(5, 10, 16), "a█c    ");
}

TEST_F(FieldEditTest, FullSingleLineFieldKeepsTheLastCellForTheCursor) {
  EditUntilScriptEnds("", 10, 5, "abcdef", 6, 0);
  EXPECT_EQ(Cells(5, 10, 17), "abcdef█z");
}

TEST_F(FieldEditTest, OverlongInitialTextShowsThePartEndingAtTheCursor) {
  EditUntilScriptEnds("", 10, 5, "abcdefghij", 4, 0);
  // With the cursor at 11 and five cells to show, the view covers positions 7 to 11. After Home it
  // begins at position 1.
  EXPECT_EQ(Cells(5, 9, 15), "zghij█z");
  EditUntilScriptEnds("{Home}", 10, 5, "abcdefghij", 4, 0);
  EXPECT_EQ(Cells(5, 9, 15), "z█bcdez");
  // Editing keeps working; typing is refused while the text is over the width.
  auto& console = Keys("x{Backspace}{Enter}");
  // The result keeps nine characters: text that was too long at the start is not cut to the width.
  EXPECT_EQ(FieldEdit(10, 5, "abcdefghij", 4, 0), "abcdefghi");
  EXPECT_EQ(console.BeepCount(), 1);
}

TEST_F(FieldEditTest, WrappingFieldRunsOverRowsDownToTheLastOne) {
  EditUntilScriptEnds(std::string(30, 'k'), 30, 20, "", 6, 1);
  for (int r = 20; r <= 24; ++r) {
    // Unlike a single line, a wrapping field has no extra column for the cursor, so column 36
    // keeps its 'z' and the cursor moves to the next row.
    EXPECT_EQ(Cells(r, 29, 36), "zkkkkkkz") << r;
  }
  EXPECT_EQ(Cells(25, 29, 36), "z█     z");
  EXPECT_EQ(Attr(25, 35), kFieldAttr);
  EXPECT_EQ(Attr(25, 36), 0x70);
}

TEST_F(FieldEditTest, WrappingCursorMovesBetweenRows) {
  // Position p lies (p - 1) / 4 rows below the first and (p - 1) % 4 columns to the right.
  EditUntilScriptEnds("{Up}", 5, 10, "abcdefghij", 4, 1);
  // cursor 11 - 4 = 7: row 11, column 7.
  EXPECT_EQ(Cells(10, 5, 8), "abcd");
  EXPECT_EQ(Cells(11, 5, 8), "ef█h");
  EXPECT_EQ(Cells(12, 5, 8), "ij  ");
}

TEST_F(FieldEditTest, ClearingAThreeRowTextRestoresTheLowerRows) {
  EditUntilScriptEnds("{Ctrl+Backspace}", 5, 10, "abcdefghij", 4, 1);
  EXPECT_EQ(Cells(10, 4, 9), "z█   z");
  // Checked while the editor is still waiting, so the rows must come back as soon as the text
  // shrinks, not when the field closes.
  EXPECT_EQ(Cells(11, 4, 9), "zzzzzz");
  EXPECT_EQ(Cells(12, 4, 9), "zzzzzz");
  EXPECT_EQ(Attr(11, 5), 0x70);
  EXPECT_EQ(Attr(12, 8), 0x70);
}

TEST_F(FieldEditTest, DeletingBackToFewerRowsRestoresTheFreedRow) {
  // 8 characters and the cursor need three rows of 4; after one deletion two rows.
  EditUntilScriptEnds("{Home}{Delete}", 5, 10, "abcdefgh", 4, 1);
  // The text is now "bcdefgh", with the cursor block covering its 'b'.
  EXPECT_EQ(Cells(10, 5, 8), "█cde");
  EXPECT_EQ(Cells(11, 5, 8), "fgh ");
  EXPECT_EQ(Cells(12, 5, 8), "zzzz");
}

}  // namespace
}  // namespace booktune::ui
