// Help mode of a dialog in the real program: a dialog closed while it is in help mode takes
// its help mode with it, so that the file dialog's messages, the key browser's messages and
// the main menu answer as always. And keys typed ahead while a dialog edits a rejected number
// again are all taken.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "e2e/program_harness.h"
#include "support/toolkit_test.h"

namespace booktune::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class HelpModeRun : public testing::ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    made_ = GenerateTestCircuit(MainFolder(), 5, 10);
    run_ = StartProgram(made_.circuitFolder);
    ASSERT_TRUE(AtMainMenu(*run_));
  }
  void TearDown() override {
    if (run_ && run_->Running()) run_->Kill(SIGKILL);
    run_.reset();
    ToolkitTest::TearDown();
  }

  // "?" switches help mode on; Enter then chooses the dialog's focused button all the same.
  void CloseInHelpMode(const char* menuKey, const char* shows) {
    run_->Send(menuKey);
    ASSERT_TRUE(run_->WaitForText(shows)) << run_->ScreenText();
    run_->WaitForQuiet();
    run_->Send("?");
    run_->WaitForQuiet();
    run_->Send(keys::kEnter);
    ASSERT_TRUE(run_->WaitForTextGone(shows)) << run_->ScreenText();
  }

  void EndsAtTheMainMenu() {
    ASSERT_TRUE(AtMainMenu(*run_)) << run_->ScreenText();
    run_->Send("o");
    EXPECT_EQ(run_->WaitForExit().ShellStatus(), 0) << run_->ScreenText();
  }

  // The contract line of the first wrestler in the pick list's (sorted) order.
  std::string ContractOfFirstInList() const {
    std::vector<int> records(made_.wrestlerNames.size());
    std::iota(records.begin(), records.end(), 1);
    std::stable_sort(records.begin(), records.end(), [&](int a, int b) {
      return made_.wrestlerNames[size_t(a - 1)] < made_.wrestlerNames[size_t(b - 1)];
    });
    const std::string database = testing::ReadFile(made_.circuitFolder / "circdb.dat");
    std::vector<std::string> lines;
    for (size_t from = 0, at; (at = database.find("\r\n", from)) != std::string::npos; from = at + 2)
      lines.push_back(database.substr(from, at - from));
    const size_t contractLine = size_t(1 + (records[0] - 1) * 18 + 2);
    return contractLine < lines.size() ? lines[contractLine] : "(no such line)";
  }

  tools::GeneratedCircuit made_;
  std::unique_ptr<TerminalRun> run_;
};

TEST_F(HelpModeRun, TheFileDialogsMessageIsAnsweredAfterABrowseChosenInHelpMode) {
  // Advanced Options 1's focused button is Browse For Head Template.
  CloseInHelpMode("v", "Interference Seed");
  ASSERT_TRUE(run_->WaitForText("Open File")) << run_->ScreenText();
  run_->Send("fno-such-file.htm\r");
  ASSERT_TRUE(run_->WaitForText("not found.")) << run_->ScreenText();
  run_->Send(keys::kEnter);
  ASSERT_TRUE(run_->WaitForTextGone("not found.")) << "the message box cannot be answered";
  ASSERT_TRUE(run_->WaitForText("Open File"));
  run_->Send("c");
  // Advanced Options 1 again, out of help mode: its hot keys act.
  ASSERT_TRUE(run_->WaitForText("Browse For Head Template")) << run_->ScreenText();
  run_->WaitForQuiet();
  run_->Send("l");
  ASSERT_TRUE(run_->WaitForText("No Belt Shots [X]")) << run_->ScreenText();
  EXPECT_FALSE(run_->ScreenContains("ZAB Helpora"));
  run_->Send("c");
  EndsAtTheMainMenu();
}

TEST_F(HelpModeRun, TheKeyBrowsersMessageIsAnsweredAfterADialogClosedInHelpMode) {
  // Advanced Options 2's focused button is Cancel.
  CloseInHelpMode("n", "Cancel");
  ASSERT_TRUE(AtMainMenu(*run_)) << run_->ScreenText();
  run_->Send("w");
  ASSERT_TRUE(run_->WaitForText("Cancel ")) << run_->ScreenText();
  run_->WaitForQuiet();
  run_->Send("s");
  ASSERT_TRUE(run_->WaitForText("What string do you want to search for ?")) << run_->ScreenText();
  run_->Send("zzqqxx\r");
  ASSERT_TRUE(run_->WaitForText("String not found!")) << run_->ScreenText();
  run_->Send(keys::kEnter);
  ASSERT_TRUE(run_->WaitForTextGone("String not found!")) << "the message box cannot be answered";
  run_->Send(keys::kEnd);
  run_->Send(keys::kEnter);  // the cancel entry
  EndsAtTheMainMenu();
}

