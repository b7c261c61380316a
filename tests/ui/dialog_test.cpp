/*
 * Runs whole dialogs from layout texts with scripted keys and clicks, then looks at the screen and
 * at the values handed back. A layout is parsed into a header and control records; RunDialog draws
 * them, fills them from DialogValues, and passes input to check boxes, input fields and buttons
 * until an exit key closes it. Entry 0 of the shared DialogValues receives the closing key and the
 * entries from 1 belong to the controls, so values must be set before each run. A change handler
 * is called after a control changes and may alter values, ask for a new edit or run another
 * dialog. The last tests cover help mode and the parser alone.
 */
#include "ui/dialog.h"

#include <functional>
#include <vector>

#include "terminal/cp437.h"
#include "terminal/scripted_console.h"
#include "settings/comments.h"
#include "support/table_case.h"
#include "support/toolkit_test.h"
#include "ui/buttons.h"
#include "ui/field_edit.h"
#include "ui/screen.h"

namespace booktune::ui {
namespace {

// The Comments dialog's own layout: a real one, drawn and run by the toolkit.
using settings::kCommentsLayout;

// Three check boxes A, B, C (controls 1 to 3) with the given groups, Cancel and OK.
std::string BoxesLayout(std::string_view groups) {
  // The header gives left, right, top, height, number of controls, exit keys, groups and help
  // file. Each record gives row, column, label, kind, preset and help context. Kind -2 is a check
  // box, -1 a button, -3 a static label, and a positive kind is an input field of that width. The
  // number of controls must match the records that follow.
  return "10,70,3,15,5,\"oc\",\"" + std::string(groups) + "\",ringnote.hlp\n" +
         "5,12,\"Box &A\",-2,\"\",0\n"
         "7,12,\"Box &B\",-2,\"\",-1\n"
         "9,12,\"Box &C\",-2,\"\",-1\n"
         "12,40,\"&Cancel\",-1,\"\",-1\n"
         "12,55,\"&OK\",-1,\"\",-1\n";
}

// Input fields 1 and 3 around check box 2; a static label, a rule and an empty label.
constexpr std::string_view kFieldsLayout =
    "10,70,3,16,8,\"oc\",\"\",ringnote.hlp\n"
    "5,12,\"&Name\",10,\"\",-1\n"
    "7,12,\"&Flag\",-2,\"\",-1\n"
    "9,12,\"&Town\",6,\"\",-1\n"
    "14,40,\"&Cancel\",-1,\"\",-1\n"
    "14,55,\"&OK\",-1,\"\",-1\n"
    "11,12,\"A label, with a comma, far too long for the window it stands in\",-3,\"\",-1\n"
    "12,12,\"\xC4\",-3,\"\",-1\n"
    "13,12,\"\",-3,\"\",-1\n";

class DialogTest : public testing::ToolkitTest {
 protected:
  void SetValues(std::initializer_list<const char*> values) {
    // Starts at 1 because entry 0 holds the closing key. Entries beyond the given values keep what
    // an earlier run left in them.
    int i = 1;
    for (const char* v : values) DialogValues()[size_t(i++)] = v;
  }
  // Runs the dialog until the script is used up, to look at the screen while it is open.
  void RunUntilIdle(std::string_view layout, std::string_view script,
                    const ChangeHandler& onChange = {}) {
    Keys(script);
    // The exception ends the run before the dialog can close, so the screen is not given back and
    // can be examined.
    EXPECT_THROW(RunDialog(layout, 0, onChange), terminal::ScriptExhausted);
  }
};

TEST_F(DialogTest, CommentsDialogKeysAndValuesCopiedBack) {
  SetValues({"1", "0", ""});
  Console().Screen().SetColours(14, 1);
  Console().Screen().Clear();
  std::string before = Console().ScreenText();
  Keys("d{Alt+I}o");
  RunDialog(kCommentsLayout, 0);
  EXPECT_EQ(DialogValues()[0], "o");
  EXPECT_EQ(ChosenButton(), 2);
  EXPECT_EQ(DialogValues()[1], "1") << "untouched";
  EXPECT_EQ(DialogValues()[2], "1");
  EXPECT_EQ(DialogValues()[3], "1");
  EXPECT_EQ(Console().ScreenText(), before) << "the screen is restored";
  EXPECT_EQ(FieldEditing().inDialog, 0);

  // "e" unticks box 1, while Alt+D and "d" tick box 2 off and on again. Closing with Cancel still
  // copies the values back, so a caller has to look at entry 0 before using them.
  Keys("e{Alt+D}dc");
  RunDialog(kCommentsLayout, 0);
  EXPECT_EQ(DialogValues()[0], "c");
  EXPECT_EQ(DialogValues()[1], "0") << "unchecked";
  EXPECT_EQ(DialogValues()[2], "1");
}

TEST_F(DialogTest, CommentsDialogIsDrawnAsTheLayoutSays) {
  SetValues({"1", "2", "0"});
  Console().Screen().SetColours(14, 1);
  Console().Screen().Clear();
  RunUntilIdle(kCommentsLayout, "");
  // The help marker stands in place of the upper left corner. The value "2" shows as a filled box.
  // The first and last columns lie outside the frame and must stay blank.
  const char* expected[] = {
      " ?═══════════════════════════════════════════╗ ",
      " ║                                           ║ ",
      " ║    Enter Comments For Every Match [X]     ║ ",
      " ║                                           ║ ",
      " ║  Disable Comments In Card Results [■]     ║ ",
      " ║                                           ║ ",
      " ║   Disable Comments At End Of Card [ ]     ║ ",
      " ║                                           ║ ",
      " ║                                           ║ ",
      " ║                          ▄ Cancel  ▄ OK   ║ ",
      " ║                          ▀▀▀▀▀▀▀▀  ▀▀▀▀   ║ ",
      " ╚═══════════════════════════════════════════╝ ",
  };
  for (int i = 0; i < 12; ++i) EXPECT_EQ(Cells(5 + i, 18, 64), expected[i]) << "row " << 5 + i;
  EXPECT_EQ(Attr(7, 24), 16 * 4 + Screen().hotKeyColour) << "hot-key letter E";
  EXPECT_EQ(Attr(7, 25), 16 * 4 + 15) << "label";
  EXPECT_EQ(Attr(11, 24), 16 * 4 + Screen().hotKeyColour) << "hot-key letter i";
  // The box has its own colours, black on 3, from the opening bracket at column 55 to the closing
  // one at 57.
  EXPECT_EQ(Attr(7, 55), 16 * 3 + 0) << "box";
  EXPECT_EQ(Attr(7, 57), 16 * 3 + 0);
  EXPECT_EQ(Attr(5, 19), 16 * 4 + 15) << "help marker";
  EXPECT_EQ(Attr(14, 48), 16 * 7 + Screen().hotKeyColour) << "the first button has the focus";
}

TEST_F(DialogTest, FocusArgumentAndEnterOnTheFocusedButton) {
  // The result is the button that has the focus at the end, not the one that closed the dialog:
  // with focus 2 the key "c" closes by Cancel and still returns 2. Focus 0 works like focus 1.
  struct Case {
    int focus;
    const char* script;
    const char* closedBy;
    int result;
  } cases[] = {{0, "{Enter}", "c", 1}, {2, "{Enter}", "o", 2}, {1, "{Tab}{Enter}", "o", 2},
               {2, "c", "c", 2}};
  for (const Case& c : cases) {
    SetValues({"0", "0", "0"});
    Keys(c.script);
    EXPECT_EQ(RunDialog(kCommentsLayout, c.focus), c.result) << c.focus << c.script;
    EXPECT_EQ(DialogValues()[0], c.closedBy) << c.focus << c.script;
  }
}

TEST_F(DialogTest, CheckBoxGroups) {
  // A group between "#" signs allows one ticked box or none, a group between "|" signs keeps one
  // ticked. In the case "cb" with "|+1+2+|+3+50+51+|", "c" ticks box 3 in the second group, then
  // "b" ticks box 2 and unticks box 1 in the first, which gives 0, 1, 1. Numbers that belong to no
  // check box are accepted and have no effect.
  struct Case {
    const char* groups;
    std::vector<std::string> before;
    const char* keys;
    std::vector<std::string> after;
  } cases[] = {
      {"", {"0", "1", "0"}, "abc", {"1", "0", "1"}},
      {"#+2+3+#", {"0", "1", "0"}, "c", {"0", "0", "1"}},
      {"#+2+3+#", {"0", "1", "0"}, "cc", {"0", "0", "0"}},  // at most one
      {"|+2+3+|", {"0", "1", "0"}, "b", {"0", "1", "0"}},   // exactly one stays checked
      {"|+2+3+|", {"0", "1", "0"}, "c", {"0", "0", "1"}},
      {"+1+2+#+3+#", {"1", "0", "0"}, "b", {"0", "1", "0"}},  // no leading delimiter
      {"|+1+2+|+3+50+51+|", {"1", "0", "0"}, "cb", {"0", "1", "1"}},  // numbers past the controls
      {"#+1+4+5+#", {"1", "0", "0"}, "a", {"0", "0", "0"}},   // numbers of buttons
      {"#+1+2+#", {"2", "0", "0"}, "b", {"2", "1", "0"}},     // a locked box stays locked
      {"#+1+2+#", {" 1 ", "0", "0"}, "b", {"0", "1", "0"}},   // blanks around a value
  };
  for (const Case& c : cases) {
    // All three values are written for each case, since the last run has left its own there.
    for (int i = 0; i < 3; ++i) DialogValues()[size_t(i) + 1] = c.before[size_t(i)];
    Keys(std::string(c.keys) + "o");
    RunDialog(BoxesLayout(c.groups), 0);
    // Entries 1 to 3 are the check boxes; entry 0 would be the closing "o".
    std::vector<std::string> got(DialogValues().begin() + 1, DialogValues().begin() + 4);
    EXPECT_EQ(got, c.after) << c.groups << " " << c.keys;
  }
}

TEST_F(DialogTest, GroupMembersAreRedrawnWhenUnchecked) {
  SetValues({"0", "1", "0"});
  // Only box C gets a key, but box B has to be drawn again too, or the screen would show two
  // ticked boxes in a group that allows one.
  RunUntilIdle(BoxesLayout("#+2+3+#"), "c");
  EXPECT_EQ(Cells(7, 18, 20), "[ ]");
  EXPECT_EQ(Cells(9, 18, 20), "[X]");
}

TEST_F(DialogTest, LockedBoxNeverChangesAndCallsNoHandler) {
  SetValues({"2", "0", "0"});
  std::vector<int> changed;
  // Column 20 is the last cell that answers for box A: 12 + 6 label characters with "&" + 2.
  Keys("a{Click 5 20}ao");
  RunDialog(BoxesLayout(""), 0, [&] { changed.push_back(Dialog().changedControl); });
  EXPECT_EQ(DialogValues()[1], "2");
  EXPECT_TRUE(changed.empty());

  SetValues({"2", "0", "0"});
  RunUntilIdle(BoxesLayout(""), "ab", [&] { changed.push_back(Dialog().changedControl); });
  EXPECT_EQ(Cells(5, 18, 20), "[■]");
  // "a" on the locked box is not reported, "b" is, so the list holds control 2 alone.
  EXPECT_EQ(changed, std::vector<int>{2});
}

TEST_F(DialogTest, AHotKeyOfAControlAndAButtonSelectsTheControl) {
  constexpr std::string_view layout =
      "10,70,3,15,3,\"oc\",\"\",ringnote.hlp\n"
      "5,12,\"&Clear all\",-2,\"\",-1\n"
      "12,40,\"&Cancel\",-1,\"\",-1\n"
      "12,55,\"&OK\",-1,\"\",-1\n";
  DialogValues()[1] = "0";
  // Both the check box and Cancel have "c" as hot key. Had the button won, the dialog would have
  // closed with "c" and an unticked box; instead the "o" is still needed to close it.
  Keys("co");
  RunDialog(layout, 0);
  EXPECT_EQ(DialogValues()[0], "o");
  EXPECT_EQ(DialogValues()[1], "1");
}

TEST_F(DialogTest, ClickRangesOfCheckBoxes) {
  // Box 1 of the comments dialog: row 7 from column 24; 31 label characters with "&", + 2.
  const std::vector<testing::TestCase<int, std::string_view>> cases = {
      {24, "1"}, {40, "1"}, {57, "1"}, {23, "0"}, {58, "0"}};
  testing::ForEachCase(cases, [&](int column, std::string_view value) {
    SetValues({"0", "0", "0"});
    Keys("{Click 7 " + std::to_string(column) + "}o");
    RunDialog(kCommentsLayout, 0);
    EXPECT_EQ(DialogValues()[1], value);
  });
}

TEST_F(DialogTest, ClickOnAButtonCloses) {
  SetValues({"0", "0", "0"});
  Keys("{Click 14 58}");
  // The click lands on the "O" of the second button. The returned focus stays on button 1, and
  // only ChosenButton tells which button was hit.
  EXPECT_EQ(RunDialog(kCommentsLayout, 0), 1);
  EXPECT_EQ(DialogValues()[0], "o");
  EXPECT_EQ(ChosenButton(), 2);
}

TEST_F(DialogTest, InputFieldsAreDrawnAndEdited) {
  SetValues({"Springfield Gardens", "1", "Rome"});
  // Control 8 is the static label with an empty text, which shows the caller's value instead.
  DialogValues()[8] = "Caller's text";
  RunUntilIdle(kFieldsLayout, "");
  // The value starts at column 17, after the label and a blank. A width of 10 cuts it to
  // "Springfiel" in columns 17 to 26, and the box has one more cell at 27.
  EXPECT_EQ(Cells(5, 12, 28), "Name Springfiel  ");
  EXPECT_EQ(Attr(5, 16), 16 * 4 + 15);
  EXPECT_EQ(Attr(5, 17), 16 * 3 + 0);
  EXPECT_EQ(Attr(5, 27), 16 * 3 + 0) << "w + 1 value cells";
  EXPECT_EQ(Attr(5, 28), 16 * 4 + 15);
  EXPECT_EQ(Cells(9, 12, 24), "Town Rome    ");
  // Labels are cut to right - column - 1 = 57 characters; the rule runs to column 68.
  EXPECT_EQ(Cells(11, 12, 69), "A label, with a comma, far too long for the window it sta ");
  // A label of a single rule character is repeated over the whole width, 57 cells from column 12
  // to 68.
  EXPECT_EQ(Cells(12, 12, 69), terminal::Cp437ToUtf8(std::string(57, '\xC4')) + " ");
  EXPECT_EQ(Cells(13, 12, 24), "Caller's text");
}

TEST_F(DialogTest, TabMovesAmongInputFieldsAndWraps) {
  SetValues({"Ann", "0", "Rome"});
  std::vector<int> changed;
  auto record = [&] { changed.push_back(Dialog().changedControl); };
  // "t" opens field 3 with the cursor behind "Rome". Enter must end the edit before "o", or the
  // letter would be typed into the field instead of closing the dialog.
  Keys("tX{Tab}Y{Enter}o");
  RunDialog(kFieldsLayout, 0, record);
  EXPECT_EQ(DialogValues()[3], "RomeX");
  EXPECT_EQ(DialogValues()[1], "AnnY") << "Tab from the last field edits the first at once";
  EXPECT_EQ(DialogValues()[2], "0") << "check boxes are skipped";
  EXPECT_EQ(changed, (std::vector<int>{3, 1}));

  SetValues({"Ann", "0", "Rome"});
  changed.clear();
  // The first Shift+Tab wraps from field 1 to field 3 and the second goes back to field 1, so "1"
  // and "3" both end up behind "Ann". The handler is called for each of the three edits.
  Keys("n1{Shift+Tab}2{Shift+Tab}3{Enter}o");
  RunDialog(kFieldsLayout, 0, record);
  EXPECT_EQ(DialogValues()[1], "Ann13");
  EXPECT_EQ(DialogValues()[3], "Rome2");
  EXPECT_EQ(changed, (std::vector<int>{1, 3, 1}));
}

TEST_F(DialogTest, FieldIsEditedAtTheColumnAfterTheLabel) {
  SetValues({"Ann", "0", "Rome"});
  RunUntilIdle(kFieldsLayout, "n");
  // "&Name" has 5 characters with "&": editing starts at column 17 in 15 on 3.
  EXPECT_EQ(Cells(5, 17, 21), "Ann█ ");
  EXPECT_EQ(Attr(5, 17), 16 * 3 + 15);
}

TEST_F(DialogTest, ClickOnAFieldEditsIt) {
  SetValues({"Ann", "0", "Rome"});
  // Had this click opened the field, "X" and "o" would be typed into it and the script would run
  // out before the dialog closed.
  Keys("{Click 9 24}Xo");  // "&Town" from 12: range 12 to 12 + 5 + 6 = 23
  RunDialog(kFieldsLayout, 0);
  EXPECT_EQ(DialogValues()[3], "Rome");
  Keys("{Click 9 23}X{Enter}o");
  RunDialog(kFieldsLayout, 0);
  EXPECT_EQ(DialogValues()[3], "RomeX");
}

TEST_F(DialogTest, EditNowFromTheHandlerReEditsARejectedField) {
  constexpr std::string_view layout =
      "10,70,3,15,3,\"oc\",\"\",ringnote.hlp\n"
      "5,12,\"&Number\",3,\"\",-1\n"
      "12,40,\"&Cancel\",-1,\"\",-1\n"
      "12,55,\"&OK\",-1,\"\",-1\n";
  DialogValues()[1] = "10";
  int calls = 0;
  auto reject = [&] {
    ++calls;
    // The dialog still counts as open while its handler runs.
    EXPECT_EQ(FieldEditing().inDialog, 1);
    // The handler judges the text only after an edit has ended. The first edit gives 500, which is
    // put back to 10 and opened again; two backspaces and "42" then pass, which makes two calls.
    if (std::stoi(ControlValue(1)) > 100) {
      ControlValue(1) = "10";
      RedrawControl(1);
      // RunDialog uses this request up: it is 0 again once the dialog has closed.
      Dialog().editNow = 1;
    }
  };
  // Typed ahead or after a pause, the keys after the rejected Enter go to the re-edit, and
  // the rest to the dialog.
  for (const char* pause : {"", "{Wait 20}"}) {
    SCOPED_TRACE(pause);
    DialogValues()[1] = "10";
    calls = 0;
    Keys(std::string("n{Backspace}{Backspace}500{Enter}") + pause + "{Backspace}{Backspace}42{Enter}o");
    RunDialog(layout, 0, reject);
    EXPECT_EQ(DialogValues()[1], "42");
    EXPECT_EQ(DialogValues()[0], "o");
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(Dialog().editNow, 0);
    EXPECT_EQ(Console().Pending(), 0u);
  }

  // Set before the run: the field is edited at once, with the keys already typed.
  DialogValues()[1] = "7";
  Dialog().editNow = 1;
  // No "n" is needed to open the field: the "5" is added to the "7" at once.
  Keys("5{Enter}o");
  RunDialog(layout, 0);
  EXPECT_EQ(DialogValues()[1], "75");
}

TEST_F(DialogTest, EmptyExitKeysReturnAtOnce) {
  constexpr std::string_view layout =
      "10,70,3,10,3,\"\",\"\",ringnote.hlp\n"
      "5,12,\"&Flag\",-2,\"\",-1\n"
      "7,12,\"\",-3,\"\",-1\n"
      "9,40,\"&OK\",-1,\"\",-1\n";
  DialogValues()[0] = "untouched";
  DialogValues()[1] = "1";
  DialogValues()[2] = "Shown from the caller";
  // With an empty script, any attempt to read a key would throw, so a normal return proves that
  // the dialog only draws itself when it has no exit keys.
  Keys("");
  RunDialog(layout, 0);
  // No key closed the dialog, so entry 0 keeps the caller's text.
  EXPECT_EQ(DialogValues()[0], "untouched");
  EXPECT_EQ(DialogValues()[1], "1");
  EXPECT_EQ(DialogValues()[2], "Shown from the caller");
  EXPECT_EQ(Cells(5, 12, 19), "Flag [X]") << "the dialog stays on the screen";
  EXPECT_EQ(Cells(7, 12, 32), "Shown from the caller");
  EXPECT_EQ(FieldEditing().inDialog, 0);
  EXPECT_EQ(Buttons().focused, 0) << "a single button has no focus";
}

class DialogHelpTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // Box A has help context 0, the offset of the first entry. The other controls of BoxesLayout
    // have -1, which means no help.
    testing::WriteFile("ringnote.hlp", "Help for box A.\r\n**\r\nHelp for the OK button.\r\n**\r\n");
  }
};

