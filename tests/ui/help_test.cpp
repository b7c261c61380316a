#include "ui/help.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "terminal/scripted_console.h"
#include "terminal/text_screen.h"
#include "ui/screen.h"
#include "ui/window.h"
#include "support/toolkit_test.h"

namespace booktune::ui {
namespace {

using testing::WriteFile;

constexpr int kHelpAttr = 16 * kBrown + kWhite;

// Entries at offsets 0, 15, 25 and 45; 63 bytes in all.
const std::string kHelpFile =
    "Short one\r\n**\r\n"         // 0
    "Tail\r\n**\r\n"              // 15
    "Line A\r\nLine B\r\n**\r\n"  // 25
    "Unfinished entry\r\n";       // 45

class HelpTest : public testing::ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    FillScreen();
    Help().currentHelpFile = "ringnote.hlp";
  }

  // Every cell a dot in yellow on blue, so that what a window leaves behind shows.
  void FillScreen() {
    for (int r = 1; r <= 25; ++r) {
      for (int c = 1; c <= 80; ++c) Scr().SetCell(r, c, '.', 0x1E);
    }
  }

  std::string ScreenBytes() const {
    return std::string(reinterpret_cast<const char*>(Scr().Bytes()), terminal::TextScreen::kBytes);
  }

  // Shows the help and stops while the window waits for input.
  void ShowAndStop(std::int64_t context) {
    Keys("");
    EXPECT_THROW(ShowHelp(context), terminal::ScriptExhausted);
  }
};

TEST_F(HelpTest, ContextZeroShowsTheFirstEntryWithBlankLinesAround) {
  WriteFile("ringnote.hlp", kHelpFile);
  ShowAndStop(0);
  // "|Short one| ": W = 10, left 32, right 46, rows 1 to 5.
  EXPECT_EQ(Cells(1, 32, 48), " ╔ ZAB Helpora ╗ ");
  EXPECT_EQ(Cells(2, 32, 48), " ║             ║ ");
  EXPECT_EQ(Cells(3, 32, 48), " ║  Short one  ║ ");
  EXPECT_EQ(Cells(4, 32, 48), " ║             ║ ");
  EXPECT_EQ(Cells(5, 32, 48), " ╚═════════════╝ ");
  EXPECT_EQ(Attr(1, 33), kHelpAttr);
  EXPECT_EQ(Attr(3, 36), kHelpAttr);
  EXPECT_EQ(Attr(6, 30), 8) << "shadow";
  EXPECT_EQ(Attr(6, 46), 8);
  EXPECT_TRUE(Console().Mouse().Visible()) << "the pointer shows while it waits";
}

TEST_F(HelpTest, EntriesAreFoundByTheirOffsetAndOneWithoutItsEndMarkIsShownAsRead) {
  struct Shown {
    int row, from, to;
    const char* text;
  };
  struct Case {
    std::int64_t context;
    std::vector<Shown> cells;
  };
  const Case cases[] = {
      // "|Line A|Line B| ": W = 7, left 34, text from column 38, rows 1 to 6.
      {25, {{3, 38, 43, "Line A"}, {4, 38, 43, "Line B"}, {5, 38, 43, "      "}, {6, 35, 35, "╚"}}},
      {45, {{3, 33, 48, "Unfinished entry"}}},
  };
  WriteFile("ringnote.hlp", kHelpFile);
  for (const Case& c : cases) {
    FillScreen();
    ShowAndStop(c.context);
    for (const Shown& s : c.cells)
      EXPECT_EQ(Cells(s.row, s.from, s.to), s.text) << c.context << " row " << s.row;
  }
}

TEST_F(HelpTest, AKeyOrAClickClosesTheWindowAndRestoresTheScreen) {
  WriteFile("ringnote.hlp", kHelpFile);
  std::string before = ScreenBytes();
  for (const char* script : {"xy", "{Click 12 40}y"}) {
    auto& console = Keys(script);
    ShowHelp(15);
    EXPECT_EQ(ScreenBytes(), before) << script;
    EXPECT_EQ(console.PollKey(), "y") << script;
    EXPECT_TRUE(console.Mouse().Visible());
  }
}

TEST_F(HelpTest, TheHelpFileIsLookedForInThreePlaces) {
  struct Case {
    std::filesystem::path place;
  } cases[] = {{"ringnote.hlp"}, {"../ringnote.hlp"}, {"../plugins/ringnote.hlp"}};
  int n = 0;
  for (const Case& c : cases) {
    std::string line = "From place " + std::to_string(++n);
    WriteFile(c.place, line + "\r\n**\r\n");
    ShowAndStop(0);
    EXPECT_NE(Row(3).find(line), std::string::npos) << c.place;
    std::filesystem::remove(c.place);
  }
}

TEST_F(HelpTest, TheCircuitFolderComesFirst) {
  WriteFile("ringnote.hlp", "Circuit\r\n**\r\n");
  WriteFile("../plugins/ringnote.hlp", "Plugins\r\n**\r\n");
  ShowAndStop(0);
  EXPECT_NE(Row(3).find("Circuit"), std::string::npos);
}

