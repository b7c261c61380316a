// The toolkit's boxes, dialog and pick list as a person uses them, in an emulated xterm.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../../tools/circuit_generation.h"
#include "e2e/vterm_harness.h"

namespace booktune::e2e {
namespace {

constexpr int kAnsiCyan = 6, kAnsiRed = 1, kAnsiWhite = 15;

// The names the tour shows, sorted as its pick list has them.
std::vector<std::string> TourNames() {
  tools::generation::Random random(7);
  std::vector<std::string> names = tools::generation::WrestlerNames(300, random);
  std::sort(names.begin(), names.end());
  return names;
}

class ToolkitTour : public ::testing::Test {
 protected:
  void SetUp() override {
    run_ = std::make_unique<TerminalRun>(TOOLKIT_TOUR_PATH, std::vector<std::string>{});
    ASSERT_TRUE(run_->WaitForText("Booktune toolkit tour")) << run_->ScreenText();
    run_->WaitForQuiet();
  }
  void TearDown() override {
    run_->Send("q");
    EXPECT_EQ(run_->WaitForExit().ShellStatus(), 0);
  }
  // Clicks, then waits until what the click should bring about shows.
  bool ClickUntil(int row, int column, const std::function<bool()>& shown) {
    run_->Click(row, column);
    return run_->WaitUntil(shown);
  }
  bool RowHas(int row, const std::string& text) const {
    return run_->RowText(row).find(text) != std::string::npos;
  }
  bool Highlighted(int row) const {
    for (int column = 14; column <= 67; ++column) {
      if (run_->Background(row, column) != kAnsiCyan || run_->Foreground(row, column) != kAnsiWhite) return false;
    }
    return run_->Background(row, 13) == kAnsiRed && run_->Background(row, 68) == kAnsiRed;
  }
  std::unique_ptr<TerminalRun> run_;
};

TEST_F(ToolkitTour, PickListWithSearchScrollBarAndMouse) {
  const std::vector<std::string> names = TourNames();
  run_->Send("p");
  ASSERT_TRUE(run_->WaitForText("Please Select A Wrestler"));
  run_->WaitForQuiet();
  // It opens on the cancel entry, on the last of 20 entry rows.
  EXPECT_NE(run_->RowText(21).find(" Cancel "), std::string::npos) << run_->ScreenText();
  EXPECT_TRUE(Highlighted(21));

  // A search in lower case finds the first name, far up the list.
  std::string wanted = names[0];
  std::string lower = wanted;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  run_->Send("s");
  ASSERT_TRUE(run_->WaitForText("What string do you want to search for ?"));
  run_->Send(lower + "\r");
  ASSERT_TRUE(run_->WaitForTextGone("What string do you want to search for ?"));
  run_->WaitForQuiet();
  EXPECT_NE(run_->RowText(2).find(wanted), std::string::npos) << run_->ScreenText();
  EXPECT_TRUE(Highlighted(2));

  // The scroll bar's down arrow moves the page by one entry; the highlight keeps its row.
  EXPECT_TRUE(ClickUntil(21, 69, [&] { return RowHas(2, names[1]); })) << run_->ScreenText();

  // A click moves the highlight, a second click on it confirms.
  EXPECT_TRUE(ClickUntil(5, 30, [&] { return Highlighted(5); })) << run_->ScreenText();
  run_->WaitForQuiet();
  run_->Click(5, 30);
  ASSERT_TRUE(run_->WaitForText("Pick list: " + names[4])) << run_->ScreenText();
}

TEST_F(ToolkitTour, AHeldScrollBarArrowKeepsScrollingUntilTheRelease) {
  const std::vector<std::string> names = TourNames();
  run_->Send("p");
  ASSERT_TRUE(run_->WaitForText("Please Select A Wrestler"));
  run_->WaitForQuiet();
  // The list opens at its end; the entry on the first row tells how far it has scrolled.
  auto firstShown = [&] {
    for (size_t i = 0; i < names.size(); ++i) {
      if (run_->RowText(2).find(names[i]) != std::string::npos) return int(i);
    }
    return -1;
  };
  const int start = firstShown();
  ASSERT_GT(start, 40) << run_->ScreenText();

  run_->Press(2, 69);  // the up arrow, held
  EXPECT_TRUE(run_->WaitUntil([&] { int now = firstShown(); return now >= 0 && now <= start - 10; }, 3000ms))
      << "held for a while, the list moved only to entry " << firstShown() << " from " << start;
  run_->Release(2, 69);
  run_->WaitForQuiet(200ms);
  const int atRelease = firstShown();
  run_->WaitForQuiet(400ms);
  EXPECT_EQ(firstShown(), atRelease) << "the list went on scrolling after the release";
  EXPECT_GT(atRelease, 0);
  run_->Send(std::string(keys::kEnd) + "\r");
  ASSERT_TRUE(run_->WaitForText("Pick list: cancelled")) << run_->ScreenText();
}

TEST_F(ToolkitTour, CommentsDialogByMouseAndKeys) {
  run_->Send("c");
  ASSERT_TRUE(run_->WaitForText("Enter Comments For Every Match"));
  run_->WaitForQuiet();
  EXPECT_NE(run_->RowText(7).find("[X]"), std::string::npos);
  EXPECT_NE(run_->RowText(11).find("[■]"), std::string::npos);
  // The second box by a click on its label.
  EXPECT_TRUE(ClickUntil(9, 30, [&] { return RowHas(9, "[X]"); })) << run_->RowText(9);
  run_->Send(keys::Alt('i'));  // the locked third box does not change
  run_->Send("e");             // the first box by its hot key
  EXPECT_TRUE(run_->WaitUntil([&] { return RowHas(7, "[ ]"); })) << run_->RowText(7);
  EXPECT_TRUE(RowHas(11, "[■]"));
  run_->WaitForQuiet();
  run_->Click(14, 58);  // OK
  ASSERT_TRUE(run_->WaitForText("Comments dialog: closed by \"o\"; boxes 0 1 2")) << run_->ScreenText();
}

TEST_F(ToolkitTour, MenuBoxYesNoAndInputBox) {
  run_->Send("m");
  ASSERT_TRUE(run_->WaitForText("Please make your choice !"));
  run_->WaitForQuiet();
  run_->Send(std::string(keys::kTab) + std::string(keys::kDown) + "\r");  // focus 1 -> 2 -> 3
  ASSERT_TRUE(run_->WaitForText("Main menu box: chose \"f\", button 3")) << run_->ScreenText();

  run_->Send("y");
  ASSERT_TRUE(run_->WaitForText("more than one wrestler ?"));
  run_->Send("\r");  // No has the focus
  ASSERT_TRUE(run_->WaitForText("Yes/No: \"n\""));

  run_->Send("i");
  ASSERT_TRUE(run_->WaitForText("Please enter the new name of the title:"));
  run_->Send(std::string(keys::kCtrlBackspace) + "  Tag Team  \r");
  ASSERT_TRUE(run_->WaitForText("Input box: \"Tag Team\"")) << run_->ScreenText();
}

}  // namespace
}  // namespace booktune::e2e