TEST_F(DialogHelpTest, HelpModeShowsTheControlsHelpInsteadOfActing) {
  SetValues({"0", "0", "0"});
  // "?" turns help mode on and "a" opens the help window. The script ends there, so the window and
  // the changed pointer can still be seen.
  RunUntilIdle(BoxesLayout(""), "?a");
  EXPECT_NE(Console().ScreenText().find("ZAB Helpora"), std::string::npos);
  EXPECT_NE(Console().ScreenText().find("Help for box A."), std::string::npos);
  EXPECT_EQ(Console().Mouse().Shape(), '?');
}

TEST_F(DialogHelpTest, HelpModeSwitchesBackAndTheMarkerShowsIt) {
  SetValues({"0", "0", "0"});
  RunUntilIdle(BoxesLayout(""), "?");
  EXPECT_NE(Attr(3, 11), 16 * 4 + 15) << "the marker changes colour";
  EXPECT_EQ(Cells(3, 11, 11), "?");
  EXPECT_EQ(Console().Mouse().Shape(), '?');

  // The help window closes on any key; "?" again switches help mode off.
  SetValues({"0", "0", "0"});
  Keys("?a{Space}?ao");
  RunDialog(BoxesLayout(""), 0);
  EXPECT_EQ(Console().Mouse().Shape(), 0);
  // Only the second "a" may tick the box. If the first one had acted as well, the two would cancel
  // out and leave "0".
  EXPECT_EQ(DialogValues()[1], "1");
}