TEST_F(HelpTest, NothingIsShownWithoutAnEntry) {
  std::string before = ScreenBytes();
  struct Case {
    const char* helpFile;
    bool present;
    std::int64_t context;
  } cases[] = {
      {"ringnote.hlp", false, 0},    // no help file anywhere
      {"", true, 0},                 // no help file named
      {"ringnote.hlp", true, -1},    // no help for the control
      {"ringnote.hlp", true, -7},
      {"ringnote.hlp", true, 63},    // the end of the file
      {"ringnote.hlp", true, 5000},  // past the end
  };
  for (const Case& c : cases) {
    std::filesystem::remove("ringnote.hlp");
    if (c.present) WriteFile("ringnote.hlp", kHelpFile);
    Help().currentHelpFile = c.helpFile;
    auto& console = Keys("k");
    ShowHelp(c.context);
    EXPECT_EQ(ScreenBytes(), before) << c.context;
    EXPECT_EQ(console.Pending(), 1u) << "nothing waits for input";
  }
  EXPECT_FALSE(std::filesystem::exists("tpcopy.11"));
}

TEST_F(HelpTest, LongTextsAreWrappedWithoutTheBlankLinesAround) {
  std::string text;
  for (int i = 0; i < 20; ++i) text += "help ";  // 100 characters
  Keys("");
  EXPECT_THROW(HelpWindow(text), terminal::ScriptExhausted);
  std::string expected = WrapText(text + " ", 56);
  std::string firstLine = expected.substr(0, expected.find('|'));
  EXPECT_NE(Row(2).find(firstLine), std::string::npos) << Row(2);
  EXPECT_EQ(Row(2).find("║    "), std::string::npos) << "no empty first line";
}

TEST_F(HelpTest, AnEntryTooLongForTheScreenEndsTheProgram) {
  std::string entry;
  for (int i = 0; i < 23; ++i) entry += "Line " + std::to_string(i) + "\r\n";
  WriteFile("ringnote.hlp", entry + "**\r\n");
  Keys("x");
  EXPECT_THROW(ShowHelp(0), FatalWindowError);
}

// Bytes this process has read from files so far.
long long BytesRead() {
  std::ifstream io("/proc/self/io");
  std::string name;
  long long value = 0;
  while (io >> name >> value) {
    if (name == "rchar:") return value;
  }
  return -1;
}

// A file of `size` bytes that holds `head` and then zero bytes, without taking the disk.
void WriteSparse(const std::string& name, const std::string& head, off_t size) {
  WriteFile(name, head);
  ASSERT_EQ(::truncate(name.c_str(), size), 0);
}

// The largest entry that can be shown (22 lines of 75 characters, each a line of the window
// at 77 columns), however long the file runs on after it; and entries that cannot be shown,
// found out from no more of the file than such an entry takes.
TEST_F(HelpTest, OnlyAsMuchOfTheFileIsReadAsTheLargestWindowCanShow) {
  std::string line;
  while (line.size() < 75) line += "word ";
  line.resize(75);
  line.back() = 'x';
  std::string largest;
  for (int i = 0; i < 22; ++i) largest += line + "\r\n";
  constexpr off_t kGiant = off_t(64) << 20;
  struct Case {
    const char* name;
    std::string head;  // then zero bytes up to kGiant
    const char* shown;  // "" when the entry ends the program
  } cases[] = {
      {"the largest entry", largest + "**\r\n", "word word"},
      {"the largest entry, LF line ends", "", "word word"},
      {"one giant line", "Giant ", ""},
      {"a giant last line", "Line one\r\nLine two\r\n", ""},
      {"one line too many", largest + line + "\r\n**\r\n", ""},
      {"a giant line after Ctrl+Z", "Before the end\x1a", "Before the end"},
  };
  std::string lf;
  for (int i = 0; i < 22; ++i) lf += line + "\n";
  cases[1].head = lf + "**\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FillScreen();
    WriteSparse("ringnote.hlp", c.head, kGiant);
    const long long before = BytesRead();
    if (*c.shown != '\0') {
      ShowAndStop(0);
      EXPECT_NE(Console().ScreenText().find(c.shown), std::string::npos) << Console().ScreenText();
      if (c.head.size() > 1000) {
        EXPECT_NE(Row(23).find("wordx"), std::string::npos) << "its 22nd line: " << Row(23);
      }
    } else {
      Keys("x");
      EXPECT_THROW(ShowHelp(0), FatalWindowError);
      EXPECT_NE(Row(1).find("Cannot handle window."), std::string::npos) << Row(1);
    }
    // The largest entry's 1,720 bytes and the one byte that tells more follows, and a little
    // for the reading of the count itself: nothing near the 64 KB of one buffer of lines.
    EXPECT_LT(BytesRead() - before, 4096) << "bytes read";
  }
}

}  // namespace
}  // namespace booktune::ui
