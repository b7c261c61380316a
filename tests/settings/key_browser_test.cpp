#include "settings/key_browser.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "circuit/circuit_test_files.h"
#include "config/config_store.h"
#include "terminal/scripted_console.h"
#include "platform/text_file.h"
#include "support/toolkit_test.h"

namespace booktune::settings {
namespace {

using testing::CrLf;
using testing::ReadFile;
using testing::WriteFile;

class KeyBrowserTest : public testing::ToolkitTest {
 protected:
  void SetUp() override {
    testing::ToolkitTest::SetUp();
    config::ConfigStore().scrambleOnWrite = true;  // as the program runs
  }

  // A file of every kind of line: a comment, a blank line, a scrambled line, a value with
  // "=", a key with blanks in front, and one key on two lines in two spellings.
  void WriteMixedFile() {
    WriteFile("zab.cnf", CrLf({"; settings of the circuit", "TimeLimitTag=20",
                               config::ScrambleLine("InjurySeed=5"), "", "Url=a=b", "  Padded=1",
                               "timelimittag=30"}));
  }

  // Opens the browser, plays the script and stops while it waits for more.
  void BrowseUntilIdle(std::string_view script) {
    Keys(script);
    EXPECT_THROW(BrowseConfigKeys(), terminal::ScriptExhausted);
  }
  void Browse(std::string_view script) {
    Keys(script);
    BrowseConfigKeys();
  }
  // Entry text of list row r (the list's entries start at column 14).
  std::string Entry(int r, int width) { return Cells(r, 14, 14 + width - 1); }

