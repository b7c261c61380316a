/*
 * Writes one file before and after ResetPlatformState to show that the reset zeroes the counter of
 * temporary names and lets the next write clear the folder of stale temporaries again.
 */
#include "platform/platform_state.h"

#include <string>
#include <vector>

#include "platform/text_file.h"
#include "support/folder_test.h"

namespace booktune::platform {
namespace {

using testing::FolderNames;
using testing::WriteFile;

class PlatformStateTest : public testing::FolderTest {};

TEST_F(PlatformStateTest, ResetStartsTheTemporaryNamesAndTheFolderScansAgain) {
  // The name carries the id of a process that has ended, so no running writer can own the file.
  const std::string stale = ".card.inf.tmp-" + std::to_string(testing::EndedProcessId()) + "-1";

  WriteTextLines("card.inf", {"1"});
  EXPECT_GT(Platform().temporaryCounter, 0u);
  // A folder is cleared of stale temporaries once a run: one left later stays.
  WriteFile(stale, "half");
  WriteTextLines("card.inf", {"2"});
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{stale, "card.inf"}));

  ResetPlatformState();
  EXPECT_EQ(Platform().temporaryCounter, 0u);
  WriteTextLines("card.inf", {"3"});
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"card.inf"});
}

}  // namespace
}  // namespace booktune::platform
