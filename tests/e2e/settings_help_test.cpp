// Help mode of a settings dialog in an emulated xterm, with the help file the generated
// simulation folder installs.
#include <gtest/gtest.h>

#include <filesystem>

#include "config/config_store.h"
#include "e2e/program_harness.h"
#include "support/toolkit_test.h"

namespace booktune::e2e {
namespace {

class SettingsHelpTest : public testing::ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    circuit_ = GenerateTestCircuit(MainFolder(), 5, 10).circuitFolder;
  }

  std::unique_ptr<TerminalRun> Start() { return StartProgram(circuit_); }

  std::filesystem::path circuit_;
};

TEST_F(SettingsHelpTest, HelpModeShowsAControlsHelpAndIsSwitchedOffAgain) {
  auto run = Start();
  ASSERT_TRUE(AtMainMenu(*run));
  run->Send("h");  // Match Times/Time Limits
  ASSERT_TRUE(run->WaitForText("Typical Match Length")) << run->ScreenText();
  run->WaitForQuiet();
  // The window spans columns 11 to 67 from row 2; its help marker sits on the corner.
  EXPECT_EQ(run->CellText(2, 12), "?");
  const int markerOff = run->Background(2, 12);

  run->Send("?");
  ASSERT_TRUE(run->WaitUntil([&] { return run->Background(2, 12) != markerOff; }))
      << "the marker shows help mode";
  run->Send("s");  // Singles Match: its help instead of its field
  ASSERT_TRUE(run->WaitForText("ZAB Helpora")) << run->ScreenText();
  ASSERT_TRUE(run->WaitForText("The time limit of this match type, in seconds.")) << run->ScreenText();
  run->WaitForQuiet();
  EXPECT_NE(run->RowText(1).find("ZAB Helpora"), std::string::npos) << "the window's top on row 1";

  run->Send("x");  // any key closes the help window; help mode stays on
  ASSERT_TRUE(run->WaitForTextGone("ZAB Helpora")) << run->ScreenText();
  run->Send("a");  // Activate: help again, the box unchanged
  ASSERT_TRUE(run->WaitForText("every match the one time limit")) << run->ScreenText();
  run->Send("x");
  ASSERT_TRUE(run->WaitForTextGone("ZAB Helpora")) << run->ScreenText();

  run->Click(2, 12);  // a click on the marker switches help mode off
  ASSERT_TRUE(run->WaitUntil([&] { return run->Background(2, 12) == markerOff; }));
  run->Send("a");  // now it ticks the box
  ASSERT_TRUE(run->WaitForText("Activate [X]")) << run->ScreenText();
  EXPECT_FALSE(run->ScreenContains("ZAB Helpora"));
  run->Send("o");
  ASSERT_TRUE(AtMainMenu(*run));
  run->Send("o");
  EXPECT_EQ(run->WaitForExit().ShellStatus(), 0);

  EXPECT_EQ(config::ReadConfigKey((circuit_ / "zab.cnf").string(), "TimeLimitAllActivate"), "1");
}

}  // namespace
}  // namespace booktune::e2e