TEST_F(DialogHelpTest, TheMarkerAnswersToClicks) {
  SetValues({"0", "0", "0"});
  // A click on the marker switches help mode on, the right button switches it off.
  Keys("{Click 3 11}{RightClick 20 70}ao");
  RunDialog(BoxesLayout(""), 0);
  EXPECT_EQ(DialogValues()[1], "1");
  // The third click turns help mode on again, which shows that the right button really had
  // switched it off and that the marker still answers.
  Keys("{Click 3 11}{RightClick 20 70}{Click 3 11}");
  EXPECT_THROW(RunDialog(BoxesLayout(""), 0), terminal::ScriptExhausted);
  EXPECT_EQ(Console().Mouse().Shape(), '?');
  EXPECT_NE(Attr(3, 11), 16 * 4 + 15) << "help mode is on";
}

// Help mode belongs to the dialog that shows the marker. Closed with Enter on its focused
// button while help mode is on, the dialog takes its help mode with it: every box shown
// afterwards answers as always, and the next dialog starts without it.
TEST_F(DialogHelpTest, HelpModeEndsWithItsDialogAndNoOtherBoxAnswersWithHelp) {
  struct Case {
    const char* name;
    const char* script;  // answers the box
    std::function<std::string()> box;
    std::string result;
  } cases[] = {
      {"message box, Enter", "{Enter}", [] { ShowMessage("File x not found."); return std::string("x"); }, "x"},
      {"message box, O", "o", [] { ShowMessage("String not found!"); return std::string("x"); }, "x"},
      {"message box, click", "{Click 12 38}",
       [] { ShowMessage("String not found!"); return std::string("x"); }, "x"},
      {"choice box, hot key", "e",
       [] {
         std::vector<std::string> labels{"", "&Contracts", "Wr&estler Heat", "~&OK"};
         return ChoiceBox(2, "Please make your choice !", 3, labels, BoxScreen::kSaveAndRestore);
       },
       "e"},
      {"choice box, click", "{Click 9 41}",
       [] {
         std::vector<std::string> labels{"", "&Contracts", "~&OK"};
         return ChoiceBox(2, "Please make your choice !", 2, labels, BoxScreen::kSaveAndRestore);
       },
       "o"},
      {"yes or no", "y", [] { return AskYesNo(0, "Sure ?", 2); }, "y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetValues({"0", "0", "0"});
    // Focus 1 is Cancel: "?" then Enter closes the dialog with help mode on.
    Keys(std::string("?{Enter}") + c.script);
    RunDialog(BoxesLayout(""), 1);
    EXPECT_EQ(DialogValues()[0], "c");
    EXPECT_EQ(Console().Mouse().Shape(), 0) << "the pointer is plain again";
    std::string result;
    // If help mode had stayed on, the answer could open a help window that waits for another key,
    // and the used-up script would throw.
    EXPECT_NO_THROW(result = c.box()) << Console().ScreenText();
    EXPECT_EQ(result, c.result);
    // Each box must take exactly its own answer: nothing may be left over from it or from the
    // dialog before.
    EXPECT_EQ(Console().Pending(), 0u);
    EXPECT_EQ(Console().ScreenText().find("ZAB Helpora"), std::string::npos);
  }

  // The next dialog acts on its controls at once.
  Keys("?{Enter}ao");
  RunDialog(BoxesLayout(""), 1);
  // Reset, so that the "1" below can come only from the "a" given to the second dialog.
  SetValues({"0", "0", "0"});
  Keys("ao");
  RunDialog(BoxesLayout(""), 1);
  EXPECT_EQ(DialogValues()[1], "1");
  EXPECT_EQ(DialogValues()[0], "o");
}

// A dialog run from a change handler has its own help mode; the outer dialog's comes back
// when it closes.
TEST_F(DialogHelpTest, ADialogInsideADialogHasItsOwnHelpMode) {
  SetValues({"0", "0", "0"});
  bool inner = false;
  auto runInner = [&] {
    // Ticking box B calls this handler again. Without the guard a second inner dialog would open
    // and take the "o" meant for the outer one.
    if (inner) return;
    inner = true;
    // Help mode on in the inner dialog, closed by Enter on Cancel.
    RunDialog(BoxesLayout(""), 1);
  };
  // Outer: "a" ticks box A and runs the inner dialog ("?{Enter}"); back in the outer one,
  // "b" ticks box B, so help mode did not leak out of the inner dialog.
  Keys("a?{Enter}bo");
  RunDialog(BoxesLayout(""), 0, runInner);
  // Both dialogs write entry 0. The inner one leaves "c" there, and the outer one closes last and
  // replaces it with "o".
  EXPECT_EQ(DialogValues()[0], "o");
  EXPECT_EQ(DialogValues()[1], "1");
  EXPECT_EQ(DialogValues()[2], "1");
}

TEST(DialogLayoutTest, ParsesQuotedTextsNamesAndNegativeNumbers) {
  // The layout mixes what the parser must accept: blanks around fields, both kinds of line end, an
  // empty line between records, commas inside quotes and a last record without a line end.
  DialogLayout layout = ParseDialogLayout(
      "  3, 78, 1, 18, 3, \"ol\", \"|+1+2+|\", ringnote.hlp\r\n"
      "\n"
      "5,-2,\"Spot, Prob.\",-2,\"\",-1\r\n"
      "6,10,\"x\",12,\"pre, set\",2147483648\n"
      "16,60,\"Cance&l\",-1,\"\",-1");
  EXPECT_EQ(layout.left, 3);
  EXPECT_EQ(layout.right, 78);
  EXPECT_EQ(layout.height, 18);
  EXPECT_EQ(layout.exitKeys, "ol");
  EXPECT_EQ(layout.groups, "|+1+2+|");
  EXPECT_EQ(layout.helpFile, "ringnote.hlp");
  ASSERT_EQ(layout.controls.size(), 3u);
  EXPECT_EQ(layout.controls[0].column, -2);
  EXPECT_EQ(layout.controls[0].label, "Spot, Prob.");
  EXPECT_EQ(layout.controls[0].kind, -2);
  EXPECT_EQ(layout.controls[0].helpContext, -1);
  EXPECT_EQ(layout.controls[1].preset, "pre, set");
  EXPECT_EQ(layout.controls[1].kind, 12);
  // One more than the largest 32-bit signed number, so a help context needs a wider type.
  EXPECT_EQ(layout.controls[1].helpContext, 2147483648LL);
  EXPECT_EQ(layout.controls[2].label, "Cance&l");
}

TEST(DialogLayoutTest, GroupTexts) {
  // Neighbouring groups share the delimiter between them: the middle "#" closes the group 2, 3 and
  // opens the group 4 to 7.
  std::vector<CheckBoxGroup> groups = ParseCheckBoxGroups("#+2+3+#+4+5+6+7+#");
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].members, (std::vector<int>{2, 3}));
  EXPECT_FALSE(groups[0].keepOne);
  EXPECT_EQ(groups[1].members, (std::vector<int>{4, 5, 6, 7}));
  groups = ParseCheckBoxGroups("|+2+3+|+50+51+|");
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_TRUE(groups[1].keepOne);
  // The numbers are not compared with any controls here, so 50 and 51 are kept.
  EXPECT_EQ(groups[1].members, (std::vector<int>{50, 51}));
  EXPECT_TRUE(ParseCheckBoxGroups("").empty());
  // In turn: no closing delimiter, no "+" next to the delimiters, a member that is no number, the
  // number 0 although controls count from 1, and an empty group.
  for (const char* bad : {"#+2+3+", "#2+3#", "#+2+x+#", "#+0+1+#", "#++#"}) {
    EXPECT_THROW(ParseCheckBoxGroups(bad), std::invalid_argument) << bad;
  }
}

