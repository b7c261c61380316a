// Names longer than the 260 characters the classic Windows file API takes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos_files.h"
#include "platform/line_starts.h"
#include "platform/scratch_file.h"
#include "platform/text_file.h"
#include "support/folder_test.h"

namespace booktune::platform {
namespace {

using Names = std::vector<std::string>;

class WindowsLongPathTest : public testing::FolderTest {
 protected:
  // Six folders of 50 letters each below the circuit folder: every full name in the deepest
  // one is over 300 characters long.
  static std::string DeepFolder() {
    std::string folder;
    for (char letter = 'a'; letter < 'g'; ++letter) {
      if (!folder.empty()) folder += '\\';
      folder += std::string(50, letter);
      MakeFolder(folder);
    }
    return folder;
  }
};

TEST_F(WindowsLongPathTest, FilesOfALongFullNameAreWrittenReadReplacedAndRemoved) {
  const std::string folder = DeepFolder();
  const std::string card = folder + "\\card.inf";
  ASSERT_GT(CurrentDirectory().size() + card.size(), 300u);
  // Wine takes long names in any form; Windows only in the form without the length limit.
  EXPECT_EQ(ResolveDosPath(card).wstring().rfind(L"\\\\?\\", 0), 0u);
  EXPECT_EQ(ResolveDosPath("card.inf"), "card.inf");  // a short name stays as it is

  WriteTextLines(card, {"1", "2"});
  EXPECT_TRUE(FileExists(card));
  EXPECT_EQ(ReadTextLines(card), (Names{"1", "2"}));
  {
    TextWriter writer(card, {.backupName = "card.old"});
    writer.WriteLine("3");
    writer.Commit();
  }
  EXPECT_EQ(ReadTextLines(card), Names{"3"});
  EXPECT_EQ(ReadTextLines(folder + "\\card.old"), (Names{"1", "2"}));

  CopyFile(card, folder + "\\copy.inf");
  RenameFile(folder + "\\copy.inf", folder + "\\moved.inf");
  EXPECT_EQ(RenameMatching(folder + "\\card.old", "card.bak"), 1);
  EXPECT_EQ(FindEntries(folder, "*.*", false), (Names{"card.bak", "card.inf", "moved.inf"}));
  EXPECT_EQ(ReadFileBytes(folder + "\\moved.inf"), "3\r\n");

  {
    ScratchFile index(folder + "\\browse.ixf");
    index.Append("abcd");
    char bytes[4] = {};
    EXPECT_EQ(index.ReadAt(1, bytes, 3), 3u);
    EXPECT_EQ(std::string(bytes, 3), "bcd");
  }
  DeleteScratchFile(folder + "\\browse.ixf");
  std::vector<std::uint32_t> starts;
  FindLineStarts(card, 100, [&](const std::uint32_t* s, size_t n) { starts.insert(starts.end(), s, s + n); });
  EXPECT_EQ(starts, std::vector<std::uint32_t>{0});

  DeleteFile(folder + "\\card.bak");
  EXPECT_EQ(DeleteMatching(folder + "\\*.inf"), 2);
  EXPECT_EQ(FindEntries(folder, "*.*", false), Names{});
}

}  // namespace
}  // namespace booktune::platform
