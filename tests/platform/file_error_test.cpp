/*
 * Checks how system errors become DOS error numbers, what text goes with a number, and how
 * FileError puts both into one message. ThrowFileError is tried on real folders, since the number
 * it gives for a missing entry depends on what exists on disk.
 */
#include "platform/file_error.h"

#include <cerrno>
#include <filesystem>

#include "support/folder_test.h"

namespace booktune::platform {
namespace {

// Several errno values share a number, as EACCES, EPERM and EROFS share 70, so the errno cannot be
// told from the number.
TEST(FileErrorTest, ErrnoValuesMapToDosNumbers) {
  std::vector<std::pair<int, int>> cases = {
      {ENOENT, 53}, {EACCES, 70}, {EPERM, 70},   {EROFS, 70},        {ENOSPC, 61},
      {EFBIG, 61},  {ENOTDIR, 76}, {EISDIR, 75}, {ENAMETOOLONG, 52}, {EEXIST, 58},
      {EMFILE, 67}, {ENFILE, 67},  {EIO, 57},    {EXDEV, 74},        {EINVAL, 75},
      {EBUSY, 75},  {ENOTEMPTY, 75},
  };
#ifdef EDQUOT  // no disk quotas on Windows
  cases.push_back({EDQUOT, 61});
#endif
  for (auto [errnoValue, number] : cases)
    EXPECT_EQ(DosErrorFromErrno(errnoValue), number) << "errno " << errnoValue;
}

TEST(FileErrorTest, NumbersHaveTheirDosMeaning) {
  const std::vector<std::pair<int, std::string>> cases = {
      {52, "Bad file name"},   {53, "File not found"},         {57, "Device I/O error"},
      {58, "File already exists"}, {61, "Disk full"},          {62, "Input past end of file"},
      {67, "Too many files"},  {70, "Permission denied"},      {75, "Path/File access error"},
      {76, "Path not found"},
  };
  for (const auto& [number, text] : cases) EXPECT_EQ(DosErrorText(number), text) << number;
}

TEST(FileErrorTest, MessageNamesNumberMeaningFileAndReason) {
  FileError error(53, "No such file or directory", "card.inf");
  EXPECT_STREQ(error.what(), "error 53 (File not found) on card.inf: No such file or directory");
  EXPECT_EQ(error.Number(), 53);
  EXPECT_EQ(error.Reason(), "No such file or directory");
  EXPECT_EQ(error.FileName(), "card.inf");
}

class FileErrorFolderTest : public testing::FolderTest {};

// The errno is ENOENT each time, so only the folders decide: 53 if the folder holding the name
// exists, whatever its letter case, else 76.
TEST_F(FileErrorFolderTest, MissingEntryIsPathNotFoundWhenItsFolderIsMissing) {
  std::filesystem::create_directory("../Plugins");
  std::filesystem::create_directory("Sub");
  auto numberFor = [](const std::string& name) {
    try {
      ThrowFileError(ENOENT, name);
    } catch (const FileError& error) {
      return error.Number();
    }
    // Reached only if nothing was thrown; 0 equals none of the expected numbers.
    return 0;
  };
  EXPECT_EQ(numberFor("card.inf"), 53);
  EXPECT_EQ(numberFor("..\\plugins\\ringnote.hlp"), 53);
  // "plugins" exists but "ringmend" in it does not, so the path is what is missing.
  EXPECT_EQ(numberFor("..\\plugins\\ringmend\\ringnote.hlp"), 76);
  EXPECT_EQ(numberFor("nofolder\\card.inf"), 76);
  EXPECT_EQ(numberFor("sub\\ringnote.hlp"), 53);
  EXPECT_EQ(numberFor("sub\\ringmend\\ringnote.hlp"), 76);
}

}  // namespace
}  // namespace booktune::platform