TEST(DialogLayoutTest, LayoutsThatDoNotParseThrowNamingTheRecord) {
  // A control record without its row. The cases put the row in front, so "5," + good is a check
  // box in row 5, column 1.
  const std::string good = "1,\"&A\",-2,\"\",-1";
  // A wrong number of records is blamed on the header, whether there are too few or too many, and
  // so is a group text that does not parse. Counts of 0 and 61 are refused as well. Faults inside
  // a control record are reported with its number, counted from 1.
  const std::vector<testing::TestCase<std::string, std::string_view>> cases = {
      {"", "header"},
      {"18,62,5,12,1,\"oc\",\"\"\n5," + good, "header"},                       // 7 fields
      {"18,62,5,12,2,\"oc\",\"\",ringnote.hlp\n5," + good, "header"},          // 1 of 2
      {"18,62,5,12,1,\"oc\",\"\",ringnote.hlp\n5," + good + "\n6," + good, "header"},
      {"18,62,5,12,0,\"oc\",\"\",ringnote.hlp\n", "header"},
      {"18,62,5,12,61,\"oc\",\"\",ringnote.hlp\n", "header"},
      {"18,62,5,12x,1,\"oc\",\"\",ringnote.hlp\n5," + good, "header"},
      {"18,62,5,12,1,oc,\"\",ringnote.hlp\n5," + good, "header"},
      {"18,62,5,12,1,\"oc\",\"\",\"ringnote.hlp\"\n5," + good, "header"},
      {"18,62,5,12,1,\"oc\",\"#+2+3+\",ringnote.hlp\n5," + good, "header"},
      {"18,62,5,12,1,\"oc\",\"\",ringnote.hlp\n5,1,&A,-2,\"\",-1", "control record 1"},
      {"18,62,5,12,1,\"oc\",\"\",ringnote.hlp\n5,1,\"&A,-2,\"\",-1", "control record 1"},
      {"18,62,5,12,1,\"oc\",\"\",ringnote.hlp\n5,1,\"&A\",0,\"\",-1", "control record 1"},
      {"18,62,5,12,1,\"oc\",\"\",ringnote.hlp\n5,1,\"&A\",-4,\"\",-1", "control record 1"},
      {"18,62,5,12,1,\"oc\",\"\",ringnote.hlp\n5,1,\"&A\",-2,\"\"", "control record 1"},
      {"18,62,5,12,1,\"oc\",\"\",ringnote.hlp\n5,1,\"&A\"x,-2,\"\",-1", "control record 1"},
      {"18,62,5,12,2,\"oc\",\"\",ringnote.hlp\n5,1,\"&OK\",-1,\"\",-1\n6," + good,
       "control record 2"},  // a check box after a button
  };
  testing::ForEachCase(cases, [&](const std::string& layout, std::string_view names) {
    try {
      ParseDialogLayout(layout);
      // Reached only when a bad layout was accepted; without this line such a case would pass
      // unnoticed.
      ADD_FAILURE() << "parsed: ";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(names), std::string::npos) << e.what();
    }
  });
}