TEST_F(HelpModeRun, TheMainMenuAnswersHotKeysAndClicksAfterADialogClosedInHelpMode) {
  CloseInHelpMode("n", "Cancel");
  ASSERT_TRUE(AtMainMenu(*run_)) << run_->ScreenText();
  run_->Send("m");  // Comments
  ASSERT_TRUE(run_->WaitForText("Enter Comments For Every Match")) << run_->ScreenText();
  run_->Send("c");
  ASSERT_TRUE(AtMainMenu(*run_)) << run_->ScreenText();
  run_->Click(19, 40);  // OK
  EXPECT_EQ(run_->WaitForExit().ShellStatus(), 0) << run_->ScreenText();
}

// The contract dialog rejects 150 and edits the number again; everything typed after the
// rejected Enter, in one burst, goes to that edit and then to the dialog.
TEST_F(HelpModeRun, KeysTypedAheadOfARejectedNumberAreAllTaken) {
  run_->Send("c");
  ASSERT_TRUE(run_->WaitForText("more than one wrestler ?")) << run_->ScreenText();
  run_->Send("n");
  ASSERT_TRUE(run_->WaitForText("Please Select A Wrestler")) << run_->ScreenText();
  run_->Send(keys::kHome);
  run_->Send(keys::kEnter);
  ASSERT_TRUE(run_->WaitForText("Status Quit")) << run_->ScreenText();
  run_->WaitForQuiet();
  run_->Send("f150\r" + std::string(keys::kCtrlBackspace) + "50\ro");
  EndsAtTheMainMenu();
  EXPECT_EQ(ContractOfFirstInList(), "50");
}

// The same burst from a key script, where nothing waits between the keys: the script no
// longer runs dry.
TEST_F(HelpModeRun, TheContractBurstRunsByKeyScript) {
  run_->Send("o");
  ASSERT_EQ(run_->WaitForExit().ShellStatus(), 0);
  testing::WriteFile(made_.circuitFolder / "keys.txt",
                     "cn{Home}{Enter}f150{Enter}{Ctrl+Backspace}50{Enter}oo");
  run_ = StartProgram(made_.circuitFolder, {"--keys", "keys.txt", "zab7", "save", "1"});
  EXPECT_EQ(run_->WaitForExit().ShellStatus(), 0) << run_->Output();
  EXPECT_EQ(ContractOfFirstInList(), "50");
}

// A help file whose entry is one line of a gigabyte (a sparse file: no disk): help on a
// control ends the program with "Cannot handle window." at once, and costs no more memory
// than help from an ordinary file. The peaks are compared with each other, since a child's
// peak also counts what it shared with this process when it was started.
class GiantHelpLine : public testing::ToolkitTest {};

TEST_F(GiantHelpLine, EndsWithCannotHandleWindowAndCostsNoMemory) {
  struct Run {
    long peakKiB = 0;
    std::string screen;
  };
  auto helpOnAControl = [&](const std::string& name, bool giant) {
    tools::GeneratedCircuit made = GenerateTestCircuit(MainFolder(), 5, 10, name);
    const fs::path help = made.circuitFolder / "ringnote.hlp";  // found before the main folder's
    if (giant) {
      testing::WriteFile(help, "Giant ");
      EXPECT_EQ(::truncate(help.c_str(), off_t(1) << 30), 0);
    } else {
      // 32 KB without a line end: too long as well, wherever the control's entry starts.
      testing::WriteFile(help, std::string(32 * 1024, 'x'));
    }
    testing::WriteFile(made.circuitFolder / "keys.txt", "h?s");  // help on Singles Match
    auto run = StartProgram(made.circuitFolder,
                            {"--keys", "keys.txt", "--screen", "screen.txt", "zab7", "save", "1"});
    ExitStatus status = run->WaitForExit(60000ms);
    EXPECT_EQ(status.ShellStatus(), 1) << run->Output();
    EXPECT_TRUE(run->OutputContains("Cannot handle window.")) << run->Output();
    return Run{status.peakResidentKiB, testing::ReadFile(made.circuitFolder / "screen.txt")};
  };
  const Run ordinary = helpOnAControl("ordinary", false);
  const Run giant = helpOnAControl("giant", true);
  EXPECT_EQ(giant.screen.rfind("Cannot handle window.", 0), 0u) << giant.screen;
  EXPECT_LT(giant.peakKiB, ordinary.peakKiB + 4 * 1024)
      << "peak resident size in KiB, against " << ordinary.peakKiB << " with an ordinary help file";
}

}  // namespace
}  // namespace booktune::e2e
