/*
 * Checks that resetting the program state clears what the platform has gathered while the active
 * console stays the same object.
 */
#include "shell/program_state.h"

#include "terminal/console.h"
#include "platform/platform_state.h"
#include "platform/text_file.h"
#include "support/toolkit_test.h"

namespace booktune::shell {
namespace {

class ProgramStateTest : public testing::ToolkitTest {};

TEST_F(ProgramStateTest, ResetsThePlatformAndKeepsTheConsoleInstalledBeforeIt) {
  terminal::Console* installed = &terminal::ActiveConsole();
  // Gives cleanedFolders something to lose; if it were empty beforehand, the check after the reset
  // would prove nothing.
  platform::WriteTextLines("card.inf", {"1"});
  ASSERT_FALSE(platform::Platform().cleanedFolders.empty());

  ResetProgramState();
  ASSERT_TRUE(terminal::HasActiveConsole());
  EXPECT_EQ(&terminal::ActiveConsole(), installed);
  EXPECT_TRUE(platform::Platform().cleanedFolders.empty());
  EXPECT_EQ(platform::Platform().temporaryCounter, 0u);
}

}  // namespace
}  // namespace booktune::shell