TEST_F(DialogTest, RunDialogRefusesALayoutThatDoesNotParse) {
  // The header announces one control and none follows. The layout must be refused without leaving
  // the dialog marked as open, which the next check shows.
  EXPECT_THROW(RunDialog("18,62,5,12,1,\"oc\",\"\",ringnote.hlp\n", 0), std::invalid_argument);
  EXPECT_EQ(FieldEditing().inDialog, 0);
}


TEST_F(DialogTest, TabInTheOnlyInputFieldEditsItAgain) {
  constexpr std::string_view layout =
      "10,70,3,15,3,\"oc\",\"\",ringnote.hlp\n"
      "5,12,\"&Number\",3,\"\",-1\n"
      "12,40,\"&Cancel\",-1,\"\",-1\n"
      "12,55,\"&OK\",-1,\"\",-1\n";
  DialogValues()[1] = "1";
  // Tab ends the edit with "12" and, with no other field to go to, opens the same one again with
  // the cursor at the end, so the "3" makes "123".
  Keys("n2{Tab}3{Enter}o");
  RunDialog(layout, 0);
  EXPECT_EQ(DialogValues()[1], "123");
}

TEST_F(DialogTest, WithOneButtonEnterChoosesNothing) {
  constexpr std::string_view layout =
      "10,70,3,15,2,\"o\",\"\",ringnote.hlp\n"
      "5,12,\"&Number\",3,\"\",-1\n"
      "12,55,\"&OK\",-1,\"\",-1\n";
  DialogValues()[1] = "1";
  // Emptied first, so that any closing key written by the run would show.
  DialogValues()[0] = "";
  Keys("{Enter}{Tab}{Enter}");
  EXPECT_THROW(RunDialog(layout, 2), terminal::ScriptExhausted);
  EXPECT_EQ(DialogValues()[0], "") << "no button has the focus";
  Keys("{Enter}o");
  // The focus argument 2 names no button that exists. The result is 0, as a single button never
  // gets the focus, and its hot key is what closes the dialog.
  EXPECT_EQ(RunDialog(layout, 2), 0);
  EXPECT_EQ(DialogValues()[0], "o");
}

}  // namespace
}  // namespace booktune::ui
