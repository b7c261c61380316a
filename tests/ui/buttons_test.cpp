/*
 * Checks how buttons are drawn, stored and chosen, on a scripted console whose cells and colours
 * can be read back. The buttons share one state: AddButton draws a button and files it in a table
 * that counts from 1, ButtonInput turns a key or a press into the result text of an entry, and
 * ChosenButton then gives the number of that entry. The focus belongs to the same state and is set
 * before the buttons are added, because a button takes its colours when it is drawn. With help
 * mode on, hot keys and clicks lead to a help window, while Enter on the focused button still
 * chooses.
 */
#include "ui/buttons.h"

#include <string>
#include <vector>

#include "terminal/keys.h"
#include "ui/buttons_fixture.h"
#include "ui/help.h"
#include "ui/screen.h"

namespace booktune::ui {
namespace {

namespace keys = terminal::keys;

// ---- AddButton and the button table ----

TEST_F(ButtonsTest, AddButtonDrawsLabelHotKeyAndShadowInTheColourFileColours) {
  // An attribute is 16 * background + foreground, so these colours give 16 * 2 + 14 = 46 for the
  // text and 16 * 2 + 13 = 45 for the hot key.
  Screen().buttonForeground = 14;
  Screen().buttonBackground = 2;
  Screen().hotKeyColour = 13;
  AddButton(5, 10, "Sa&ve", "v", 118, AltKeyCode('v'), 42);

  // The "&" takes no cell: column 10 is the shadow, 11 a blank, 12 to 15 the label and 16 the
  // closing blank.
  EXPECT_EQ(Cells(5, 10, 16), "▄ Save ");
  EXPECT_EQ(Cells(6, 10, 15), "▀▀▀▀▀▀");
  EXPECT_EQ(Cells(6, 16, 16), " ");
  EXPECT_EQ(Attr(5, 10), 0x10);  // black on the blue below it
  for (int c = 10; c <= 15; ++c) EXPECT_EQ(Attr(6, c), 0x10) << c;
  for (int c : {11, 12, 13, 15, 16}) EXPECT_EQ(Attr(5, c), 16 * 2 + 14) << c;
  EXPECT_EQ(Attr(5, 14), 16 * 2 + 13);  // the "v"
  EXPECT_EQ(Attr(6, 16), 0x1E);         // untouched

  const ButtonState& state = Buttons();
  ASSERT_EQ(state.count, 1);
  EXPECT_EQ(state.table[1].row, 5);
  // The stored range leaves out the shadow cell at column 10: it starts at 11 and ends at 11 + 4
  // letters + 2 blanks - 1 = 16.
  EXPECT_EQ(state.table[1].startColumn, 11);
  EXPECT_EQ(state.table[1].endColumn, 16);
  EXPECT_EQ(state.table[1].key1, 118);
  // Alt keys have negative codes, so they cannot be mixed up with character codes such as 118.
  EXPECT_EQ(state.table[1].key2, -47);
  EXPECT_EQ(state.table[1].helpContext, 42);
  EXPECT_EQ(state.table[1].result, "v");
}

TEST_F(ButtonsTest, ShadowTakesTheBackgroundOfTheCellItFallsOn) {
  // Only this one cell is red. The cell below it is still blue when the button is drawn, so 0x40
  // there shows that the lower shadow takes the background found at the left shadow cell.
  Console().Screen().SetAttr(8, 20, 0x4E);
  AddButton(8, 20, "&Go", "g", 103, AltKeyCode('g'), kNoHelpContext);
  EXPECT_EQ(Console().Screen().CharAt(8, 20), 220);
  EXPECT_EQ(Attr(8, 20), 0x40);
  EXPECT_EQ(Attr(9, 20), 0x40);  // the row below is shaded in the same black on red
}

TEST_F(ButtonsTest, FocusedButtonIsDrawnOnLightGrey) {
  // Set while the table is still empty: the second AddButton call finds that its number is the
  // focused one and draws itself on background 7 instead of 9.
  Buttons().focused = 2;
  AddButton(3, 1, "&One", "1", 49, 0, kNoHelpContext);
  AddButton(3, 20, "&Two", "2", 50, 0, kNoHelpContext);
  EXPECT_EQ(Attr(3, 2), 0x9F);
  EXPECT_EQ(Attr(3, 3), 0x9C);
  EXPECT_EQ(Attr(3, 21), 0x7F);
  EXPECT_EQ(Attr(3, 22), 0x7C);  // hot key on the focus background
  EXPECT_EQ(Attr(3, 23), 0x7F);
}

TEST_F(ButtonsTest, DrawnButtonIsNotAdded) {
  // Button 1 would have the focus here, but DrawButton gives its label no number, so background 9
  // is expected.
  Buttons().focused = 1;
  DrawButton(4, 4, "&Look");
  EXPECT_EQ(Cells(4, 4, 10), "▄ Look ");
  EXPECT_EQ(Attr(4, 5), 0x9F);  // never drawn as the focused button
  EXPECT_EQ(Attr(4, 6), 0x9C);
  EXPECT_EQ(Buttons().count, 0);
}

TEST_F(ButtonsTest, ClearCallEmptiesTheTable) {
  AddButton(4, 4, "&A", "a", 97, 0, kNoHelpContext);
  ClearButtons();
  EXPECT_EQ(Buttons().count, 0);
}

TEST_F(ButtonsTest, RowsBelow24AreRefused) {
  // The shadow needs the row below the button. On a screen of 25 rows that makes 24 the last
  // usable row, and a refused button must leave neither a table entry nor a changed cell.
  const std::string before = ScreenBytes();
  AddButton(25, 10, "&Z", "z", 122, 0, kNoHelpContext);
  AddButton(30, 10, "&Z", "z", 122, 0, kNoHelpContext);
  EXPECT_EQ(Buttons().count, 0);
  EXPECT_EQ(ScreenBytes(), before);

  AddButton(24, 10, "&Z", "z", 122, 0, kNoHelpContext);
  EXPECT_EQ(Buttons().count, 1);
  EXPECT_EQ(Cells(24, 10, 13), "▄ Z ");
  EXPECT_EQ(Cells(25, 10, 12), "▀▀▀");
}

TEST_F(ButtonsTest, ThirtyFourthButtonBeepsAndReplacesEntry33) {
  for (int i = 1; i <= 33; ++i) {
    // i % 12 runs from 0 to 11, so the rows are 1, 3, ... 23 and none is refused. Buttons drawn
    // over each other do not matter, since only the table is counted.
    AddButton(1 + i % 12 * 2, 1, "&B", "r" + std::to_string(i), 1000 + i, 0, kNoHelpContext);
  }
  EXPECT_EQ(Console().BeepCount(), 0);
  AddButton(3, 40, "&L", "last", 2000, 0, kNoHelpContext);
  EXPECT_EQ(Console().BeepCount(), 1);
  ASSERT_EQ(Buttons().count, 33);
  // The table stays at 33 entries: the extra button is drawn, but it takes the place of "r33" and
  // leaves "r32" alone.
  EXPECT_EQ(Buttons().table[33].result, "last");
  EXPECT_EQ(Buttons().table[32].result, "r32");
  EXPECT_EQ(Cells(3, 40, 43), "▄ L ");
}

// ---- ButtonInput ----
TEST_F(ButtonsTest, FocusKeysMoveTheFocusAroundTheButtons) {
  struct Case {
    int from;
    std::string key;
    int to;
  };
  const Case cases[] = {
      {1, keys::kTab, 2},   {3, keys::kTab, 1},      {1, keys::kShiftTab, 3},
      {2, keys::kShiftTab, 1}, {2, keys::kHome, 1},  {1, keys::kEnd, 3},
      {1, keys::kRight, 2}, {3, keys::kDown, 1},     {1, keys::kLeft, 3},
      {3, keys::kUp, 2},
  };
  for (const Case& c : cases) {
    ClearButtons();
    // The focus is set between clearing and adding, so that button c.from is drawn as the focused
    // one before the key moves the focus.
    Buttons().focused = c.from;
    AddThreeButtons();
    EXPECT_EQ(ButtonInput(false, c.key), "");
    EXPECT_EQ(Buttons().focused, c.to) << "from " << c.from;
    const int columns[] = {0, 11, 21, 31};
    // All three buttons are checked, because a move has to redraw two of them: the old one back to
    // 16 * 9 + 15 and the new one to 16 * 7 + 15.
    for (int i = 1; i <= 3; ++i) {
      const int background = i == c.to ? 7 : 9;
      EXPECT_EQ(Attr(10, columns[i]), 16 * background + 15) << "from " << c.from << " button " << i;
      EXPECT_EQ(Attr(10, columns[i] + 1), 16 * background + 12) << "from " << c.from << " button " << i;
    }
  }
}

TEST_F(ButtonsTest, FocusKeysDoNothingWithoutAFocusedButton) {
  AddThreeButtons();
  const std::string before = ScreenBytes();
  EXPECT_EQ(ButtonInput(false, keys::kTab), "");
  EXPECT_EQ(ButtonInput(false, keys::kEnter), "");
  EXPECT_EQ(Buttons().focused, 0);
  EXPECT_EQ(ScreenBytes(), before);
}

TEST_F(ButtonsTest, KeysChooseButtonsByEitherKeyCode) {
  struct Case {
    std::string key;
    std::string result;
    int chosen;
  };
  const Case cases[] = {
      {"g", "g", 2}, {"G", "g", 2}, {keys::AltKey('b'), "b", 3}, {"x", "", 0},
      {keys::kEsc, "", 0}, {keys::kEnter, "", 0},
  };
  AddThreeButtons();
  for (const Case& c : cases) {
    // 99 is no button number. It shows that a key that matches nothing sets the choice to 0 rather
    // than leaving the last one.
    Buttons().chosen = 99;
    EXPECT_EQ(ButtonInput(false, c.key), c.result) << c.key;
    EXPECT_EQ(ChosenButton(), c.chosen) << c.key;
  }
}

TEST_F(ButtonsTest, EnterChoosesTheFocusedButton) {
  Buttons().focused = 3;
  AddThreeButtons();
  EXPECT_EQ(ButtonInput(false, keys::kEnter), "b");
  EXPECT_EQ(ChosenButton(), 3);
}

TEST_F(ButtonsTest, ButtonInputReadsTheKeyItselfWhenAsked) {
  AddThreeButtons();
  Keys("r");
  EXPECT_EQ(ButtonInput(true, ""), "r");
  EXPECT_EQ(ButtonInput(false, ""), "");
}

TEST_F(ButtonsTest, ClicksChooseTheButtonUnderThePress) {
  AddThreeButtons();
  // Green: text from column 21 to 27.
  struct Case {
    int row;
    int column;
    std::string result;
  };
  const Case cases[] = {{10, 21, "g"}, {10, 27, "g"}, {10, 20, ""}, {10, 28, ""}, {11, 22, ""}, {10, 11, "r"}};
  for (const Case& c : cases) {
    Keys("{Click " + std::to_string(c.row) + " " + std::to_string(c.column) + "}");
    std::string result;
    // A press is answered one call later than it is read, so one call is not enough. Adding the
    // results up also shows that a click chooses once: a second answer would give "gg".
    for (int poll = 0; poll < 3; ++poll) result += ButtonInput(true, "");
    EXPECT_EQ(result, c.result) << c.row << "," << c.column;
  }
}

TEST_F(ButtonsTest, TheLeftButtonIsNotedBeforeTheKeyIsRead) {
  // The poll that brings the press is answered with nothing; the next call finds the
  // button down and chooses by the press cell.
  AddThreeButtons();
  Keys("{Click 10 22}");
  EXPECT_EQ(ButtonInput(true, ""), "");
  EXPECT_EQ(ButtonInput(false, ""), "g");
  EXPECT_EQ(ChosenButton(), 2);
}

TEST_F(ButtonsTest, WaitForButtonShowsThePointerOnlyWhileItWaits) {
  AddThreeButtons();
  Keys("");
  // The exception leaves WaitForButton in the middle of its wait, which is why the pointer is
  // still visible afterwards.
  EXPECT_THROW(WaitForButton(), terminal::ScriptExhausted);
  EXPECT_TRUE(Console().Mouse().Visible());

  // A click: the result comes after the release, with the pointer hidden again.
  Keys("{Click 10 32}");
  EXPECT_EQ(WaitForButton(), "b");
  EXPECT_FALSE(Console().Mouse().Visible());
  EXPECT_FALSE(Console().Mouse().AnyDown());
}

// ---- ShowButtonPressed ----

TEST_F(ButtonsTest, ShowButtonPressedGivesTheHitButtonItsBackgroundBack) {
  AddThreeButtons();
  // This call comes first because it records the hit button; ShowButtonPressed takes no argument
  // and works from that record.
  EXPECT_EQ(ButtonInput(false, "g"), "g");
  ShowButtonPressed();
  EXPECT_EQ(Attr(10, 21), 0x9F);
  EXPECT_EQ(Attr(10, 22), 0x9C);
}
// ---- Help mode ----

class ButtonHelpTest : public ButtonsTest {
 protected:
  void SetUp() override {
    ButtonsTest::SetUp();
    testing::WriteFile("ringnote.hlp", "First entry line\r\n**\r\nThe green button\r\nchooses green.\r\n**\r\n");
    Help().currentHelpFile = "ringnote.hlp";
    Buttons().helpMode = true;
    AddThreeButtons();
    // A help context is the byte offset of the entry in the file: 16 characters + 2 for the line
    // end + "**" + 2 for its line end = 22.
    Buttons().table[2].helpContext = 22;  // the second entry
  }
};

TEST_F(ButtonHelpTest, HotKeyShowsTheButtonsHelpInsteadOfChoosingIt) {
  Keys("g");
  RunUntilScriptEnds([&] { ButtonInput(true, ""); });
  // An empty line above and below the entry; the window starts on row 1, white on brown.
  EXPECT_NE(Row(1).find(" ZAB Helpora "), std::string::npos);
  EXPECT_NE(Row(3).find("The green button"), std::string::npos);
  EXPECT_NE(Row(4).find("chooses green."), std::string::npos);
  EXPECT_EQ(Console().ScreenText().find("First entry"), std::string::npos);
  const size_t text = Console().Screen().RowChars(3).find("The green");
  ASSERT_NE(text, std::string::npos);
  // The found position counts from 0 and Attr counts columns from 1.
  EXPECT_EQ(Attr(3, int(text) + 1), 0x6F);
}

TEST_F(ButtonHelpTest, HelpClosesOnAnyInputAndNothingIsChosen) {
  const std::string before = ScreenBytes();
  for (const std::string script : {"gx", "{Click 10 22}{Wait 20}x"}) {
    Keys(script);
    // A stale choice, to see that opening help clears it.
    Buttons().chosen = 7;
    std::string result;
    while (Console().Pending() > 0) result += ButtonInput(true, "");
    EXPECT_EQ(result, "") << script;
    EXPECT_EQ(ChosenButton(), 0) << script;
    EXPECT_EQ(Buttons().hit, 0) << script;
    EXPECT_EQ(ScreenBytes(), before) << script;
  }
}

TEST_F(ButtonHelpTest, ButtonWithoutHelpShowsNothing) {
  const std::string before = ScreenBytes();
  Keys("rb");
  // The "r" is used up without a result, and the "b" must stay in the script.
  EXPECT_EQ(ButtonInput(true, ""), "");
  EXPECT_EQ(Console().Pending(), 1u);  // nothing waited for a key
  EXPECT_EQ(ScreenBytes(), before);
}

TEST_F(ButtonHelpTest, EnterOnTheFocusedButtonStillChooses) {
  ClearButtons();
  Buttons().focused = 1;
  AddThreeButtons();
  EXPECT_EQ(ButtonInput(false, keys::kEnter), "r");
}

TEST_F(ButtonHelpTest, ChoiceBoxInHelpModeOnlyEndsByEnter) {
  // Entry 0 is a filler, as the buttons count from 1. Had the "e" chosen, the result would be "e";
  // "c" comes from Enter on the first button.
  std::vector<std::string> labels{"", "&Contracts", "Wr&estler Heat"};
  Keys("e{Click 12 50}{Enter}");
  EXPECT_EQ(ChoiceBox(0, "Which file do you wish to change now ?", 2, labels,
                      BoxScreen::kSaveAndRestore), "c");
  EXPECT_EQ(ChosenButton(), 1);
}

}  // namespace
}  // namespace booktune::ui
