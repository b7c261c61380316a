// The safe replace on Windows: a full new version flushed beside the target and moved over
// it; backups; temporaries that ended runs left behind.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/file_error.h"
#include "platform/internal/safe_replace.h"
#include "platform/platform_state.h"
#include "support/table_case.h"
#include "platform/windows/windows_folder_test.h"

namespace booktune::platform {
namespace {

class WindowsSafeReplaceTest : public WindowsFolderTest {
 protected:
  // Sorted because directory iteration promises no order. The tests compare the whole list, so a
  // temporary that was left behind shows up as an extra name.
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // The whole safe replace of `dosName` with `bytes`, as the text files do it.
  static void Replace(const std::string& dosName, const std::string& bytes) {
    // The path found here, not `dosName`, decides where the temporary is made and what it is moved
    // over. `tempPath` is filled in by the create step and has to reach the install step
    // unchanged.
    ReplaceTarget target = FindReplaceTarget(dosName, FileKind::kData);
    std::string tempPath;
    const int fd = CreateTemporaryBeside(target.path, tempPath, dosName);
    EXPECT_EQ(::_write(fd, bytes.data(), unsigned(bytes.size())), int(bytes.size()));
    // The bytes are flushed before the move, so the target's name never stands for a version that
    // is still incomplete on disk.
    SyncTemporary(fd, target.modeSource, dosName);
    // Moved while still open, as the writers install before they close.
    InstallTemporary(tempPath, target.path, dosName);
    ::_close(fd);
  }
};

TEST_F(WindowsSafeReplaceTest, NewVersionReplacesTheFileAndNoTemporaryStays) {
  Write("card.inf", "old\r\n");
  Replace("CARD.INF", "new\r\n");
  EXPECT_EQ(Read("card.inf"), "new\r\n");
  // Asked for as CARD.INF, the file still goes by its old lower-case name, and a single name in
  // the list means the temporary is gone too.
  EXPECT_EQ(Names(), std::vector<std::string>{"card.inf"});
  Replace("fresh.dat", "1\r\n");
  EXPECT_EQ(Read("fresh.dat"), "1\r\n");
}

TEST_F(WindowsSafeReplaceTest, ReplacingKeepsHiddenAndSystemAttributes) {
  Write("zab.cnf", "old");
  ASSERT_TRUE(::SetFileAttributesW(L"zab.cnf", FILE_ATTRIBUTE_HIDDEN));
  Replace("zab.cnf", "new");
  EXPECT_EQ(Read("zab.cnf"), "new");
  // The file now under this name is a newly made one, so it is hidden only if the attribute was
  // carried over from the file it replaced.
  EXPECT_TRUE(::GetFileAttributesW(L"zab.cnf") & FILE_ATTRIBUTE_HIDDEN);
}

TEST_F(WindowsSafeReplaceTest, ReadOnlyFilesFoldersAndDevicesAreNotReplaced) {
  Write("locked.dat", "keep");
  ASSERT_TRUE(::SetFileAttributesW(L"locked.dat", FILE_ATTRIBUTE_READONLY));
  std::filesystem::create_directory("Sub");
  // A read-only file gives another number than a folder or a device. The last case names the
  // existing folder in other letters, but its closing backslash gives 52 instead of 75.
  const std::vector<testing::TestCase<std::string, int>> cases = {
      {"locked.dat", 70}, {"Sub", 75}, {"NUL", 75}, {"sub\\", 52},
  };
  testing::ForEachCase(cases, [](const std::string& name, int number) {
    // Only the lookup runs: the refusal comes before a temporary exists, so there is nothing to
    // clean up.
    EXPECT_EQ(NumberOf([&] { FindReplaceTarget(name, FileKind::kData); }), number);
  });
  EXPECT_EQ(Read("locked.dat"), "keep");
}

TEST_F(WindowsSafeReplaceTest, BackupTakesTheCurrentFileOverAnEarlierBackup) {
  Write("circdb.dat", "current");
  Write("circdb.old", "earlier");
  KeepAsBackup("circdb.dat", "circdb.old", "circdb.dat");
  EXPECT_EQ(Read("circdb.old"), "current");
  EXPECT_FALSE(std::filesystem::exists("circdb.dat"));
  // With no current file the call must neither fail nor remove the backup that the first call
  // made.
  KeepAsBackup("circdb.dat", "circdb.old", "circdb.dat");  // nothing to keep
  EXPECT_EQ(Read("circdb.old"), "current");
}

TEST_F(WindowsSafeReplaceTest, TemporariesOfEndedRunsGoOthersStay) {
  // No process has an id this large; ours runs.
  const std::string ours = ".card.inf.tmp-" + std::to_string(::GetCurrentProcessId()) + "-1";
  // Only the first name meets every condition for removal: the leading dot, a number as process
  // id, and a process that has ended. Each of the others misses one of them and has to stay.
  for (const std::string& name : {std::string(".card.inf.tmp-999999999-3"), ours,
                                  std::string("card.inf.tmp-999999999-3"), std::string(".card.inf.tmp-x-3")})
    Write(name, "left");
  Write("card.inf", "old");
  Replace("card.inf", "new");
  // In sorted order a dot comes before letters and a digit before "x", so our own temporary leads
  // the list whatever its process id is.
  EXPECT_EQ(Names(), (std::vector<std::string>{ours, ".card.inf.tmp-x-3", "card.inf",
                                               "card.inf.tmp-999999999-3"}));
}

TEST_F(WindowsSafeReplaceTest, FolderOfAPath) {
  // A root keeps its backslash, since "C:" alone means the current folder of that drive. That is
  // also why "C:card.inf" gives "C:" and a bare name gives ".".
  const std::vector<testing::TestCase<std::string, std::string>> cases = {
      {"card.inf", "."},          {"zab\\card.inf", "zab"}, {"C:\\card.inf", "C:\\"},
      {"\\card.inf", "\\"},       {"C:card.inf", "C:"},     {"C:\\zab\\card.inf", "C:\\zab"},
  };
  testing::ForEachCase(cases, [](const std::string& path, const std::string& folder) {
    EXPECT_EQ(FolderOfPath(path), folder);
  });
}

}  // namespace
}  // namespace booktune::platform
