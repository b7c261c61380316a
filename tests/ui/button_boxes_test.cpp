#include "ui/buttons.h"

#include <string>
#include <vector>

#include "support/table_case.h"
#include "ui/buttons_fixture.h"
#include "ui/screen.h"

namespace booktune::ui {
namespace {

// ---- Button boxes ----

TEST_F(ButtonsTest, SecondButtonOfARowTakesTheWholeRemainingWidth) {
  // W = 26: A = 28, the two buttons need 11 + 6 and leave 11.
  std::vector<std::string> labels{"", "&Cancel", "&OK"};
  RunUntilScriptEnds([&] {
    ButtonBox(0, "Do you want to go on now ?", 2, labels, {0, 99, 111},
              {0, AltKeyCode('c'), AltKeyCode('o')}, {"", "c", "o"}, {});
  });
  // left = 24, top = NEAREST(12 - 6 / 2) = 9, button row 12.
  EXPECT_EQ(Row(9), "                        ╔══════════════════════════════╗                        ");
  EXPECT_EQ(Row(10), "                        ║  Do you want to go on now ?  ║                        ");
  EXPECT_EQ(Row(12), "                        ║ ▄ Cancel              ▄ OK   ║                        ");
  EXPECT_EQ(Row(13), "                        ║ ▀▀▀▀▀▀▀▀              ▀▀▀▀   ║                        ");
  EXPECT_EQ(Row(14), "                        ╚══════════════════════════════╝                        ");
  EXPECT_EQ(Console().Screen().CharAt(12, 27), 220);
  EXPECT_EQ(Console().Screen().CharAt(12, 49), 220);  // 27 + 11 + 11
  EXPECT_EQ(Buttons().table[2].endColumn, 24 + 28 + 1);
}

TEST_F(ButtonsTest, SingleButtonIsCentredWithHalvesToEven) {
  // W = 18: A = 20, left = 28, the button starts at column 31 before it is moved.
  struct Case {
    std::string label;
    int remaining;
    int column;
  };
  const Case cases[] = {
      {"&Go on there", 5, 33},  // NEAREST(2.5) = 2
      {"&Continue", 7, 35},     // NEAREST(3.5) = 4
      {"&Proceed", 8, 35},
  };
  for (const Case& c : cases) {
    std::vector<std::string> labels{"", c.label};
    Keys("");
    RunUntilScriptEnds(
        [&] { ButtonBox(0, "Please wait for it", 1, labels, {0, 13}, {0, 0}, {"", "x"},
                                 {.screen = BoxScreen::kDrawOver}); });
    EXPECT_EQ(Console().Screen().CharAt(12, c.column), 220) << c.label;
    EXPECT_EQ(Cells(12, c.column + 1, c.column + 2), " " + c.label.substr(1, 1)) << c.label;
  }
}

TEST_F(ButtonsTest, ButtonWiderThanTheMessageWidensTheBox) {
  // "Pick" gives W = 4 (A = 6); "Wrestler Heat" needs 17, so W grows to 15.
  std::vector<std::string> labels{"", "&Contracts", "Wr&estler Heat"};
  Keys("");
  RunUntilScriptEnds([&] { ChoiceBox(0, "Pick", 2, labels, BoxScreen::kSaveAndRestore); });
  // BW = 21, left = 29; "Contracts" (13) leaves 4 and is centred by 2; Heat fills its row.
  EXPECT_EQ(Row(8), "                             ╔═══════════════════╗                              ");
  EXPECT_EQ(Row(11), "                             ║   ▄ Contracts     ║                              ");
  EXPECT_EQ(Row(13), "                             ║ ▄ Wrestler Heat   ║                              ");
  EXPECT_EQ(Row(15), "                             ╚═══════════════════╝                              ");
}

TEST_F(ButtonsTest, BoxWiderThanTheScreenRoundsItsLeftColumnDown) {
  // A 77-character label needs 81 columns: W grows to 79, BW = 85 and
  // left = floor(-5 / 2) = -3, so the button is added at column 0 and its label starts
  // at column 2.
  std::vector<std::string> labels{"", "&A" + std::string(76, 'b')};
  Keys("");
  RunUntilScriptEnds([&] { ChoiceBox(5, "x", 1, labels, BoxScreen::kDrawOver); });
  EXPECT_EQ(Row(8), " A" + std::string(76, 'b') + "  ");
  EXPECT_EQ(Buttons().table[1].startColumn, 1);
  EXPECT_EQ(Buttons().table[1].endColumn, 79);
}

TEST_F(ButtonsTest, ChoiceBoxResultsFromHotKeysAndClicksWhileMissesDoNothing) {
  const std::vector<testing::TestCase<std::string, std::string>> cases = {
      {"E", "e"}, {"e", "e"}, {"{Alt+E}", "e"}, {"c", "c"}, {"{Alt+C}", "c"},
      {"x{Esc}{Tab}{Enter}", "e"},
      // W = 38: left = 18; Contracts text from 22 to 32, Wrestler Heat from 45 to 59, row 12.
      {"{Click 12 22}", "c"},
      {"{Click 12 32}", "c"},
      {"{Click 12 59}", "e"},
      {"{Click 12 33}{Click 12 21}{Click 13 25}{Click 12 44}{Click 12 60}{Click 12 50}", "e"},
  };
  testing::ForEachCase(cases, [&](const std::string& script, const std::string& result) {
    std::vector<std::string> labels{"", "&Contracts", "Wr&estler Heat"};
    Keys(script);
    EXPECT_EQ(ChoiceBox(0, "Which file do you wish to change now ?", 2, labels,
                        BoxScreen::kSaveAndRestore), result);
  });
}

TEST_F(ButtonsTest, LabelWithoutHotKeyReturnsNothingAndDoesNotEndTheBox) {
  // "Plain" has the focus; Enter or a click on it gives "", then another button ends it.
  const std::vector<testing::TestCase<std::string, int>> cases = {
      {"p{Enter}g", 2},
      {"{Click 12 25}{Tab}{Enter}", 2},
      {"{Enter}{End}{Enter}", 2},
  };
  testing::ForEachCase(cases, [&](const std::string& script, int chosen) {
    std::vector<std::string> labels{"", "Plain", "&Go"};
    Keys(script);
    EXPECT_EQ(ChoiceBox(0, "Which file do you wish to change now ?", 2, labels,
                        BoxScreen::kSaveAndRestore), "g");
    EXPECT_EQ(ChosenButton(), chosen);
    EXPECT_EQ(Console().Pending(), 0u);
  });
}

TEST_F(ButtonsTest, ChoiceBoxNumericRestIsTheWholeRestInLowerCase) {
  struct Case {
    std::string label;
    std::string script;
    std::string result;
  };
  const Case cases[] = {
      {"&12 Rounds", "1", "12 rounds"},
      {"&12 Rounds", "{Alt+1}", "12 rounds"},
      {"Bout &3X", "3", "3x"},
      {"&0 Falls", "0", "0"},
      {"&007 Agent", "0", "007 agent"},
      {"&Xy 12", "x", "x"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> labels{"", c.label, "&Quit"};
    Keys(c.script);
    EXPECT_EQ(ChoiceBox(0, "Which one ?", 2, labels,
                        BoxScreen::kSaveAndRestore), c.result) << c.label;
    EXPECT_EQ(ChosenButton(), 1) << c.label;
  }
}

TEST_F(ButtonsTest, ChoiceBoxWithMinusOneCountsUpToTheLastNonEmptyLabel) {
  std::vector<std::string> labels{"", "&Alpha", "&Beta", "", ""};
  Keys("{End}{Enter}");
  EXPECT_EQ(ChoiceBox(0, "Which one ?", -1, labels, BoxScreen::kSaveAndRestore), "b");
  EXPECT_EQ(ChosenButton(), 2);
}

TEST_F(ButtonsTest, AskYesNo) {
  struct Case {
    std::string script;
    int defaultButton;
    std::string answer;
    int focusAfter;
  };
  const Case cases[] = {
      {"{Enter}", 2, "n", 2},
      {"{Tab}{Enter}", 2, "y", 1},
      {"Y", 2, "y", 2},
      {"{Alt+Y}", 2, "y", 2},
      {"{Enter}", 1, "y", 1},
      {"{Esc}q{Right}{Enter}", 1, "n", 2},
  };
  for (const Case& c : cases) {
    FillScreenWithPattern();
    const std::string before = ScreenBytes();
    Keys(c.script);
    EXPECT_EQ(AskYesNo(0, "Are you sure ?", c.defaultButton), c.answer) << c.script;
    EXPECT_EQ(Buttons().focused, c.focusAfter) << c.script;
    EXPECT_EQ(ScreenBytes(), before) << c.script;
  }
}

TEST_F(ButtonsTest, AYesNoQuestionFitsWhileItsWholeBoxIsOnTheScreen) {
  // Lines wide enough for Yes and No to share one row.
  auto lines = [](int n) {
    std::string text;
    for (int k = 1; k <= n; ++k) text += (k > 1 ? "|" : "") + std::string("Line of the question ") + std::to_string(k);
    return text;
  };
  struct Case {
    int top;
    int lines;
    bool fits;
  } cases[] = {
      {10, 10, true},   // rows 10 to 24
      {10, 11, false},  // the bottom frame line would stand on row 25
      {0, 20, true},    // centred on top 0: the window is one row shorter
      {0, 21, false},
      {1, 19, true},
      {1, 20, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(YesNoQuestionFits(c.top, lines(c.lines)), c.fits) << c.top << " " << c.lines;
  }
  EXPECT_FALSE(YesNoQuestionFits(10, std::string(2000, 'x')));
}

TEST_F(ButtonsTest, AQuestionTooLongForTheScreenCanStillBeAnswered) {
  std::string question;
  for (int k = 1; k <= 30; ++k) question += (k > 1 ? "|" : "") + std::string("Line of the question ") + std::to_string(k);
  for (int top : {0, 10}) {
    Keys("n");
    EXPECT_EQ(AskYesNo(top, question, 1), "n") << top;
  }
  Keys("");
  RunUntilScriptEnds([&] { AskYesNo(10, question, 1); });
  EXPECT_NE(Row(24).find(" Yes "), std::string::npos) << Row(24);
  EXPECT_NE(Row(24).find(" No "), std::string::npos) << Row(24);
  EXPECT_NE(Row(11).find("Line of the question 1 "), std::string::npos) << "the message keeps its first lines";
}

TEST_F(ButtonsTest, AskYesNoBoxShowsTheDefaultFocused) {
  Keys("");
  RunUntilScriptEnds([&] { AskYesNo(0, "Are you sure you would like to go on ?", 2); });
  // W = 38: left = 18, A = 40; Yes at 21, No moved to 21 + 7 + 27 = 55; top 9, row 12.
  EXPECT_EQ(Row(12), "                  ║ ▄ Yes                             ▄ No   ║                  ");
  EXPECT_EQ(Attr(12, 23), 0x9C);
  EXPECT_EQ(Attr(12, 56), 0x7F);
  EXPECT_EQ(Attr(12, 57), 0x7C);
}

TEST_F(ButtonsTest, MessageBoxClosesOnEnterOAndAClickAndRestoresTheScreen) {
  // "Card deleted." : W = 13, left = 30, top 9; OK at column 37, its text 38 to 41, row 12.
  const std::string scripts[] = {"{Enter}", "O", "o", "{Click 12 38}", "{Click 12 36}{Tab}{Click 12 41}"};
  for (const std::string& script : scripts) {
    FillScreenWithPattern();
    const std::string before = ScreenBytes();
    Keys(script);
    ShowMessage("Card deleted.");
    EXPECT_EQ(ScreenBytes(), before) << script;
    EXPECT_EQ(Console().Pending(), 0u) << script;
    EXPECT_EQ(Buttons().count, 0);
  }
}

TEST_F(ButtonsTest, MessageBoxLayout) {
  Keys("{Alt+O}");
  RunUntilScriptEnds([&] { ShowMessage("Card deleted."); });
  EXPECT_EQ(Row(9), "                              ╔═════════════════╗                               ");
  EXPECT_EQ(Row(10), "                              ║  Card deleted.  ║                               ");
  EXPECT_EQ(Row(12), "                              ║     ▄ OK        ║                               ");
  EXPECT_EQ(Row(14), "                              ╚═════════════════╝                               ");
  EXPECT_EQ(Attr(12, 38), 0x9F);  // no button has the focus
}

TEST_F(ButtonsTest, MessageIsWrappedAtFiftyAndPlacedAtTheGivenTop) {
  const std::string message =
      "The card files of this circuit are damaged. Card deletion is not possible until they "
      "are repaired.";
  Keys("");
  RunUntilScriptEnds([&] { MessageBoxAt(3, message); });
  // At 50 the first line ends before "deletion"; at the box's own 65 it would not.
  EXPECT_NE(Row(3).find("╔"), std::string::npos);
  EXPECT_NE(Row(4).find("The card files of this circuit are damaged. Card"), std::string::npos);
  EXPECT_EQ(Row(4).find("deletion"), std::string::npos);
  EXPECT_NE(Row(5).find("deletion is not possible until they are repaired."), std::string::npos);
}

TEST_F(ButtonsTest, LongMessageIsWrappedWiderUpToSeventySeven) {
  struct Case {
    std::string word;
    int words;
    int perLine;  // words on the first line
    int left;     // the window's left column
  };
  const Case cases[] = {
      // 23 separators at 65 to 71 and 22 at 72; 73 gives 20: nine words a line, W = 72.
      {"wordy7x", 185, 9, 1},
      // 23 separators at every width up to 77 (78 would give 19, but is not tried): six
      // words a line, W = 66.
      {"abcdefghij", 140, 6, 4},
  };
  for (const Case& c : cases) {
    std::string message;
    std::string firstLine;
    for (int i = 0; i < c.words; ++i) message += (i ? " " : "") + c.word;
    for (int i = 0; i < c.perLine; ++i) firstLine += (i ? " " : "") + c.word;
    std::vector<std::string> labels{"", "&OK"};
    SetColours(kYellow, kBlue);
    ClearScreen();
    Keys("");
    RunUntilScriptEnds(
        [&] { ButtonBox(0, message, 1, labels, {0, 13}, {0, 0}, {"", "x"},
                                 {.screen = BoxScreen::kDrawOver}); });
    // Taller than the screen: the box starts on row 1.
    EXPECT_EQ(Row(1).find("╔"), size_t(c.left)) << c.word;
    EXPECT_EQ(Cells(2, c.left + 4, c.left + 4 + int(firstLine.size())), firstLine + " ") << c.word;
  }
}

TEST_F(ButtonsTest, ButtonsOnlyDrawsNoWindow) {
  std::vector<std::string> labels{"", "&Cancel", "&OK"};
  Keys("");
  const std::string before = Row(9) + Row(10);
  RunUntilScriptEnds([&] {
    ButtonBox(0, "Do you want to go on now ?", 2, labels, {0, 99, 111}, {0, 0, 0}, {"", "c", "o"},
              {.screen = BoxScreen::kButtonsOnly});
  });
  EXPECT_EQ(Row(9) + Row(10), before);
  EXPECT_EQ(Cells(12, 27, 35), "▄ Cancel ");
}

TEST_F(ButtonsTest, EleventhRowCutsEveryLabelBeforeItsLastBlank) {
  // A = 32 (W = 30): "Axx beta gamma" needs 18, so every label takes a row of its own and
  // eleven rows would be needed; cut to "Axx beta" (12) two share a row: six rows.
  const std::string message = "Choose one of these labels now";
  std::vector<std::string> labels{""};
  for (char letter = 'a'; letter <= 'k'; ++letter) labels.push_back(std::string("&") + letter + "xx beta gamma");
  labels[3] = "&cxxbetagamma";  // no blank: stays
  Keys("");
  RunUntilScriptEnds([&] { ChoiceBox(0, message, 11, labels, BoxScreen::kSaveAndRestore); });

  std::vector<std::string> expected{""};
  for (char letter = 'a'; letter <= 'k'; ++letter) expected.push_back(std::string("&") + letter + "xx beta");
  expected[3] = "&cxxbetagamma";
  EXPECT_EQ(labels, expected);

  // Rows: a b | c d | e f | g h | i j | k -> 6 rows, BH = 16, top = 4, rows 7 to 17.
  EXPECT_NE(Row(7).find("axx beta"), std::string::npos);
  EXPECT_NE(Row(7).find("bxx beta"), std::string::npos);
  EXPECT_NE(Row(9).find("cxxbetagamma"), std::string::npos);
  EXPECT_NE(Row(17).find("kxx beta"), std::string::npos);
  EXPECT_NE(Row(19).find("╚"), std::string::npos);
  EXPECT_EQ(Buttons().count, 11);
}

TEST_F(ButtonsTest, LabelsThatCannotShrinkStillGiveABox) {
  // Twelve labels without blanks, one per row: the box grows past ten rows (and past the
  // screen); it is drawn from row 1 and the buttons that fit on the screen work.
  std::vector<std::string> labels{""};
  for (char letter = 'a'; letter <= 'l'; ++letter) labels.push_back(std::string("&") + letter + "xxxxxxxxxxxxxxx");
  const std::vector<std::string> original = labels;
  Keys("c");
  EXPECT_EQ(ChoiceBox(0, "Choose one of these labels now", 12, labels,
                      BoxScreen::kSaveAndRestore), "c");
  EXPECT_EQ(labels, original);
  EXPECT_EQ(ChosenButton(), 3);
}

TEST_F(ButtonsTest, TallBoxStartsOnTheFirstRow) {
  std::vector<std::string> labels{""};
  for (char letter = 'a'; letter <= 'l'; ++letter) labels.push_back(std::string("&") + letter + "xxxxxxxxxxxxxxx");
  Keys("");
  RunUntilScriptEnds([&] { ChoiceBox(0, "Choose one of these labels now", 12, labels,
                                     BoxScreen::kSaveAndRestore); });
  // BH = 2 * 12 + 3 + 1 = 28: top row 1, buttons on rows 4, 6, ..., 24; the last two
  // rows would fall below the screen and are not added.
  EXPECT_NE(Row(1).find("╔"), std::string::npos);
  EXPECT_NE(Row(2).find("Choose one"), std::string::npos);
  EXPECT_NE(Row(4).find("axxxxxxxxxxxxxxx"), std::string::npos);
  EXPECT_NE(Row(24).find("kxxxxxxxxxxxxxxx"), std::string::npos);
  EXPECT_EQ(Buttons().count, 11);
}

// ---- InputBox ----

TEST_F(ButtonsTest, InputBoxLayout) {
  Keys("");
  RunUntilScriptEnds([&] { InputBox("Enter the new name of the title", 20, "Old", "Rename"); });
  // Text + "||": W = 32, left = 21, right = 57; rows 10 to 14; field at column 31, row 13.
  EXPECT_EQ(Row(10), "                     ╔═════════════ Rename ══════════════╗                      ");
  EXPECT_EQ(Row(11), "                     ║  Enter the new name of the title  ║                      ");
  EXPECT_EQ(Row(12), "                     ║                                   ║                      ");
  EXPECT_EQ(Cells(13, 31, 34), "Old█");
  EXPECT_EQ(Row(14), "                     ╚═══════════════════════════════════╝                      ");
  EXPECT_EQ(Attr(13, 31), 0x4F);  // the field in 15 on 4
  EXPECT_EQ(Attr(15, 21), 0x08);  // shadow
}

TEST_F(ButtonsTest, InputBoxPlacesTheFieldOnTheLastEmptyLine) {
  struct Case {
    std::string prompt;
    int width;
    int top;
    int fieldRow;
    int fieldColumn;
  };
  const Case cases[] = {
      {"Name ?", 10, 10, 13, 36},
      {"Line one|Line two", 7, 10, 14, 38},                  // NEAREST(9.5), NEAREST(13.5), NEAREST(37.5)
      {"One|Two|Three", 30, 9, 14, 26},
      {"One|Two|Three|Four", 25, 8, 14, 28},                 // NEAREST(8.5), NEAREST(14.5), NEAREST(28.5)
  };
  for (const Case& c : cases) {
    SetColours(kYellow, kBlue);
    ClearScreen();
    Keys("");
    RunUntilScriptEnds([&] { InputBox(c.prompt, c.width, "ab", ""); });
    EXPECT_NE(Row(c.top).find("╔"), std::string::npos) << c.prompt;
    EXPECT_EQ(Row(c.top - 1).find("╔"), std::string::npos) << c.prompt;
    EXPECT_EQ(Cells(c.fieldRow, c.fieldColumn, c.fieldColumn + 2), "ab█") << c.prompt;
  }
}

TEST_F(ButtonsTest, InputBoxWrapsALongPromptAt56) {
  const std::string prompt =
      "Please enter the number of cards that the wrestler stays out injured, from 0 to 99 :";
  Keys("");
  RunUntilScriptEnds([&] { InputBox(prompt, 2, "", ""); });
  // Two lines: c = 1, top 10, field row 14.
  EXPECT_NE(Row(11).find("Please enter the number of cards"), std::string::npos);
  EXPECT_NE(Row(12).find("from 0 to 99 :"), std::string::npos);
  EXPECT_EQ(Console().Screen().CharAt(14, 40), 219);
}

TEST_F(ButtonsTest, InputBoxReturnsTheTrimmedEditAndRestoresTheScreen) {
  FillScreenWithPattern();
  const std::string before = ScreenBytes();
  Keys("{Backspace}{Backspace}{Backspace}{Backspace}{Backspace}  New  {Enter}");
  EXPECT_EQ(InputBox("New name ?", 20, "Old Title", "Rename"), "Old   New");
  EXPECT_EQ(ScreenBytes(), before);

  Keys("{Enter}");
  EXPECT_EQ(InputBox("New name ?", 20, "  padded  ", ""), "padded");
}

}  // namespace
}  // namespace booktune::ui
