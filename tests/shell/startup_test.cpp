/*
 * Runs the whole program against a tiny circuit written to a temporary folder and checks what
 * start-up leaves on the screen, in the files and in the loaded circuit data. A test first writes
 * its files, then queues a key script with Keys, then starts the program. A script that closes the
 * menu lets RunProgram return; one that runs out earlier ends it with an exception, which leaves
 * the screen as it stood for checking. The command line matters too: fewer than two words lead to
 * a message instead of the menu.
 */
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>

#include "circuit/circuit_data.h"
#include "platform/file_error.h"
#include "shell/main_menu.h"
#include "support/table_case.h"
#include "support/toolkit_test.h"
#include "terminal/scripted_console.h"

namespace booktune::shell {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::WriteFile;

class StartUpTest : public testing::ToolkitTest {
 protected:
  // The smallest circuit the program starts on: no cards, two wrestlers.
  void WriteSmallCircuit() {
    WriteFile("card.inf", " 0\r\n");
    WriteFile("card.ovv", "");
    std::string db = " 2\r\n";
    for (const char* name : {"Zed Zulu", "Al Able"}) {
      db += std::string(name) + "\r\n 5\r\n 1\r\n";
      for (int i = 4; i <= 18; ++i) db += "x\r\n";
    }
    WriteFile("circdb.dat", db);
    WriteFile("card.wht", " 3\r\n 4\r\n");
  }

