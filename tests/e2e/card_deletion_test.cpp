// Card deletion and the text browser, run as a person would in an emulated xterm.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>

#include "e2e/program_harness.h"
#include "support/toolkit_test.h"

namespace booktune::e2e {
namespace {

// One step of the wheel at a cell, as an xterm reports it.
std::string Wheel(bool down, int row, int column) {
  return "\x1b[<" + std::string(down ? "65" : "64") + ";" + std::to_string(column) + ";" +
         std::to_string(row) + "M";
}

std::string Record(const std::vector<std::string>& lines) {
  std::string text = " " + std::to_string(lines.size()) + "\r\n";
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

class CardDeletionRunTest : public testing::ToolkitTest {
 protected:
  void Start(int cards, const std::string& resultsFile = "") {
    made_ = GenerateTestCircuit(MainFolder(), cards, 20);
    if (!resultsFile.empty()) testing::WriteFile(made_.circuitFolder / "cardra.001", resultsFile);
    run_ = StartProgram(made_.circuitFolder);
    ASSERT_TRUE(AtMainMenu(*run_));
  }
  // From the main menu into the preview of card n (the list opens on its cancel entry).
  void Preview(int n) {
    run_->Send("d");
    ASSERT_TRUE(run_->WaitForText("Please Select A Card")) << run_->ScreenText();
    run_->Send(keys::kHome);
    for (int i = 1; i < n; ++i) run_->Send(keys::kDown);
    run_->Send(keys::kEnter);
    ASSERT_TRUE(run_->WaitForText("Would you like to see a preview")) << run_->ScreenText();
    run_->Send(keys::kEnter);
    // The position is the last thing drawn on the page: the whole page is there with it.
    ASSERT_TRUE(run_->WaitUntil([&] { return Status().find('/') != std::string::npos; }))
        << run_->ScreenText();
  }
  void LeavePreviewKeepingTheCard() {
    run_->Send("q");
    ASSERT_TRUE(run_->WaitForText("Would you like to delete this card ?")) << run_->ScreenText();
    run_->Send(keys::kEnter);  // No has the focus
    ASSERT_TRUE(AtMainMenu(*run_));
  }
  std::string Status() { return run_->RowText(24).substr(59, 18); }
  std::string File(const std::string& name) const { return testing::ReadFile(made_.circuitFolder / name); }

  tools::GeneratedCircuit made_;
  std::unique_ptr<TerminalRun> run_;
};

TEST_F(CardDeletionRunTest, ACardChosenWithTheWheelIsPreviewedDeletedAndTheProgramStartsOver) {
  Start(45);
  const std::string before = File("cardra.002");
  run_->Send("d");
  ASSERT_TRUE(run_->WaitForText("Please Select A Card")) << run_->ScreenText();
  run_->WaitForQuiet();
  run_->Send(Wheel(false, 10, 30));  // from the cancel entry (46) up to card 43
  run_->WaitForQuiet();
  run_->Send(keys::kEnter);
  ASSERT_TRUE(run_->WaitForText("Would you like to see a preview")) << run_->ScreenText();
  run_->Send("y");
  ASSERT_TRUE(run_->WaitForText("Press 'q' when finished.")) << run_->ScreenText();
  run_->Send("q");
  ASSERT_TRUE(run_->WaitForText("Would you like to delete this card ?")) << run_->ScreenText();
  run_->Send("y");
  ASSERT_TRUE(run_->WaitForText("Card deleted successfully.")) << run_->ScreenText();
  run_->Send(keys::kEnter);
  ASSERT_TRUE(AtMainMenu(*run_));

  EXPECT_EQ(File("card.inf"), " 44\r\n");
  EXPECT_EQ(File("cardrao.002"), before);
  EXPECT_TRUE(std::filesystem::exists(made_.circuitFolder / "cardrao.out"));
  // The fresh start has read the new card list: card 43 is gone, 44 and 45 moved up.
  run_->Send("d");
  ASSERT_TRUE(run_->WaitForText("Please Select A Card")) << run_->ScreenText();
  run_->WaitForQuiet();
  EXPECT_FALSE(run_->ScreenContains(made_.cardNames[42])) << run_->ScreenText();
  EXPECT_TRUE(run_->ScreenContains(made_.cardNames[44]));
  EXPECT_TRUE(run_->RowText(20).find(made_.cardNames[44]) != std::string::npos) << run_->ScreenText();
  run_->Send(keys::kEnter);  // the cancel entry
  ASSERT_TRUE(AtMainMenu(*run_));
  run_->Send("o");
  EXPECT_EQ(run_->WaitForExit().ShellStatus(), 0);
}

TEST_F(CardDeletionRunTest, TheBrowserPagesWrapsSearchesAndEndsOnlyWithSmallQ) {
  std::vector<std::string> exact, shortText, longText;
  for (int i = 1; i <= 22; ++i) exact.push_back("exact line " + std::to_string(i));
  shortText = {"just", "three", "lines"};
  std::string words;
  while (words.size() < 200) words += "match" + std::to_string(words.size() % 7) + " ";
  words.resize(200);
  longText = {"alpha first", words};
  for (int i = 3; i <= 40; ++i) longText.push_back("row " + std::to_string(i));
  Start(3, Record(exact) + Record(shortText) + Record(longText));

  // Exactly one page: the page cannot move.
  Preview(1);
  EXPECT_EQ(run_->RowText(23).substr(0, 13), "exact line 22");
  run_->Send(keys::kPgDn);
  run_->WaitForQuiet();
  EXPECT_EQ(Status(), "    1/    1 [100%]");
  LeavePreviewKeepingTheCard();

  // A short file above blank rows.
  Preview(2);
  EXPECT_EQ(run_->RowText(4).substr(0, 5), "lines");
  EXPECT_EQ(run_->RowText(5), std::string(80, ' '));
  EXPECT_EQ(run_->Background(5, 1), 4);  // blue in the terminal's palette
  LeavePreviewKeepingTheCard();

  // The 200-character line in three rows; Q and Esc do not end the browser; the wheel.
  Preview(3);
  EXPECT_EQ(run_->RowText(2).substr(0, 11), "alpha first");
  EXPECT_EQ(run_->RowText(3).substr(0, 5), "match");
  EXPECT_EQ(run_->RowText(6).substr(0, 5), "row 3");
  run_->Send("Q");
  run_->Send(keys::kEsc);
  run_->Send(Wheel(true, 12, 40));
  // The page and its status line may reach the terminal in separate writes.
  ASSERT_TRUE(run_->WaitUntil([&] {
    return run_->RowText(2).substr(0, 5) == "row 4" && Status() == "    4/   19 [ 21%]";
  })) << run_->ScreenText();
  // A search for the first line only: found, then "n" goes round to "Not found!".
  run_->Send("s");
  ASSERT_TRUE(run_->WaitForText("What string do you want to search for ?")) << run_->ScreenText();
  run_->Send("ALPHA");
  run_->Send(keys::kEnter);
  ASSERT_TRUE(run_->WaitUntil([&] { return run_->RowText(2).substr(0, 11) == "alpha first"; })) << run_->ScreenText();
  run_->Send("n");
  ASSERT_TRUE(run_->WaitForText("Not found!")) << run_->ScreenText();
  run_->Send(keys::kEnter);
  ASSERT_TRUE(run_->WaitForTextGone("Not found!")) << run_->ScreenText();
  LeavePreviewKeepingTheCard();

  // The next browser offers the search text again.
  Preview(3);
  run_->Send("/");
  ASSERT_TRUE(run_->WaitUntil([&] { return run_->ScreenContains("ALPHA"); })) << run_->ScreenText();
  run_->Send(keys::kEnter);
  run_->WaitForQuiet();
  LeavePreviewKeepingTheCard();
  EXPECT_FALSE(std::filesystem::exists(made_.circuitFolder / "browse.ixf"));
  EXPECT_EQ(File("card.inf"), " 3\r\n");
  run_->Send("o");
  EXPECT_EQ(run_->WaitForExit().ShellStatus(), 0);
}

TEST_F(CardDeletionRunTest, AHangUpWhileTheBrowserIsOpenLeavesNoIndexBehind) {
  Start(3);
  Preview(1);
  ASSERT_TRUE(std::filesystem::exists(made_.circuitFolder / "browse.ixf"));
  run_->Kill(SIGHUP);
  EXPECT_EQ(run_->WaitForExit().ShellStatus(), 128 + SIGHUP);
  EXPECT_FALSE(std::filesystem::exists(made_.circuitFolder / "browse.ixf"))
      << "a hung-up run left its scratch index behind";
}

}  // namespace
}  // namespace booktune::e2e
