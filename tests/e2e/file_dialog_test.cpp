// Advanced Options 1 in an emulated xterm: a template picked with the file dialog, by
// keyboard and mouse, and written into the main folder's zab.cnf.
#include <gtest/gtest.h>

#include <filesystem>

#include "config/config_store.h"
#include "e2e/program_harness.h"
#include "support/toolkit_test.h"

namespace booktune::e2e {
namespace {

namespace fs = std::filesystem;

class FileDialogRun : public testing::ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    circuit_ = GenerateTestCircuit(MainFolder(), 5, 10).circuitFolder;
    testing::WriteFile(circuit_ / "tpl" / "foot.htm", "<p>foot</p>\r\n");
    testing::WriteFile(circuit_ / "tpl" / "head.htm", "<p>head</p>\r\n");
  }

  std::unique_ptr<TerminalRun> Start() { return StartProgram(circuit_); }

  fs::path circuit_;
};

TEST_F(FileDialogRun, AdvancedOptions1PicksAHeadTemplateAndWritesItsPath) {
  auto run = Start();
  ASSERT_TRUE(run->WaitForText("Please make your choice !")) << run->ScreenText();
  run->Send("v");
  ASSERT_TRUE(run->WaitForText("Browse For Head Template")) << run->ScreenText();
  run->Send("e");
  ASSERT_TRUE(run->WaitForText("Open File")) << run->ScreenText();
  ASSERT_TRUE(run->WaitForText("Directories"));

  // By keyboard: the folder typed into the name field.
  run->Send("ftpl\r");
  ASSERT_TRUE(run->WaitUntil([&] { return run->RowText(9).find("head.htm") != std::string::npos; }))
      << run->ScreenText();
  EXPECT_NE(run->RowText(8).find("foot.htm"), std::string::npos) << run->ScreenText();
  // By mouse: two clicks on the head template.
  run->Click(9, 20);
  run->WaitForQuiet();
  run->Click(9, 20);
  ASSERT_TRUE(run->WaitForTextGone("Open File")) << run->ScreenText();
  ASSERT_TRUE(run->WaitForText("Browse For Head Template"));
  // Inside the simulation's folder: the name as the simulation gives it, from the circuit.
  const std::string stored = "..\\" + circuit_.filename().string() + "\\tpl\\head.htm";
  EXPECT_NE(run->RowText(18).find(stored.substr(0, 20)), std::string::npos) << run->RowText(18);

  run->Send("o");
  ASSERT_TRUE(run->WaitForText("Please make your choice !")) << run->ScreenText();
  run->Send("o");
  EXPECT_EQ(run->WaitForExit().ShellStatus(), 0);

  for (const char* scratch : {"files.dat", "files.idx", "dirs.dat", "dirs.idx"})
    EXPECT_FALSE(fs::exists(circuit_ / scratch)) << scratch;
  fs::current_path(circuit_);
  EXPECT_EQ(config::ReadConfigKey("..\\zab.cnf", "HTMLHeadTemplate"), stored);
}

}  // namespace
}  // namespace booktune::e2e
