// Opening files on Windows: descriptors over shared handles, only files on disk.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/file_error.h"
#include "platform/internal/file_open.h"
#include "platform/windows/win32.h"
#include "support/table_case.h"
#include "platform/windows/windows_folder_test.h"

namespace booktune::platform {
namespace {

class WindowsFileOpenTest : public WindowsFolderTest {};

TEST_F(WindowsFileOpenTest, ReadingLeavesTheFileOpenToOthersWritingAndRenaming) {
  Write("card.inf", "one\r\n");
  const int fd = OpenRegularForReading("card.inf", "card.inf");
  char bytes[16] = {};
  // Five bytes include the carriage return; a descriptor in text mode would drop it and return 4.
  EXPECT_EQ(::_read(fd, bytes, sizeof bytes), 5);
  EXPECT_EQ(std::string(bytes, 5), "one\r\n");
  // The simulation may rewrite or rename the file while we hold it.
  HANDLE other = ::CreateFileW(L"card.inf", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
  // This second open asks for write access, which the system grants only if the handle behind fd
  // shares writing.
  EXPECT_NE(other, INVALID_HANDLE_VALUE) << ::GetLastError();
  if (other != INVALID_HANDLE_VALUE) ::CloseHandle(other);
  // A rename needs delete sharing from each open handle; without it the move fails with a sharing
  // violation.
  EXPECT_TRUE(::MoveFileExW(L"card.inf", L"card.old", 0)) << ::GetLastError();
  ::_close(fd);
}

TEST_F(WindowsFileOpenTest, OnlyFilesOnDiskAreOpened) {
  std::filesystem::create_directory("Sub");
  // A missing file (53) is told apart from a missing folder (76). Folders and device names, which
  // the system could otherwise open, give 75.
  const std::vector<testing::TestCase<std::string, int>> reading = {
      {"missing.dat", 53}, {"nofolder\\missing.dat", 76}, {"Sub", 75}, {"NUL", 75}, {"CON", 75},
  };
  testing::ForEachCase(reading, [&](const std::string& name, int number) {
    EXPECT_EQ(NumberOf([&] { ::_close(OpenRegularForReading(name, name)); }), number);
  });
  EXPECT_EQ(NumberOf([] { ::_close(OpenOwnFileForWriting("Sub", "Sub")); }), 75);
  EXPECT_EQ(NumberOf([] { RequireRegularOrMissing("Sub", "Sub"); }), 75);
  // A name that doesn't exist yet passes: NumberOf gives 0 when nothing is thrown.
  EXPECT_EQ(NumberOf([] { RequireRegularOrMissing("missing.dat", "missing.dat"); }), 0);
  EXPECT_TRUE(std::filesystem::is_directory("Sub"));
}

TEST_F(WindowsFileOpenTest, WritingEmptiesTheFileAndUpdateTellsWhetherItWasThere) {
  Write("tpcopy.1", "old bytes");
  int fd = OpenOwnFileForWriting("tpcopy.1", "tpcopy.1");
  EXPECT_EQ(::_write(fd, "new", 3), 3);
  ::_close(fd);
  // Without the emptying, the three new bytes would leave "new bytes" behind.
  EXPECT_EQ(Read("tpcopy.1"), "new");

  bool created = false;
  fd = OpenOwnFileForUpdate("index.tmp", "index.tmp", created);
  EXPECT_TRUE(created);
  EXPECT_EQ(::_write(fd, "abc", 3), 3);
  ::_close(fd);
  // created still holds true from the first call, so the second has to write false itself. The
  // bytes read next show that this open keeps the content and starts at its beginning.
  fd = OpenOwnFileForUpdate("index.tmp", "index.tmp", created);
  EXPECT_FALSE(created);
  char bytes[4] = {};
  EXPECT_EQ(::_read(fd, bytes, 3), 3);
  EXPECT_EQ(std::string(bytes, 3), "abc");
  ::_close(fd);
}

TEST_F(WindowsFileOpenTest, AnOwnFileOfASecondHardLinkIsAFileOfItsOwn) {
  Write("shared.dat", "theirs");
  // Both names now lead to the same data, so emptying or writing tpcopy.1 in place would destroy
  // shared.dat too. The open must part the two names before the first write.
  ASSERT_TRUE(::CreateHardLinkW(L"tpcopy.1", L"shared.dat", nullptr)) << ::GetLastError();
  const int fd = OpenOwnFileForWriting("tpcopy.1", "tpcopy.1");
  EXPECT_EQ(::_write(fd, "ours", 4), 4);
  ::_close(fd);
  EXPECT_EQ(Read("shared.dat"), "theirs");
  EXPECT_EQ(Read("tpcopy.1"), "ours");
}

}  // namespace
}  // namespace booktune::platform
