#include "shell/program_state.h"

#include "platform/console.h"
#include "platform/platform_state.h"
#include "platform/text_file.h"
#include "support/toolkit_test.h"

namespace booktune::shell {
namespace {

class ProgramStateTest : public testing::ToolkitTest {};

TEST_F(ProgramStateTest, ResetsThePlatformAndKeepsTheConsoleInstalledBeforeIt) {
  platform::Console* installed = &platform::ActiveConsole();
  platform::WriteTextLines("card.inf", {"1"});
  ASSERT_FALSE(platform::Platform().cleanedFolders.empty());

  ResetProgramState();
  ASSERT_TRUE(platform::HasActiveConsole());
  EXPECT_EQ(&platform::ActiveConsole(), installed);
  EXPECT_TRUE(platform::Platform().cleanedFolders.empty());
  EXPECT_EQ(platform::Platform().temporaryCounter, 0u);
}

}  // namespace
}  // namespace booktune::shell