  static std::vector<std::string> RawLines() { return platform::ReadTextLines("zab.cnf"); }
  // The lines as the simulation reads them (scrambled with the default modulus).
  static std::vector<std::string> PlainLines() {
    std::vector<std::string> lines = RawLines();
    for (std::string& line : lines) line = config::UnscrambleLine(line);
    return lines;
  }
  // The main folder's file shows the modulus.
  void KnownModulus() {
    std::string text;
    for (const char* line : {"RandomInterferenceSeed=50", "MaskSeed=50", "HTMLHeadTemplate=c:\\head.htm"})
      text += config::ScrambleText(line, config::kDefaultScrambleModulus) + "\r\n";
    WriteFile(MainFolder() / "zab.cnf", text);
  }
};

TEST_F(KeyBrowserTest, AMissingFileListsOnlyTheCancelEntryAndIsLeftEmpty) {
  BrowseUntilIdle("");
  EXPECT_NE(Row(1).find(" Please Select A Configuration Key "), std::string::npos) << Row(1);
  EXPECT_NE(Row(2).find("Cancel"), std::string::npos) << Row(2);
  EXPECT_NE(Row(3).find("╚"), std::string::npos) << Row(3);
  Browse("{Enter}");
  EXPECT_TRUE(std::filesystem::exists("zab.cnf"));
  EXPECT_EQ(ReadFile("zab.cnf"), "");
}

TEST_F(KeyBrowserTest, ListsTheKeysOfLinesWithAnEqualsSignSortedAndAsTheyStand) {
  WriteMixedFile();
  BrowseUntilIdle("");
  const char* expected[] = {"  Padded", "InjurySeed", "TimeLimitTag", "Url", "timelimittag"};
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(Entry(2 + i, 13), (std::string(expected[i]) + "             ").substr(0, 13)) << i;
  EXPECT_NE(Row(7).find("Cancel"), std::string::npos) << Row(7);
}

TEST_F(KeyBrowserTest, AKeyOnTwoLinesIsSetOnBothAndTheOtherEntryShowsTheNewValue) {
  WriteMixedFile();
  // Entry 3 is TimeLimitTag; then entry 5 (timelimittag) is opened from the cancel entry.
  BrowseUntilIdle("{Home}{Down}{Down}{Enter}{Ctrl+Backspace} 45 {Enter}{Up}{Enter}");
  EXPECT_NE(Row(11).find("Please enter its new value."), std::string::npos) << Row(11);
  EXPECT_EQ(Cells(13, 13, 15), "45█") << Row(13);
  EXPECT_EQ(
      PlainLines(),
      (std::vector<std::string>{"; settings of the circuit", "TimeLimitTag=45", "InjurySeed=5", "",
                                "Url=a=b", "Padded=1", "timelimittag=45"}));
}

TEST_F(KeyBrowserTest, AfterAChangeOtherLinesAreScrambledAndStillListedPlain) {
  KnownModulus();
  WriteMixedFile();
  Browse("{Home}{Down}{Enter}{Ctrl+Backspace}6{Enter}{Enter}");  // InjurySeed, then cancel
  for (const std::string& line : RawLines())
    if (line.find('=') != std::string::npos || line.empty()) {
      EXPECT_EQ(line.substr(0, 1), "_") << line;
    }
  EXPECT_EQ(config::ReadConfigKey("zab.cnf", "InjurySeed"), "6");

  // The store wrote "  Padded=1" without its blanks: the list read anew shows it so.
  BrowseUntilIdle("");
  const char* expected[] = {"InjurySeed", "Padded", "TimeLimitTag", "Url", "timelimittag"};
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(Entry(2 + i, 13), (std::string(expected[i]) + "             ").substr(0, 13)) << i;
  BrowseUntilIdle("{Home}{Down}{Down}{Down}{Enter}");  // Url
  EXPECT_EQ(Cells(13, 13, 16), "a=b█") << Row(13);
}

TEST_F(KeyBrowserTest, AValueWithAnEqualsSignIsEditedWhole) {
  WriteMixedFile();
  Browse("{Home}{Down}{Down}{Down}{Enter}{End}=c{Enter}{Enter}");
  EXPECT_EQ(config::ReadConfigKey("zab.cnf", "Url"), "a=b=c");
}

// Listed with its blanks, written without them: the line it listed is the line it changes.
TEST_F(KeyBrowserTest, AKeyWithBlanksInFrontChangesItsOwnLine) {
  WriteMixedFile();
  Browse("{Home}{Enter}{Ctrl+Backspace}2{Enter}{Enter}");
  std::vector<std::string> lines = PlainLines();
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[5], "Padded=2");
  EXPECT_EQ(config::ReadConfigKey("zab.cnf", "Padded"), "2");
  BrowseUntilIdle("");  // listed anew: "Padded", second, with its new value
  EXPECT_EQ(Entry(3, 6), "Padded");
  BrowseUntilIdle("{Home}{Down}{Enter}");
  EXPECT_EQ(Cells(13, 13, 14), "2█") << Row(13);
}

// Lines that read as no setting and whatever stands after a Ctrl+Z stay as they were.
TEST_F(KeyBrowserTest, WorksOverLinesThatReadAsNoSettingAndKeepsWhatFollowsACtrlZ) {
  KnownModulus();
  const std::string rest = std::string("\x1A") + "LateKey=5\r\nOtherKey=7";
  WriteFile("zab.cnf", CrLf({"_____", "_comment line", "_x", "  _old setting", "B=2", "A=1"}) + rest);
  Browse("{Home}{Enter}{Ctrl+Backspace}7{Enter}{Enter}");  // A, then cancel
  EXPECT_EQ(ReadFile("zab.cnf"),
            CrLf({"_____", "_comment line", "_x", "_old setting", config::ScrambleText("B=2", 7),
                  config::ScrambleText("A=7", 7)}) +
                rest);
}

TEST_F(KeyBrowserTest, TheListOpensAgainOnItsCancelEntry) {
  WriteFile("zab.cnf", CrLf({"A=1", "B=2"}));
  // After the change, Enter on the reopened list is the cancel entry: the browser returns.
  Browse("{Home}{Enter}{Ctrl+Backspace}7{Enter}{Enter}");
  EXPECT_EQ(RawLines(), (std::vector<std::string>{"A=7", "B=2"}));
}

}  // namespace
}  // namespace booktune::settings
