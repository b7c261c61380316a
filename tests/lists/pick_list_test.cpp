#include "lists/pick_list.h"

#include "lists/scroll_bar.h"
#include "terminal/cp437.h"
#include "terminal/scripted_console.h"
#include "platform/text_rules.h"
#include "support/table_case.h"
#include "support/toolkit_test.h"
#include "ui/window.h"

namespace booktune::lists {
namespace {

constexpr int kHighlight = 63;
constexpr int kMarkedHighlight = 62;
constexpr int kWhiteOnRed = 15 + 16 * 4;
constexpr int kYellowOnRed = 14 + 16 * 4;

// Entries "Entry 1" to "Entry n" at 1 to n, element 0 the mark string (n characters 0).
std::vector<std::string> Entries(int n) {
  std::vector<std::string> items(size_t(n) + 1);
  items[0] = std::string(size_t(n), '\0');
  for (int i = 1; i <= n; ++i) items[i] = "Entry " + std::to_string(i);
  return items;
}

std::string Marks(const std::vector<std::string>& items) {
  std::string out;
  for (char c : items[0]) out += c == 1 ? '1' : c == 0 ? '0' : '?';
  return out;
}

class PickListTest : public testing::ToolkitTest {
 protected:
  // The standard call form over n entries.
  int Standard(std::vector<std::string>& items, int n, std::string_view script,
               Selection selection = Selection::kSingle) {
    Keys(script);
    return StandardPickList(items, n, selection, "Please Select A Wrestler");
  }
  // Runs the list and stops while it still waits for input, to look at the screen.
  void StandardUntilIdle(std::vector<std::string>& items, int n, std::string_view script,
                         Selection selection = Selection::kSingle) {
    EXPECT_THROW(Standard(items, n, script, selection), terminal::ScriptExhausted);
  }
  bool HasScrollBar() { return Console().Screen().CharAt(2, 69) == 24; }
};

TEST_F(PickListTest, ShortListsShrinkAndHaveAScrollBarFromSixRows) {
  struct Case {
    int n;
    int lastRow;  // bottom frame row of the window
    bool scrollBar;
  } cases[] = {{2, 5, false}, {3, 6, true}, {19, 22, true}, {40, 22, true}};
  for (const Case& c : cases) {
    ResetScrollBarState();
    Keys("");
    Console().Screen().SetColours(14, 1);
    Console().Screen().Clear();
    std::vector<std::string> items = Entries(c.n);
    StandardUntilIdle(items, c.n, "");
    EXPECT_NE(Row(c.lastRow).find("╚"), std::string::npos) << c.n;
    if (c.lastRow < 22) {
      EXPECT_EQ(Row(c.lastRow + 2).find("║"), std::string::npos) << c.n;
    }
    EXPECT_EQ(HasScrollBar(), c.scrollBar) << c.n;
    EXPECT_NE(Row(1).find(" Please Select A Wrestler "), std::string::npos) << c.n;
  }
}

TEST_F(PickListTest, OpensOnTheCancelEntryAtTheBottomOfTheLastPage) {
  std::vector<std::string> items = Entries(30);
  StandardUntilIdle(items, 30, "");
  // Rows 2 to 21 show entries 12 to 31; the cancel entry is highlighted on row 21.
  EXPECT_EQ(Cells(2, 12, 20), "  Entry 1");
  EXPECT_EQ(Cells(2, 14, 22), "Entry 12 ");
  EXPECT_EQ(Cells(21, 14, 67), terminal::Cp437ToUtf8(CancelEntry()));
  for (int c = 14; c <= 67; ++c) EXPECT_EQ(Attr(21, c), kHighlight) << c;
  EXPECT_EQ(Attr(20, 14), kWhiteOnRed);
  EXPECT_EQ(Console().Screen().CharAt(21, 69), 25);
}

TEST_F(PickListTest, EnterReturnsTheHighlightedEntryAndRestoresTheScreen) {
  Console().Screen().SetColours(14, 1);
  Console().Screen().Clear();
  std::string before = Console().ScreenText();
  std::vector<std::string> items = Entries(30);
  EXPECT_EQ(Standard(items, 30, "{Esc}{Enter}"), 31) << "Esc does nothing";
  EXPECT_EQ(Console().ScreenText(), before);
  EXPECT_EQ(ScrollBars().slots[1].row, 0) << "the bar's slot is given back";
  EXPECT_EQ(items[31], CancelEntry());
}

TEST_F(PickListTest, MovementKeys) {
  // 50 entries, no cancel entry: 20 visible rows, last page starts at 31.
  struct Case {
    int start;
    const char* script;
    int expected;
  } cases[] = {
      {1, "{Down}", 2},           {1, "P", 2},
      {1, "{Up}", 1},             {1, "H", 1},
      {50, "{Down}", 50},         {50, "{Up}", 49},
      {1, "{PgDn}", 21},          {1, "QQ", 50},
      {1, "{PgDn}{PgDn}{PgDn}", 50},   // fewer than V entries below: to the last entry
      {25, "{Down}{Down}{Down}{PgUp}", 8},
      {25, "{PgUp}{PgUp}", 1},
      {1, "PPPPPPPPPPPPPPPPPPPPP", 22},  // 21 steps: the page scrolls
      {50, "{Home}", 1},          {1, "{End}", 50},
      {10, "GO", 50},             {10, "{Right}{Left}+-{Space}S", 10},  // single choice
      {20, "{Home}{Up}", 1},
  };
  for (const Case& c : cases) {
    std::vector<std::string> items = Entries(50);
    Keys(std::string(c.script) + "{Enter}");
    EXPECT_EQ(PickList(items, 50, {.start = c.start}), c.expected)
        << c.start << " " << c.script;
  }
}

TEST_F(PickListTest, PageUpNearTheTopGoesVEntriesUpOrToTheFirst) {
  // Top 3, highlight 22 on the last row: PgUp passes the top, so the highlight goes 20 up.
  std::vector<std::string> items = Entries(50);
  std::string script = "{Home}";
  for (int i = 0; i < 21; ++i) script += "{Down}";
  Keys(script + "{PgUp}{Enter}");
  EXPECT_EQ(PickList(items, 50, {}), 2);
}

TEST_F(PickListTest, LongEntriesAreCutAndTheBarCoversWidthMinusSix) {
  std::vector<std::string> items = Entries(3);
  items[2] = std::string(70, 'x');
  Keys("{Down}");
  EXPECT_THROW(PickList(items, 3, {.top = 3}), terminal::ScriptExhausted);
  EXPECT_EQ(Cells(5, 14, 67), std::string(54, 'x'));
  EXPECT_EQ(Cells(5, 68, 68), " ");
  EXPECT_EQ(Attr(5, 13), kWhiteOnRed);
  for (int c = 14; c <= 67; ++c) EXPECT_EQ(Attr(5, c), kHighlight) << c;
  EXPECT_EQ(Attr(5, 68), kWhiteOnRed);
  EXPECT_EQ(Attr(4, 14), kWhiteOnRed) << "the old row lost the bar";
}

TEST_F(PickListTest, PlusMarksFromTheHighlightToTheEndAndShowsTheCounter) {
  std::vector<std::string> items = Entries(10);
  StandardUntilIdle(items, 10, "{Home}{Down}{Down}{Down}{Down}+", Selection::kMultiple);
  EXPECT_EQ(Marks(items), "00001111110");
  // Window rows 1 to 13: the counter on the bottom frame row from column 13.
  EXPECT_EQ(Cells(13, 13, 35), " 6 items selected ═════");
  EXPECT_EQ(Attr(13, 14), kWhiteOnRed);
  EXPECT_EQ(Attr(6, 14), kMarkedHighlight) << "entry 5, highlighted and marked";
  EXPECT_EQ(Attr(7, 14), kYellowOnRed) << "entry 6, marked";
  EXPECT_EQ(Attr(5, 14), kWhiteOnRed) << "entry 4, not marked";
}

TEST_F(PickListTest, CounterAppearsOnlyAfterAChangeAndCoversLongerCounts) {
  std::vector<std::string> items = Entries(12);
  StandardUntilIdle(items, 12, "{Home}", Selection::kMultiple);
  EXPECT_EQ(Cells(15, 13, 30).find("items"), std::string::npos);
  items = Entries(12);
  StandardUntilIdle(items, 12, "{Home}+{Down}{Down}{Down}-", Selection::kMultiple);
  EXPECT_EQ(Marks(items), "1110000000000");
  EXPECT_EQ(Cells(15, 13, 36), " 3 items selected ══════");
}

TEST_F(PickListTest, MarkingKeysInMultiSelectionMode) {
  struct Case {
    const char* script;
    const char* marks;
    int result;
  } cases[] = {
      {"{Home}{Space}{Enter}", "10000", 1},                // toggles, highlight stays
      {"{Home}{Space}{Space}{Enter}", "00000", 1},
      {"{Home}{Right}{Right}{Enter}", "11000", 3},         // marks, then down
      {"{Home}++{Left}{Enter}", "01110", 2},               // unmarks, then down
      {"{Home}{Right}{Right}{Right}{Home}-{Enter}", "00000", 1},
      {"{Space}", "00000", 5},                             // the cancel entry confirms
      {"+{Left}{Right}{Enter}", "00000", 5},               // it is never marked
      {"{RightClick 6 20}", "00000", 5},                   // right click confirms
      {"{Home}{RightClick 3 20}", "00000", 2},
  };
  for (const Case& c : cases) {
    std::vector<std::string> items = Entries(4);
    EXPECT_EQ(Standard(items, 4, c.script, Selection::kMultiple), c.result) << c.script;
    EXPECT_EQ(Marks(items), c.marks) << c.script;
  }
}

TEST_F(PickListTest, RightOnTheLastEntryMarksItAndTheHighlightStays) {
  std::vector<std::string> items = Entries(5);
  Keys("{Right}{Enter}");
  EXPECT_EQ(PickList(items, 5, {.start = 5, .selection = Selection::kMultiple}), 5);
  EXPECT_EQ(Marks(items), "00001");
}

TEST_F(PickListTest, ShortMarkStringIsPaddedToTheLastEntry) {
  std::vector<std::string> items = Entries(4);
  items[0] = "";
  EXPECT_EQ(Standard(items, 4, "{Home}{Right}{Enter}", Selection::kMultiple), 2);
  EXPECT_EQ(Marks(items), "10000");
}

TEST_F(PickListTest, SearchIsCaseBlindAndWrapsAround) {
  auto wrestlers = [] {
    std::vector<std::string> items(5);
    items[1] = "HANK HOLLOWAY";
    items[2] = "Randy Sorvale";
    items[3] = "Ric Fenwhistle";
    items[4] = "Rick Rowntree";
    return items;
  };
  const std::vector<testing::TestCase<std::string_view, int>> cases = {
      {"shank{Enter}{Enter}", 1},      // capitals found from lower case, wrapping to 1
      {"sric{Enter}{Enter}", 3},
      {"sric{Enter}n{Enter}", 4},
      {"sric{Enter}nn{Enter}", 3},
      {"{Home}{Down}ssorvale{Enter}{Enter}", 2},  // only the highlighted entry matches
      {"n{Enter}", 5},                 // nothing to search for yet
      {"s{Enter}{Enter}", 5},          // an empty answer
      {"S{Enter}", 5},                 // capitals are no search keys
  };
  testing::ForEachCase(cases, [&](std::string_view script, int result) {
    std::vector<std::string> items = wrestlers();
    EXPECT_EQ(Standard(items, 4, script), result);
  });
}

TEST_F(PickListTest, SearchAsksForTheTextInAnInputBox) {
  std::vector<std::string> items = Entries(4);
  StandardUntilIdle(items, 4, "s");
  EXPECT_NE(Console().ScreenText().find("What string do you want to search for ?"), std::string::npos);
}

TEST_F(PickListTest, SearchWithoutMatchSaysSoAndLeavesTheHighlight) {
  std::vector<std::string> items = Entries(4);
  StandardUntilIdle(items, 4, "{Home}{Down}sxyz{Enter}");
  EXPECT_NE(Console().ScreenText().find("String not found!"), std::string::npos);
  items = Entries(4);
  EXPECT_EQ(Standard(items, 4, "{Home}{Down}sxyz{Enter}{Enter}{Enter}"), 2);
}

TEST_F(PickListTest, SearchBringsAnEntryOffThePageIntoView) {
  std::vector<std::string> items = Entries(60);
  items[7] = "Needle";
  StandardUntilIdle(items, 60, "sneedle{Enter}");
  EXPECT_EQ(Cells(2, 14, 19), "Needle");
  EXPECT_EQ(Attr(2, 14), kHighlight);
  EXPECT_EQ(ScrollBars().slots[1].position, 7) << "the bar follows the page";
}

TEST_F(PickListTest, ClickMovesTheHighlightAndASecondClickConfirms) {
  std::vector<std::string> items = Entries(30);
  // Rows 2 to 21 show 12 to 31: row 5 is entry 15.
  EXPECT_EQ(Standard(items, 30, "{Click 5 30}{Click 5 30}"), 15);
  items = Entries(30);
  EXPECT_EQ(Standard(items, 30, "{Click 5 30}{Click 8 30}{Enter}"), 18);
  items = Entries(30);
  EXPECT_EQ(Standard(items, 30, "{Click 5 12}{Click 5 68}{Enter}"), 31) << "outside the entry area";
  items = Entries(30);
  EXPECT_EQ(Standard(items, 30, "{RightClick 5 30}"), 15);
}

TEST_F(PickListTest, ClickOnTheHighlightedRowTogglesInMultiSelectionMode) {
  std::vector<std::string> items = Entries(30);
  EXPECT_EQ(Standard(items, 30, "{Click 5 30}{Click 5 30}{Enter}", Selection::kMultiple), 15);
  EXPECT_EQ(Marks(items)[14], '1');
}

TEST_F(PickListTest, ScrollBarClicksMoveThePage) {
  // 50 entries + cancel: the last page starts at 32; the highlight keeps row 21.
  const std::vector<testing::TestCase<std::string_view, int>> cases = {
      {"{Click 2 69}{Enter}", 50},                 // up arrow: one entry
      {"{Click 2 69}{Wait 100}{Click 2 69}{Enter}", 49},
      {"{Click 5 69}{Enter}", 31},                 // track above the thumb: a page
      {"{Click 21 69}{Enter}", 51},                // down arrow at the end: nothing
  };
  testing::ForEachCase(cases, [&](std::string_view script, int result) {
    ResetScrollBarState();  // each case's console starts its clock anew
    std::vector<std::string> items = Entries(50);
    EXPECT_EQ(Standard(items, 50, script), result);
  });
}

TEST_F(PickListTest, AHeldPressStepsTwentyTimesASecond) {
  std::vector<std::string> items = Entries(100);
  // The last page starts at 82; each step moves the page one entry up.
  int result = Standard(items, 100, "{Press 2 69}{Wait 500}{Release}{Enter}");
  int steps = 101 - result;
  EXPECT_GE(steps, 10);
  EXPECT_LE(steps, 11);
}

TEST_F(PickListTest, AWheelStepMovesThreeEntriesAndTheScrollBarFollows) {
  const std::vector<testing::TestCase<std::string_view, int>> cases = {
      {"{WheelUp 10 30}{Enter}", 48},                  // from the cancel entry, 51
      {"{WheelUp 10 30}{WheelUp 10 30}{Enter}", 45},
      {"{WheelDown 10 30}{Enter}", 51},                // at the end already
      {"{Home}{WheelDown 3 3}{Enter}", 4},             // anywhere on the screen
      {"{Home}{WheelUp 10 30}{Enter}", 1},
      {"{PgUp}{PgUp}{WheelDown 10 30}{WheelUp 10 30}{Up}{Enter}", 10},
  };
  testing::ForEachCase(cases, [&](std::string_view script, int result) {
    ResetScrollBarState();
    std::vector<std::string> items = Entries(50);
    EXPECT_EQ(Standard(items, 50, script), result);
  });

  // From entry 1, twelve steps down move the page: the highlight stays on the last row,
  // entry 37, the page starts at 18 and the thumb is drawn below the top of the track.
  ResetScrollBarState();
  std::vector<std::string> items = Entries(50);
  std::string script = "{Home}";
  for (int i = 0; i < 12; ++i) script += "{WheelDown 10 30}";
  StandardUntilIdle(items, 50, script);
  EXPECT_EQ(Cells(2, 14, 22), "Entry 18 ");
  EXPECT_EQ(Attr(21, 14), kHighlight);
  EXPECT_EQ(Cells(21, 14, 22), "Entry 37 ");
  int thumbRow = 0;
  for (int r = 3; r <= 20; ++r) {
    if (Attr(r, 69) == 16 * 3) thumbRow = r;
  }
  EXPECT_EQ(thumbRow, 2 + platform::Nearest(18.0 / 32 * 18));
}

TEST_F(PickListTest, WheelStepsBeforeTheListOpensScrollNothing) {
  std::vector<std::string> items = Entries(30);
  Keys("{WheelUp 5 5}{WheelUp 5 5}{Enter}");
  Console().PollKey();
  Console().PollKey();
  EXPECT_EQ(StandardPickList(items, 30, Selection::kSingle, ""), 31);
}

TEST_F(PickListTest, WithoutAMouseClicksAreIgnored) {
  std::vector<std::string> items = Entries(30);
  Keys("{Click 5 30}{Click 5 30}{Enter}", false);
  EXPECT_EQ(StandardPickList(items, 30, Selection::kSingle, ""), 31);
}


TEST_F(PickListTest, ChoosingTheCancelEntryConfirmsInEitherMode) {
  const std::vector<testing::TestCase<std::string_view, Selection>> cases = {
      {"{Space}", Selection::kSingle},
      {"{Click 6 20}", Selection::kMultiple},  // left click on the highlighted row
      {"{Home}{Click 6 20}{Click 6 20}", Selection::kMultiple},  // moved there first, then clicked again
  };
  testing::ForEachCase(cases, [&](std::string_view script, const Selection& selection) {
    std::vector<std::string> items = Entries(4);
    EXPECT_EQ(Standard(items, 4, script, selection), 5);
    if (selection == Selection::kMultiple) {
      EXPECT_EQ(Marks(items), "00000");
    }
  });
}

TEST_F(PickListTest, SearchKeepsThePageWhenTheEntryIsOnIt) {
  // 40 entries and the cancel entry: the last page shows 22 to 41.
  std::vector<std::string> items = Entries(40);
  items[30] = "Needle";
  StandardUntilIdle(items, 40, "sneedle{Enter}");
  EXPECT_EQ(ScrollBars().slots[1].position, 22);
  EXPECT_EQ(Cells(2, 14, 21), "Entry 22");
  EXPECT_EQ(Attr(10, 14), kHighlight) << "entry 30 on window row 9";
}

}  // namespace
}  // namespace booktune::lists
