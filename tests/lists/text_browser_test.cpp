/*
 * Runs the text browser over small files written for the purpose, feeds it scripted keys and
 * compares the painted screen. Row 1 is the heading, rows 2 to 23 show text and row 24 holds the
 * status, so the line at the top of the page is read from row 2. The largest top is normally the
 * number of lines - 22 + 1, but a search match further down raises it. Two things can outlive a
 * call and are tested for it: the search text in the browser state and the index file browse.ixf.
 */
#include "lists/text_browser.h"

#include <filesystem>
#include <string>
#include <vector>

#include "terminal/scripted_console.h"
#include "support/table_case.h"
#include "support/toolkit_test.h"

namespace booktune::lists {
namespace {

using testing::ReadFile;
using testing::WriteFile;

constexpr int kBar = 16 * 3 + 15;   // bright white on cyan
constexpr int kText = 16 * 1 + 14;  // yellow on blue

// "Line 1" to "Line n", CR LF after each.
std::string NumberedLines(int n) {
  std::string text;
  for (int i = 1; i <= n; ++i) text += "Line " + std::to_string(i) + "\r\n";
  return text;
}

// Fills a text up to the 80 columns of a screen row, so that a comparison also proves the rest of
// the row blank.
std::string Padded(std::string text) {
  text.resize(80, ' ');
  return text;
}

// Browse suits scripts that end with an exit key, which it returns. BrowseUntilIdle suits scripts
// that leave the browser open: the exception for the used-up script ends the call, and the screen
// can then be examined as the last key left it.
class TextBrowserTest : public testing::ToolkitTest {
 protected:
  // Browses on rows 1 to 24 (22 text rows, as the callers use it) with the script.
  std::string Browse(std::string_view script, std::string_view file = "notes.txt") {
    Keys(script);
    return BrowseText(file, 1, 24, "q");
  }
  // Browses until the script is used up, to look at the screen while the browser is open.
  void BrowseUntilIdle(std::string_view script, std::string_view file = "notes.txt") {
    Keys(script);
    if (!keepSearchText_) ResetBrowserState();
    EXPECT_THROW(BrowseText(file, 1, 24, "q"), terminal::ScriptExhausted);
  }
  // The status is 18 characters wide: two numbers of five, a slash, a blank and the bracketed
  // percentage of six.
  std::string Status() { return Cells(24, 60, 77); }
  // Off: every BrowseUntilIdle starts without a search text, so that "s" prompts empty.
  bool keepSearchText_ = false;
};

TEST_F(TextBrowserTest, AShortFileShowsAllItsLinesAboveBlankRows) {
  WriteFile("notes.txt", "first   \r\nsecond\nthird");  // LF alone and no end on the last line
  // None of these keys may move the page: three lines fit on it, so the largest top is 1.
  BrowseUntilIdle("{Down}{PgDn}{End}");
  EXPECT_EQ(Row(1), Padded("     Scroll through the text using Cursor Up, Cursor Down, PgUp and PgDn."));
  EXPECT_EQ(Row(24), Padded(std::string(28, ' ') + "Press 'q' when finished." +
                            std::string(7, ' ') + "    1/    1 [100%]"));
  EXPECT_EQ(Row(2), Padded("first"));
  EXPECT_EQ(Row(3), Padded("second"));
  EXPECT_EQ(Row(4), Padded("third"));
  for (int r = 5; r <= 23; ++r) EXPECT_EQ(Row(r), Padded("")) << r;
  for (int c = 1; c <= 80; ++c) {
    EXPECT_EQ(Attr(1, c), kBar) << c;
    EXPECT_EQ(Attr(24, c), kBar) << c;
    EXPECT_EQ(Attr(2, c), kText) << c;
    EXPECT_EQ(Attr(23, c), kText) << c;
  }
  EXPECT_EQ(Row(25), Padded("")) << "row 25 is not the browser's";
}

TEST_F(TextBrowserTest, KeysMoveThePageWithinItsLimits) {
  WriteFile("notes.txt", NumberedLines(100));  // largest top 79
  struct Case {
    const char* script;
    const char* firstRow;
    const char* status;
  } cases[] = {
      {"", "Line 1", "    1/   79 [  1%]"},
      {"{Down}{Down}", "Line 3", "    3/   79 [  4%]"},
      {"{Down}{Up}{Up}", "Line 1", "    1/   79 [  1%]"},
      {"{PgDn}", "Line 23", "   23/   79 [ 29%]"},
      {"m", "Line 23", "   23/   79 [ 29%]"},
      {"M", "Line 23", "   23/   79 [ 29%]"},  // capitals work as small letters
      {"{PgDn}{PgDn}{PgDn}{PgDn}", "Line 79", "   79/   79 [100%]"},
      {"{End}{Down}", "Line 79", "   79/   79 [100%]"},
      {"{End}{PgUp}", "Line 57", "   57/   79 [ 72%]"},
      {"{PgDn}{PgUp}{PgUp}", "Line 1", "    1/   79 [  1%]"},
      {"{End}{Home}", "Line 1", "    1/   79 [  1%]"},
      {"HPIQGO", "Line 1", "    1/   79 [  1%]"},  // typed capitals are not the arrow keys
      {"{WheelDown 10 10}", "Line 4", "    4/   79 [  5%]"},
      {"{End}{WheelUp 3 3}{WheelUp 3 3}", "Line 73", "   73/   79 [ 92%]"},
      {"{End}{Up}{WheelDown 3 3}", "Line 79", "   79/   79 [100%]"},
  };
  for (const Case& c : cases) {
    BrowseUntilIdle(c.script);
    EXPECT_EQ(Row(2), Padded(c.firstRow)) << c.script;
    EXPECT_EQ(Status(), c.status) << c.script;
  }
  BrowseUntilIdle("{End}");
  EXPECT_EQ(Row(23), Padded("Line 100"));
}

TEST_F(TextBrowserTest, AFileOfExactlyOnePageCannotMove) {
  // 22 lines give 22 - 22 + 1 = 1 as the largest top; with 23 lines it is 2, so the second Down
  // has no effect.
  WriteFile("notes.txt", NumberedLines(22));
  BrowseUntilIdle("{Down}{PgDn}");
  EXPECT_EQ(Row(2), Padded("Line 1"));
  EXPECT_EQ(Row(23), Padded("Line 22"));
  EXPECT_EQ(Status(), "    1/    1 [100%]");
  WriteFile("notes.txt", NumberedLines(23));
  BrowseUntilIdle("{Down}{Down}");
  EXPECT_EQ(Status(), "    2/    2 [100%]");
}

TEST_F(TextBrowserTest, OnlySmallQEndsItAndTheScreenComesBack) {
  WriteFile("notes.txt", NumberedLines(3));
  Keys("");
  Console().Screen().SetColours(7, 0);
  Console().Screen().Locate(12, 30);
  Console().Screen().Print("under the browser");
  std::string before = Console().ScreenText();
  EXPECT_EQ(Browse("Q{Esc}xq"), "q");
  EXPECT_EQ(Console().ScreenText(), before);
  EXPECT_FALSE(std::filesystem::exists("browse.ixf"));
  // The extra exit keys end it as well, compared as read.
  Keys("XQx");
  EXPECT_EQ(BrowseText("notes.txt", 1, 24, "x"), "x");
}

TEST_F(TextBrowserTest, LongLinesAreWrappedOrShownAsScrollDown) {
  // 200 characters of words: three rows, broken after blanks.
  std::string words;
  while (words.size() < 200) words += "word" + std::to_string(words.size() % 10) + " ";
  words.resize(200);
  WriteFile("notes.txt", NumberedLines(20) + words + "\r\nafter\r\n" + NumberedLines(5));
  BrowseUntilIdle("");
  // Line 21 needs three rows, two remain on the page.
  EXPECT_EQ(Row(22), Padded("... SCROLL DOWN ..."));
  EXPECT_EQ(Row(23), Padded("after"));
  BrowseUntilIdle("{Down}");
  std::vector<std::string> rows = WrapBrowserLine(words, 22);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(Row(21), Padded(rows[0]));
  EXPECT_EQ(Row(22), Padded(rows[1]));
  EXPECT_EQ(Row(23), Padded(rows[2]));
  // Broken after a blank: the first row is the start of the line, less the blank.
  EXPECT_LT(rows[0].size(), 80u);
  EXPECT_EQ(words.substr(0, rows[0].size() + 1), rows[0] + " ");
}

TEST_F(TextBrowserTest, WrappingTable) {
  const std::string x80(80, 'x');
  // A row holds at most 80 characters and ends after the last delimiter that fits; blanks around
  // the break are dropped. In the third case 75 letters and " bcd." make exactly 80, so the dot
  // ends the row. In the last case the only delimiter is the leading blank, and the row before the
  // break is left empty.
  const std::vector<testing::TestCase<std::string, std::vector<std::string>>> cases = {
      {"short   ", {"short"}},
      {x80 + "   ", {x80}},
      {std::string(75, 'a') + " bcd.efgh-ijklmnop", {std::string(75, 'a') + " bcd.", "efgh-ijklmnop"}},
      {std::string(70, 'a') + ",  " + std::string(20, 'b'), {std::string(70, 'a') + ",", std::string(20, 'b')}},
      {std::string(79, 'a') + "    " + std::string(5, 'b'), {std::string(79, 'a'), std::string(5, 'b')}},
      {std::string(170, 'z'), {std::string(80, 'z'), std::string(80, 'z'), std::string(10, 'z')}},  // no delimiter
      {" " + std::string(100, 'q'), {"", std::string(80, 'q'), std::string(20, 'q')}},
  };
  testing::ForEachCase(cases, [&](const std::string& line, const std::vector<std::string>& rows) { EXPECT_EQ(WrapBrowserLine(line, 22), rows); });
  // Only as many rows as it takes to see that a line does not fit.
  EXPECT_EQ(WrapBrowserLine(std::string(100000, 'k'), 2).size(), 3u);
}

TEST_F(TextBrowserTest, ALineLongerThanThePageShowsWhatFitsAtTheTop) {
  std::string huge(3000, 'h');
  WriteFile("notes.txt", "before\r\n" + huge + "\r\nafter\r\n" + NumberedLines(30));
  BrowseUntilIdle("");
  EXPECT_EQ(Row(3), Padded("... SCROLL DOWN ..."));
  EXPECT_EQ(Row(4), Padded("after"));
  // The long line needs 38 rows, so it fits on no page. Below another line it is replaced by the
  // marker, but at the top it must fill the 22 text rows, or its text could never be seen.
  BrowseUntilIdle("{Down}");
  for (int r = 2; r <= 23; ++r) EXPECT_EQ(Row(r), std::string(80, 'h')) << r;
}

TEST_F(TextBrowserTest, SearchFindsLinesCaseBlindAndGoesOnWithN) {
  WriteFile("notes.txt", NumberedLines(60) + "the Needle here\r\n" + NumberedLines(5) + "NEEDLE again\r\n" +
                             NumberedLines(30));
  BrowseUntilIdle("sneedle{Enter}");
  EXPECT_EQ(Row(2), Padded("the Needle here"));
  EXPECT_EQ(Status(), "   61/   76 [ 80%]");
  BrowseUntilIdle("/needle{Enter}n");
  EXPECT_EQ(Row(2), Padded("NEEDLE again"));
  // "n" after the last match goes round through the end with the error click.
  BrowseUntilIdle("sneedle{Enter}nn");
  EXPECT_EQ(Row(2), Padded("the Needle here"));
  EXPECT_EQ(Console().BeepCount(), 1);
}

TEST_F(TextBrowserTest, ASearchForTheTopLineOnlyFindsItThenNotFound) {
  WriteFile("notes.txt", "only here\r\n" + NumberedLines(40));
  BrowseUntilIdle("sonly{Enter}");
  EXPECT_EQ(Row(2), Padded("only here"));
  EXPECT_EQ(Console().BeepCount(), 0);
  // The first search may match the top line itself, while "n" begins on the line after it. Here it
  // goes round the end, with one click, and meets only the line it started from, which counts as
  // not found.
  BrowseUntilIdle("sonly{Enter}n");
  EXPECT_NE(Console().ScreenText().find("Not found!"), std::string::npos);
  EXPECT_EQ(Console().BeepCount(), 1);
  // Once the message is confirmed the browser goes on where it was.
  BrowseUntilIdle("sonly{Enter}n{Enter}");
  EXPECT_EQ(Console().ScreenText().find("Not found!"), std::string::npos);
  EXPECT_EQ(Row(2), Padded("only here"));
  // A text nowhere in the file, and an empty search text.
  BrowseUntilIdle("{Down}smissing{Enter}");
  EXPECT_NE(Console().ScreenText().find("Not found!"), std::string::npos);
  EXPECT_EQ(Console().BeepCount(), 1);
  Browser().searchText = "";
  // The click belongs to going round the end of the file, and an empty text does not get that far.
  BrowseUntilIdle("s{Enter}");
  EXPECT_NE(Console().ScreenText().find("Not found!"), std::string::npos);
  EXPECT_EQ(Console().BeepCount(), 0);
}

TEST_F(TextBrowserTest, TheSearchTextIsOfferedAgainInTheNextCall) {
  WriteFile("notes.txt", NumberedLines(40) + "target\r\n" + NumberedLines(30));
  EXPECT_EQ(Browse("starget{Enter}q"), "q");
  // Without this, BrowseUntilIdle would clear the text that the Browse call above left in the
  // browser state.
  keepSearchText_ = true;
  BrowseUntilIdle("s");
  EXPECT_NE(Console().ScreenText().find("What string do you want to search for ?"), std::string::npos);
  EXPECT_NE(Console().ScreenText().find("target"), std::string::npos);
  BrowseUntilIdle("s{Enter}");
  EXPECT_EQ(Row(2), Padded("target"));
}

TEST_F(TextBrowserTest, AMatchAmongTheLastLinesStaysOnTopAndTheLargestTopFollows) {
  WriteFile("notes.txt", NumberedLines(50) + "late match\r\n" + NumberedLines(3));  // 54 lines, largest top 33
  BrowseUntilIdle("slate{Enter}");
  EXPECT_EQ(Row(2), Padded("late match"));
  EXPECT_EQ(Row(5), Padded("Line 3"));
  for (int r = 6; r <= 23; ++r) EXPECT_EQ(Row(r), Padded("")) << r;
  EXPECT_EQ(Status(), "   51/   51 [100%]");
  struct Case {
    // The raised limit of 51 lasts while the page moves away and back: PgUp goes to 29 and PgDn
    // returns to 51, and End after Home goes to 51 and not to 33.
    const char* keys;
    const char* firstRow;
    const char* status;
  } cases[] = {
      {"{Down}", "late match", "   51/   51 [100%]"},
      {"{PgDn}{WheelDown 3 3}", "late match", "   51/   51 [100%]"},
      {"{Up}", "Line 50", "   50/   51 [ 98%]"},
      {"{Up}{Up}{End}", "late match", "   51/   51 [100%]"},
      {"{Home}{End}", "late match", "   51/   51 [100%]"},
      {"{PgUp}{PgDn}", "late match", "   51/   51 [100%]"},
      {"{Home}{PgDn}", "Line 23", "   23/   51 [ 45%]"},
  };
  for (const Case& c : cases) {
    BrowseUntilIdle(std::string("slate{Enter}") + c.keys);
    EXPECT_EQ(Row(2), Padded(c.firstRow)) << c.keys;
    EXPECT_EQ(Status(), c.status) << c.keys;
  }
  // A match above the largest top leaves it as it is.
  BrowseUntilIdle("sLine 20{Enter}{End}");
  EXPECT_EQ(Status(), "   33/   33 [100%]");
  // "n" after a match on the last line goes on with line 1.
  WriteFile("notes.txt", NumberedLines(30) + "last one");
  BrowseUntilIdle("slast{Enter}n");
  EXPECT_EQ(Row(2), Padded("last one"));
  EXPECT_EQ(Console().BeepCount(), 1);
  EXPECT_NE(Console().ScreenText().find("Not found!"), std::string::npos);
}

TEST_F(TextBrowserTest, AnIndexLeftBehindIsRebuiltForTheFileShown) {
  WriteFile("notes.txt", NumberedLines(38));  // largest top 17
  std::string ofAnotherFile;
  for (int i = 0; i < 13; ++i) ofAnotherFile += std::string("\x0a\0\0\0", 4);
  // The file has 38 lines. These leftovers hold 13 records, then two records and half of a third,
  // then 1000 records, so neither their length nor their offsets fit it, and a browser that used
  // them would show wrong lines or a wrong largest top.
  const std::string leftBehind[] = {
      ofAnotherFile,                                          // a shorter file's index
      std::string("\xff\xff\xff\xff\x00\x00\x00\x7f\x03\0", 10),  // anything at all
      std::string(4000, '\0'),                                // a longer file's index
  };
  for (const std::string& index : leftBehind) {
    WriteFile("browse.ixf", index);
    BrowseUntilIdle("");
    EXPECT_EQ(Row(2), Padded("Line 1")) << index.size();
    EXPECT_EQ(Row(23), Padded("Line 22")) << index.size();
    EXPECT_EQ(Status(), "    1/   17 [  6%]") << index.size();
    BrowseUntilIdle("{End}");
    EXPECT_EQ(Row(2), Padded("Line 17")) << index.size();
    EXPECT_EQ(Row(23), Padded("Line 38")) << index.size();
    // Written again so that the full run also starts from the leftover and not from what the runs
    // above made of it.
    WriteFile("browse.ixf", index);
    EXPECT_EQ(Browse("{End}sLine 30{Enter}q"), "q");
    EXPECT_FALSE(std::filesystem::exists("browse.ixf"));
  }
}

TEST_F(TextBrowserTest, AFileThatCannotBeOpenedIsReported) {
  EXPECT_EQ(Browse("{Enter}", "missing.txt"), "");
  EXPECT_FALSE(std::filesystem::exists("browse.ixf"));
  BrowseUntilIdle("", "missing.txt");
  EXPECT_NE(Console().ScreenText().find("The file missing.txt cannot be opened."), std::string::npos);
}

TEST_F(TextBrowserTest, TheIndexIsNeverWrittenThroughALink) {
  WriteFile("notes.txt", NumberedLines(5));
  WriteFile("precious.dat", "keep");
  std::filesystem::create_symlink("precious.dat", "browse.ixf");
  EXPECT_EQ(Browse("{End}q"), "q");
  EXPECT_EQ(ReadFile("precious.dat"), "keep");
  // exists() follows links, and the target was read just above, so false here means that the link
  // itself is gone.
  EXPECT_FALSE(std::filesystem::exists("browse.ixf"));
}

TEST_F(TextBrowserTest, PositionsWiderThanTheirFieldsStayOnTheRow) {
  std::string text;
  for (int i = 0; i < 123456; ++i) text += "\n";
  WriteFile("notes.txt", text);
  BrowseUntilIdle("{End}");
  // 123456 lines give a largest top of 123435, one digit more than each field holds. The status
  // grows to the left, from column 60 to 58, and still ends at column 77.
  EXPECT_EQ(Cells(24, 56, 80), "  123435/123435 [100%]   ");
  BrowseUntilIdle("{End}{Home}");
  // The shorter status after Home must also blank the columns further left where the longer one
  // began, or an old digit would remain in column 58.
  EXPECT_EQ(Cells(24, 53, 80), "          1/123435 [  0%]   ");
}

}  // namespace
}  // namespace booktune::lists
