#include <gtest/gtest.h>

#include "platform/platform_state.h"
#include "terminal/console.h"
#include "terminal/scripted_console.h"

namespace booktune::terminal {
namespace {

// The console belongs to the process, not to a run: a fresh run's reset of the files'
// state keeps it.
TEST(ActiveConsole, ResetOfThePlatformKeepsTheInstalledConsole) {
  ScriptedConsole console;
  SetActiveConsole(&console);
  platform::ResetPlatformState();
  ASSERT_TRUE(HasActiveConsole());
  EXPECT_EQ(&ActiveConsole(), &console);
  SetActiveConsole(nullptr);
}

}  // namespace
}  // namespace booktune::terminal
