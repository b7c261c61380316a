// File stamps and the command line's own files on Windows.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/file_stamp.h"
#include "platform/user_files.h"
#include "platform/windows/windows_folder_test.h"

namespace booktune::platform {
namespace {

class WindowsStampTest : public WindowsFolderTest {};

TEST_F(WindowsStampTest, StampTellsTheFileAndItsChangesByAnyName) {
  Write("zab.cnf", "one");
  // Taken under the upper-case spelling and compared below with the lower-case one: both must lead
  // to the same file.
  const FileStamp first = StampOf("ZAB.CNF");
  ASSERT_TRUE(first.present);
  EXPECT_EQ(first.size, 3u);
  EXPECT_NE(first.contentHash, 0u);
  EXPECT_TRUE(first.SameFileAs(StampOf("zab.cnf")));
  EXPECT_EQ(first, StampOf("zab.cnf"));

  // Rewritten in place with as many bytes: the content tells, whatever the clock says.
  Write("zab.cnf", "two");
  const FileStamp second = StampOf("zab.cnf");
  EXPECT_TRUE(second.SameFileAs(first));
  EXPECT_NE(second, first);

  // The same three bytes as zab.cnf now holds, but in another file: equal content must not make
  // two files the same.
  Write("other.cnf", "two");
  EXPECT_FALSE(StampOf("other.cnf").SameFileAs(second));
  EXPECT_FALSE(StampOf("missing.cnf").present);
  const FileStamp device = StampOf("NUL");
  // A device has no content to hash, so it gets 0, the value that the real file above must not
  // have.
  EXPECT_EQ(device.contentHash, 0u);
}

TEST_F(WindowsStampTest, UserFilesAreReadAndWrittenWholeAndFoldersRefused) {
  // 200000 letters and the 3 of "end" make the 200003 bytes expected back, so a write or read that
  // stops early shows in the size.
  WriteUserFile("screen.txt", std::string(200000, 'x') + "end", "the screen file");
  EXPECT_EQ(ReadUserFile("screen.txt", "the key script").size(), 200003u);
  std::filesystem::create_directory("Sub");
  try {
    ReadUserFile("Sub", "the key script");
    ADD_FAILURE() << "a folder is read";
  } catch (const UserFileError& error) {
    EXPECT_STREQ(error.what(), "cannot read the key script Sub: Is a directory");
  }
  try {
    ReadUserFile("missing.txt", "the key script");
    ADD_FAILURE() << "a missing file is read";
  } catch (const UserFileError& error) {
    // `rfind` with position 0 tests only the beginning. The reason after the colon is left open.
    EXPECT_EQ(std::string(error.what()).rfind("cannot read the key script missing.txt: ", 0), 0u) << error.what();
  }
  EXPECT_THROW(WriteUserFile("Sub", "x", "the screen file"), UserFileError);
  // A device is accepted as the place to write, unlike the folder just above.
  EXPECT_NO_THROW(WriteUserFile("NUL", "x", "the screen file"));
}

}  // namespace
}  // namespace booktune::platform