  // Runs the program until the key script is used up (the menu waiting for input).
  void RunUntilScriptEnds(const char* commandLine) {
    // An exhausted script is the expected end here: a normal return would mean that the program
    // closed without waiting for another key.
    EXPECT_THROW(RunProgram(commandLine), terminal::ScriptExhausted);
  }
};

TEST_F(StartUpTest, ShowsTheBannerAndTheMenu) {
  WriteSmallCircuit();
  Keys("");
  RunUntilScriptEnds("zab7 save 1");
  std::string banner = "ZAB 7 Booktune - Build 4.108";
  // 41 - 28/2 = 27: the banner starts at column 27 of a red bottom row.
  EXPECT_EQ(Row(25), std::string(26, ' ') + banner + std::string(80 - 26 - 28, ' '));
  // Background 4 (red) times 16 plus foreground 15 (bright white) gives 79, expected across the
  // full row and not just under the banner text.
  for (int c = 1; c <= 80; ++c) ASSERT_EQ(Attr(25, c), 16 * 4 + 15) << c;
  EXPECT_NE(Row(3).find("Please make your choice !"), std::string::npos);
  EXPECT_NE(Row(5).find("Advanced Options 1"), std::string::npos);
  EXPECT_NE(Row(19).find(" OK "), std::string::npos);
  EXPECT_TRUE(fs::is_directory("save"));
  EXPECT_EQ(ReadFile("../zab.ccn"), " 15 \r\n 9 \r\n 12 \r\n");
  EXPECT_EQ(circuit::Circuit().WrestlerCount, 2);
}

#ifndef _WIN32  // POSIX only: cmake/windows.cmake says why
TEST_F(StartUpTest, TemporariesOfARunThatWasKilledAreRemoved) {
  WriteSmallCircuit();
  // The child exits at once and is waited for, so its id is a real one that no longer belongs to a
  // running process. A temporary carrying that id counts as left over, in the circuit folder and
  // in the main folder alike.
  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ASSERT_GT(ended, 0);
  ::waitpid(ended, nullptr, 0);
  const std::string leftover = ".card.ovv.tmp-" + std::to_string(ended) + "-1";
  const std::string mine = ".card.ovv.tmp-" + std::to_string(::getpid()) + "-1";
  for (const std::string& name : {leftover, mine, "../" + leftover}) WriteFile(name, "half written");
  Keys("");
  RunUntilScriptEnds("zab7 save 1");
  EXPECT_FALSE(fs::exists(leftover));
  EXPECT_FALSE(fs::exists("../" + leftover));
  EXPECT_TRUE(fs::exists(mine)) << "a temporary of a run that goes on is left alone";
}
#endif

TEST_F(StartUpTest, CardDatabaseIsCorruptWhenTheOverviewIsShortOrACardFileIsWrong) {
  using Files = std::pair<std::string_view, bool>;  // card.ovv, and whether the card files are right
  // card.inf announces one card in each case, so the overview needs one line and each family's
  // first chunk must hold its card. Either fault alone is enough to set the flag to 1.
  const std::vector<testing::TestCase<Files, int>> cases = {
      {{"First Show\r\n", true}, 0},
      {{"", true}, 1},
      {{"First Show\r\n", false}, 1},
  };
  testing::ForEachCase(cases, [&](const Files& files, int corrupt) {
    const auto& [overview, cardFilesRight] = files;
    // Puts the base files back for each case; card.inf and card.ovv are then overwritten to
    // announce one card.
    WriteSmallCircuit();
    WriteFile("card.inf", " 1\r\n");
    WriteFile("card.ovv", std::string(overview));
    for (char family : std::string_view("srcft")) {
      WriteFile(std::string("card") + family + "a.001", cardFilesRight ? " 1\r\nx\r\n" : "");
    }
    Keys("o");
    RunProgram("zab7 save 1");
    EXPECT_EQ(circuit::Circuit().CardDatabaseCorrupt, corrupt);
    // The report that a refused deletion shows says what is wrong.
    EXPECT_EQ(ReadFile("ringnote.txt").empty(), corrupt == 0);
  });
}

TEST_F(StartUpTest, OkEndsWithAClearedLightGreyScreen) {
  WriteSmallCircuit();
  // The same button by its letter, by its Alt key and by a mouse click at row 19, column 40, the
  // row where the menu shows OK.
  for (const char* keys : {"o", "{Alt+O}", "{Click 19 40}"}) {
    Keys(keys);
    RunProgram("zab7 save 1");
    for (int r = 1; r <= 25; ++r) {
      ASSERT_EQ(Row(r), std::string(80, ' ')) << keys << " row " << r;
      for (int c = 1; c <= 80; ++c) ASSERT_EQ(Attr(r, c), 7) << keys;
    }
    // Nothing may be left in the script, or the program ended before it had read all its keys.
    EXPECT_EQ(Console().Pending(), 0u) << keys;
  }
}

TEST_F(StartUpTest, TheHotKeyTwoRunsMatchOptionsTwoAndTheMenuComesBackAfterIt) {
  WriteSmallCircuit();
  Keys("2");
  // The script ends with the dialog still open, so its text can be looked for on the screen.
  RunUntilScriptEnds("zab7 save 1");
  EXPECT_NE(Console().ScreenText().find("Title Matches Despite No-Shows"), std::string::npos);
  Keys("2co");  // Match Options 2, its Cancel, then OK in the menu
  RunProgram("zab7 save 1");
  EXPECT_EQ(Console().Pending(), 0u);
}

TEST_F(StartUpTest, OneWordShowsTheUpdateMessage) {
  // No word and one word must behave alike. The first run stops at the message for want of a key;
  // the second answers it with Enter and must return normally. No circuit files are written
  // beforehand.
  for (const char* commandLine : {"", "single"}) {
    Keys("");
    RunUntilScriptEnds(commandLine);
    std::string screen = Console().ScreenText();
    EXPECT_NE(screen.find("Sorry but you need an updated version of ZAB 7."), std::string::npos);
    EXPECT_NE(screen.find("You can get it from the ZAB Homepage."), std::string::npos);
    Keys("{Enter}");
    RunProgram(commandLine);
    // The program ends without clearing the screen: the banner is still there.
    EXPECT_NE(Row(25).find("ZAB 7 Booktune"), std::string::npos);
  }
}

TEST_F(StartUpTest, InstallsTheHelpFileNextToTheSimulation) {
  WriteSmallCircuit();
  WriteFile("../plugins/ringmend/ringnote.hlp", "Help\r\n**\r\n");
  Keys("o");
  RunProgram("zab7 save 1");
  EXPECT_EQ(ReadFile("../ringnote.hlp"), "Help\r\n**\r\n");
}

TEST_F(StartUpTest, AMissingCardInfStopsWithFileError53) {
  WriteSmallCircuit();
  fs::remove("card.inf");
  Keys("");
  try {
    RunProgram("zab7 save 1");
    FAIL() << "no error";
  } catch (const platform::FileError& error) {
    EXPECT_EQ(error.Number(), 53);
    EXPECT_NE(error.FileName().find("card.inf"), std::string::npos);
  }
}

}  // namespace
}  // namespace booktune::shell
