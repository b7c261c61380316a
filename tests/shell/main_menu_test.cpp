/*
 * Draws the main menu on the test screen and checks its text, its colours and its table of
 * buttons, then plays keys and clicks through it. The layout test lets an empty script run out
 * while the menu is open, so that the screen can be examined. The choice test lets the menu close
 * and expects the screen back as it was. Buttons count from one, left to right and row by row,
 * with OK as the last, and their state is shared between runs.
 */
#include "shell/main_menu.h"

#include <string>

#include "support/table_case.h"
#include "ui/buttons.h"
#include "ui/buttons_fixture.h"

namespace booktune::shell {
namespace {

using ui::Buttons;
using ui::ButtonState;
using ui::ChosenButton;

class MainMenuTest : public ui::ButtonsTest {};

TEST_F(MainMenuTest, BoxLayout) {
  Keys("");
  RunUntilScriptEnds([] { MainMenuChoice(); });

  const char* const expected[] = {
      "                                                                                ",
      "     ╔═══════════════════════════════════════════════════════════════════╗      ",
      "     ║                     Please make your choice !                     ║      ",
      "     ║                                                                   ║      ",
      "     ║ ▄ Advanced Options 1   ▄ Advanced Options 2   ▄ Referee Options   ║      ",
      "     ║ ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀   ║      ",
      "     ║ ▄ Match Options 1        ▄ Match Options 2         ▄ DQ Options   ║      ",
      "     ║ ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀        ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀         ▀▀▀▀▀▀▀▀▀▀▀▀   ║      ",
      "     ║ ▄ Match Times/Time Limits      ▄ Wrestler Heat      ▄ Contracts   ║      ",
      "     ║ ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀      ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀      ▀▀▀▀▀▀▀▀▀▀▀   ║      ",
      "     ║ ▄ Pushes        ▄ Injuries        ▄ Ratings          ▄ Comments   ║      ",
      "     ║ ▀▀▀▀▀▀▀▀        ▀▀▀▀▀▀▀▀▀▀        ▀▀▀▀▀▀▀▀▀          ▀▀▀▀▀▀▀▀▀▀   ║      ",
      "     ║ ▄ Interference Queues   ▄ Change Circuit Name    ▄ Rename Title   ║      ",
      "     ║ ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀    ▀▀▀▀▀▀▀▀▀▀▀▀▀▀   ║      ",
      "     ║ ▄ Delete Card                                  ▄ Browse ZAB.CNF   ║      ",
      "     ║ ▀▀▀▀▀▀▀▀▀▀▀▀▀                                  ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀   ║      ",
      "     ║                                                                   ║      ",
      "     ║                                                                   ║      ",
      "     ║                               ▄ OK                                ║      ",
      "     ║                               ▀▀▀▀                                ║      ",
      "     ╚═══════════════════════════════════════════════════════════════════╝      ",
      "                                                                                ",
  };
  // Rows count from one and the array from zero. The blank rows 1 and 22 show that the box takes
  // up rows 2 to 21 only.
  for (int r = 1; r <= 22; ++r) EXPECT_EQ(Row(r), expected[r - 1]) << "row " << r;

  // Window from column 5 (margin) to 75, 15 on 4, with its shadow left of and below it.
  EXPECT_EQ(Attr(2, 5), 0x4F);
  // In an attribute the high digit is the background and the low one the text colour: 0x4F is 15
  // on 4. The shadow lies one row down and two columns left, so it starts at row 3, column 3, and
  // ends at row 22, column 73.
  EXPECT_EQ(Attr(21, 75), 0x4F);
  EXPECT_EQ(Attr(2, 4), 0x1E);
  EXPECT_EQ(Attr(3, 3), 0x08);
  EXPECT_EQ(Attr(22, 4), 0x08);
  EXPECT_EQ(Attr(22, 73), 0x08);
  EXPECT_EQ(Attr(22, 74), 0x1E);

  // The first button has the focus: light grey background, hot key "v" in colour 12.
  for (int c : {9, 10, 11, 13, 27, 28}) EXPECT_EQ(Attr(5, c), 0x7F) << c;
  // The button covers columns 9 to 28 with a blank at either end, which puts the "v" of "Advanced"
  // at column 12.
  EXPECT_EQ(Attr(5, 12), 0x7C);
  // The others: 15 on 9, hot key 12 on 9 ("n" of "Optio&ns", "O" of OK).
  EXPECT_EQ(Attr(5, 33), 0x9F);
  EXPECT_EQ(Attr(5, 47), 0x9C);
  EXPECT_EQ(Attr(19, 39), 0x9F);
  EXPECT_EQ(Attr(19, 40), 0x9C);
  // Button shadows: black on the window's red.
  EXPECT_EQ(Attr(5, 8), 0x40);
  // A button's shadow is shifted one column left and one row down: for columns 9 to 28 it runs
  // from 8 to 27, and column 28 keeps the window's colour.
  EXPECT_EQ(Attr(6, 8), 0x40);
  EXPECT_EQ(Attr(6, 27), 0x40);
  EXPECT_EQ(Attr(6, 28), 0x4F);
  EXPECT_EQ(Attr(19, 38), 0x40);

  const ButtonState& state = Buttons();
  // Eighteen menu entries and OK make 19. The assertion stops the test before entry 19 is read
  // from a table that was not filled that far.
  ASSERT_EQ(state.count, 19);
  EXPECT_EQ(state.table[19].row, 19);
  EXPECT_EQ(state.table[19].startColumn, 39);
  EXPECT_EQ(state.table[19].endColumn, 42);
  EXPECT_EQ(state.table[19].result, "o");
  EXPECT_EQ(state.table[19].key2, -24);
}

TEST_F(MainMenuTest, ChoicesAndScreenRestored) {
  using Choice = std::pair<std::string_view, int>;  // the result and the button's number
  // Shift+Tab on the first button wraps round to the last. Neither Esc nor a click at column 37,
  // outside OK's columns 39 to 42, closes the menu, so the click at 42 makes the choice. Row 9,
  // column 40 is the first column of Wrestler Heat, button 8.
  const std::vector<testing::TestCase<std::string_view, Choice>> cases = {
      {"2", {"2", 5}},
      {"{Alt+O}", {"o", 19}},
      {"{Enter}", {"v", 1}},
      {"{Shift+Tab}{Enter}", {"o", 19}},
      {"{Esc}{Click 19 37}{Click 19 42}", {"o", 19}},
      {"{Click 9 40}", {"e", 8}},
  };
  testing::ForEachCase(cases, [&](std::string_view script, const Choice& choice) {
    FillScreenWithPattern();
    const std::string before = ScreenBytes();
    Keys(script);
    // The focus is shared state, so it is cleared to let each case start at the first button,
    // wherever the previous one ended.
    Buttons().focused = 0;
    EXPECT_EQ(MainMenuChoice(), choice.first);
    EXPECT_EQ(ChosenButton(), choice.second);
    // The menu's buttons are gone after it closes, yet the number of the chosen one can still be
    // asked for.
    EXPECT_EQ(Buttons().count, 0);
    EXPECT_EQ(ScreenBytes(), before);
  });
}

}  // namespace
}  // namespace booktune::shell
