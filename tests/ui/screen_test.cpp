/*
 * Tests how key strings become codes, how the colour file is read, and how the mouse, waiting and
 * output wrappers behave on a scripted console. Keys installs a script and sets whether a mouse is
 * there; PollKey then takes the next scripted event, so a test polls up to the state it needs
 * before it calls the wrapper. Results are read back from the console, from Screen() or from the
 * screen cells.
 */
#include "ui/screen.h"

#include <gtest/gtest.h>

#include <string>

#include "terminal/keys.h"
#include "support/table_case.h"
#include "support/toolkit_test.h"

namespace booktune::ui {
namespace {

namespace keys = terminal::keys;
using testing::ReadFile;
using testing::WriteFile;

class ScreenTest : public testing::ToolkitTest {};

// ---------------------------------------------------------------------------------------
// Key codes

TEST(KeyCodeTest, TurnsKeyStringsIntoCodes) {
  // Letters give the code of their lower-case form and other single characters their own byte
  // value. Alt, Shift+Tab and extended keys come out negative, so they cannot collide with
  // characters.
  const std::vector<testing::TestCase<std::string, int>> cases = {
      {"", 0},
      {"A", 97},
      {"a", 97},
      {"Y", 121},
      {"y", 121},
      {"5", 53},
      {"?", 63},
      {keys::kEnter, 13},
      {keys::kEsc, 27},
      {std::string(1, '\x90'), 144},  // only A-Z have a lower-case form
      {keys::AltKey('q'), -16},
      {keys::AltKey('y'), -21},
      {keys::kShiftTab, -15},
      {keys::kCtrlDelete, -147},
      {keys::Extended(200), -200},
  };
  testing::ForEachCase(cases, [&](const std::string& key, int code) {
    EXPECT_EQ(KeyCode(key), code) << "key of " << key.size() << " bytes";
  });
}

TEST(KeyCodeTest, AltKeyCodeOfCharacters) {
  // The numbers follow the keyboard rows, not the alphabet: q, w and u give 16, 17 and 22, a lies
  // a row lower at 30, z at 44. The digit 0 comes after 9, at 129. Characters without a code give
  // 0.
  const std::vector<testing::TestCase<char, int>> cases = {
      {'W', -17}, {'u', -22}, {'0', -129}, {'?', 0},  {'q', -16}, {'P', -25}, {'a', -30},
      {'l', -38}, {'z', -44}, {'M', -50},  {'1', -120}, {'9', -128}, {' ', 0}, {'&', 0},
      {'\0', 0},
  };
  testing::ForEachCase(cases, [&](char ch, int code) { EXPECT_EQ(AltKeyCode(ch), code) << "character " << int(ch); });
  // The string form looks at the first character alone: "Ok" gives the code of O.
  EXPECT_EQ(AltKeyCode(std::string_view("")), 0);
  EXPECT_EQ(AltKeyCode(std::string_view("Ok")), -24);
}

TEST(KeyCodeTest, HotKeyAnswersToLetterAndAltLetter) {
  EXPECT_EQ(KeyCode("O"), 'o');
  EXPECT_EQ(KeyCode(keys::AltKey('o')), AltKeyCode('o'));
}

// ---------------------------------------------------------------------------------------
// Colour file

TEST_F(ScreenTest, MissingColourFileIsCreatedWithDefaults) {
  // The value 1 differs from all three defaults, so a colour that loading leaves alone fails the
  // checks below.
  Screen().buttonForeground = 1;
  Screen().buttonBackground = 1;
  Screen().hotKeyColour = 1;
  LoadColourFile("..\\zab.ccn");
  EXPECT_EQ(ReadFile(MainFolder() / "zab.ccn"), " 15 \r\n 9 \r\n 12 \r\n");
  EXPECT_EQ(Screen().buttonForeground, 15);
  EXPECT_EQ(Screen().buttonBackground, 9);
  EXPECT_EQ(Screen().hotKeyColour, 12);
}

TEST_F(ScreenTest, ColourFileValuesAreReadAndBadOnesFallBackToDefaults) {
  // Each line is judged on its own: with "abc" followed by 2, the first colour falls back to 15
  // while the second is still read. Only whole numbers from 0 to 15 count, so 16, -1 and 12x are
  // refused.
  struct Case {
    std::string content;
    int foreground, background, hotKey;
  } cases[] = {
      {" 3 \r\n 4 \r\n 5 \r\n", 3, 4, 5},
      {"7\n1\n14\n", 7, 1, 14},
      {"  0\t\r\n15  \r\n+2\r\n", 0, 15, 2},
      {" 0 \r\n 0 \r\n 0 \r\n extra \r\n", 0, 0, 0},
      {"", 15, 9, 12},
      {"\r\n\r\n\r\n", 15, 9, 12},
      {" 3 \r\n", 3, 9, 12},
      {"abc\r\n 2 \r\n", 15, 2, 12},
      {" 16 \r\n -1 \r\n 12x \r\n", 15, 9, 12},
      {" 1 2 \r\n 99999999999999 \r\n 4.5 \r\n", 15, 9, 12},
  };
  for (const Case& c : cases) {
    // Several cases in a row expect the same defaults, so colours left by the case before could
    // otherwise pass as this one's result.
    ResetScreenState();
    WriteFile(MainFolder() / "zab.ccn", c.content);
    LoadColourFile("..\\zab.ccn");
    EXPECT_EQ(Screen().buttonForeground, c.foreground) << c.content;
    EXPECT_EQ(Screen().buttonBackground, c.background) << c.content;
    EXPECT_EQ(Screen().hotKeyColour, c.hotKey) << c.content;
    EXPECT_EQ(ReadFile(MainFolder() / "zab.ccn"), c.content) << "the user's file is kept";
  }
}

// ---------------------------------------------------------------------------------------
// Start-up, error click, mouse

TEST_F(ScreenTest, MousePresenceIsTheConsoles) {
  Keys("", true);
  InitScreen();
  EXPECT_TRUE(MousePresent());
  Keys("", false);
  InitScreen();
  EXPECT_FALSE(MousePresent());
}

TEST_F(ScreenTest, ErrorClickBeepsWithoutWaiting) {
  ErrorClick();
  ErrorClick();
  EXPECT_EQ(Console().BeepCount(), 2);
}

TEST_F(ScreenTest, WithoutMouseThePointerAndButtonsDoNothing) {
  auto& console = Keys("{Press 3 4}{RightPress 3 4}", false);
  console.PollKey();
  console.PollKey();
  ShowPointer();
  EXPECT_FALSE(console.Mouse().Visible());
  EXPECT_FALSE(LeftButtonDown());
  EXPECT_FALSE(RightButtonDown());
  EXPECT_EQ(LastPress().count, 0);
  EXPECT_EQ(ClickedInside(1, 1, 25, 80), 0);
  // The script holds no release, so this has to return without one.
  WaitForMouseRelease();
}

TEST_F(ScreenTest, MouseWrappersAnswerWhatTheDriverHolds) {
  auto& console = Keys("{Move 7 9}{Press 3 4}{Release}{RightPress 5 6}");
  console.PollKey();
  EXPECT_EQ(PointerPosition().row, 7);
  EXPECT_EQ(PointerPosition().column, 9);
  console.PollKey();
  EXPECT_TRUE(LeftButtonDown());
  console.PollKey();
  EXPECT_FALSE(LeftButtonDown());
  console.PollKey();
  EXPECT_TRUE(RightButtonDown());
  // The right press at 5,6 came later, yet the left press at 3,4 is reported: LastPress follows
  // the left button only.
  terminal::ButtonPress press = LastPress();
  EXPECT_EQ(press.row, 3);
  EXPECT_EQ(press.column, 4);
  EXPECT_EQ(press.count, 1);
  EXPECT_EQ(LastPress().count, 0) << "the driver counts presses since the last query";
  ShowPointer();
  EXPECT_TRUE(console.Mouse().Visible());
  HidePointer();
  EXPECT_FALSE(console.Mouse().Visible());
  SetPointerShape('?');
  EXPECT_EQ(console.Mouse().Shape(), '?');
}

TEST_F(ScreenTest, ClickedInsideCountsCornersAndWaitsForTheRelease) {
  // The rectangle covers rows 5 to 8 and columns 10 to 20. The hits are its corners and one inner
  // cell; each miss lies one cell beyond a different edge.
  struct Case {
    int row, column, inside;
  } cases[] = {
      {5, 10, 1}, {5, 20, 1}, {8, 10, 1}, {8, 20, 1}, {6, 15, 1},
      {4, 10, 0}, {5, 9, 0},  {9, 20, 0}, {8, 21, 0},
  };
  for (const Case& c : cases) {
    auto& console = Keys("{Press " + std::to_string(c.row) + " " + std::to_string(c.column) +
                         "}{Release}");
    console.PollKey();
    EXPECT_EQ(ClickedInside(5, 10, 8, 20), c.inside) << c.row << "," << c.column;
    // A hit has consumed the scripted release. After a miss the release is still unread, so the
    // button stays down.
    EXPECT_EQ(console.Mouse().AnyDown(), c.inside == 0) << "released only after a hit";
  }
}

TEST_F(ScreenTest, ClickedInsideNeedsTheLeftButtonDown) {
  auto& console = Keys("{Click 6 12}{RightPress 6 12}");
  console.PollKey();
  console.PollKey();  // released again
  EXPECT_EQ(ClickedInside(5, 10, 8, 20), 0);
  console.PollKey();  // right button down
  EXPECT_EQ(ClickedInside(5, 10, 8, 20), 0);
}

TEST_F(ScreenTest, WaitAnyInputConsumesOneKey) {
  auto& console = Keys("ab");
  WaitAnyInput();
  EXPECT_EQ(console.Pending(), 1u);
  EXPECT_EQ(console.PollKey(), "b");
}

TEST_F(ScreenTest, WaitAnyInputEndsOnAClickAfterItsRelease) {
  for (const char* script : {"{Click 3 3}x", "{RightClick 3 3}x"}) {
    auto& console = Keys(script);
    WaitAnyInput();
    EXPECT_FALSE(console.Mouse().AnyDown()) << script;
    EXPECT_EQ(console.PollKey(), "x") << script;
  }
}

TEST_F(ScreenTest, WaitAnyInputFirstWaitsForAHeldButtonToBeReleased) {
  auto& console = Keys("{Press 2 2}");
  console.PollKey();
  // If the held button counted as input, the wait would end at its release and leave k pending.
  console.Append("{Release}{Wait 20}k");
  WaitAnyInput();
  EXPECT_EQ(console.Pending(), 0u) << "the held button does not count as the input";
}

TEST_F(ScreenTest, PositionedOutputUsesTheCurrentColours) {
  SetColours(kWhite, kRed);
  // From column 79 only two characters fit on the row, so c wraps to column 1 of row 4.
  Locate(3, 79);
  Print("abc");
  EXPECT_EQ(Cells(3, 79, 80), "ab");
  EXPECT_EQ(Cells(4, 1, 1), "c");
  EXPECT_EQ(Attr(3, 79), 16 * kRed + kWhite);
  SetColours(kYellow, kBlue);
  ClearScreen();
  EXPECT_EQ(Attr(25, 80), 16 * kBlue + kYellow);
  EXPECT_EQ(Row(3), std::string(80, ' '));
}

}  // namespace
}  // namespace booktune::ui
