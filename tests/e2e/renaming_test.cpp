// Title renaming and the key browser, run as a person would in an emulated xterm.
#include <gtest/gtest.h>

#include <filesystem>

#include "config/config_store.h"
#include "e2e/program_harness.h"
#include "platform/text_file.h"
#include "support/toolkit_test.h"

namespace booktune::e2e {
namespace {

namespace fs = std::filesystem;

class RenamingRunTest : public testing::ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    made_ = GenerateTestCircuit(MainFolder(), 45, 30);
    run_ = StartProgram(made_.circuitFolder);
    ASSERT_TRUE(AtMainMenu(*run_));
  }

  std::string File(const std::string& name) const {
    return testing::ReadFile(made_.circuitFolder / name);
  }

  void EndThroughOk() {
    ASSERT_TRUE(AtMainMenu(*run_));
    run_->Send("o");
    EXPECT_EQ(run_->WaitForExit().ShellStatus(), 0);
  }

  tools::GeneratedCircuit made_;
  std::unique_ptr<TerminalRun> run_;
};

TEST_F(RenamingRunTest, ATitleIsRenamedOnAllCards) {
  const std::string oldName = made_.titleNames[0];
  const std::string before =
      File("cardra.001") + File("cardra.002") + File("cardta.001") + File("cardta.002");
  ASSERT_NE(before.find(oldName + ".)"), std::string::npos) << "the generated cards name no title";

  run_->Send("r");
  ASSERT_TRUE(run_->WaitForText("Please Select A Title")) << run_->ScreenText();
  run_->Send(keys::kHome);
  run_->Send(keys::kEnter);
  ASSERT_TRUE(run_->WaitForText("Change Title's Name")) << run_->ScreenText();
  run_->Send(keys::kCtrlBackspace);
  run_->Send("Big Iron Belt");
  run_->Send(keys::kEnter);
  ASSERT_TRUE(run_->WaitForText("Would you like the title to be renamed on all cards ?"))
      << run_->ScreenText();
  run_->Send(keys::kEnter);
  ASSERT_TRUE(run_->WaitForText("Title was renamed.")) << run_->ScreenText();
  run_->Send(keys::kEnter);
  EndThroughOk();

  EXPECT_EQ(platform::ReadTextLines((made_.circuitFolder / "card.ttl").string())[2],
            "Big Iron Belt");
  EXPECT_EQ(File("cardo.ttl").find("Big Iron Belt"), std::string::npos);
  EXPECT_EQ(File("cardrao.001") + File("cardrao.002") + File("cardtao.001") + File("cardtao.002"),
            before);
  const std::string after =
      File("cardra.001") + File("cardra.002") + File("cardta.001") + File("cardta.002");
  EXPECT_EQ(after.find(oldName), std::string::npos);
  EXPECT_NE(after.find("Big Iron Belt.)"), std::string::npos);
  EXPECT_FALSE(fs::exists(made_.circuitFolder / "cardran.001"));
}

TEST_F(RenamingRunTest, AKeyIsChangedInTheBrowser) {
  run_->Send("w");
  ASSERT_TRUE(run_->WaitForText("Please Select A Configuration Key")) << run_->ScreenText();
  // The generated keys sorted: BookingDefault comes first.
  EXPECT_NE(run_->RowText(2).find("BookingDefault"), std::string::npos) << run_->RowText(2);
  run_->Send(keys::kHome);
  run_->Send(keys::kEnter);
  ASSERT_TRUE(run_->WaitForText("Change Value")) << run_->ScreenText();
  run_->Send(keys::kCtrlBackspace);
  run_->Send("7");
  run_->Send(keys::kEnter);
  ASSERT_TRUE(run_->WaitForTextGone("Change Value")) << run_->ScreenText();
  ASSERT_TRUE(run_->WaitForText("Please Select A Configuration Key")) << run_->ScreenText();
  run_->WaitForQuiet();
  run_->Send(keys::kEnter);  // the list opens again on its cancel entry
  EndThroughOk();

  const std::string file = (made_.circuitFolder / "zab.cnf").string();
  EXPECT_EQ(config::ReadConfigKey(file, "BookingDefault"), "7");
  for (const std::string& line : platform::ReadTextLines(file))
    EXPECT_EQ(line.substr(0, 1), "_") << line;
}

}  // namespace
}  // namespace booktune::e2e
