// The history on Windows: every way the platform replaces, deletes or renames a file keeps
// the old version inside an open change, and an undo puts the folders back byte for byte.
// Kept versions are the file system's own hard links.
#include <windows.h>
// The platform's own DeleteFile and CopyFile, not the system's macros.
#undef DeleteFile
#undef CopyFile

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "platform/dos_files.h"
#include "platform/file_error.h"
#include "platform/history.h"
#include "platform/text_file.h"
#include "platform/text_rules.h"
#include "support/folder_test.h"
#include "support/history_fixture.h"

namespace booktune::platform {
namespace {

namespace fs = std::filesystem;
using testing::FileErrorNumberOf;
using testing::ReadFile;
using testing::WriteFile;

bool ReadOnly(const fs::path& path) {
  return (::GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_READONLY) != 0;
}

// Every file under the main folder but the history's, by its name in lower case (as the file
// system compares names): its bytes, and whether it is read-only.
std::map<std::string, std::string> Folders(const fs::path& main) {
  std::map<std::string, std::string> files;
  for (auto it = fs::recursive_directory_iterator(main); it != fs::recursive_directory_iterator(); ++it) {
    if (it->path().filename() == kHistoryFolder) {
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file())
      files[AsciiLower(fs::relative(it->path(), main).string())] =
          (ReadOnly(it->path()) ? "r " : "w ") + ReadFile(it->path());
  }
  return files;
}

std::string FileId(const std::string& name) {
  HANDLE handle = ::CreateFileW(fs::path(name).c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
  BY_HANDLE_FILE_INFORMATION info{};
  const bool got = handle != INVALID_HANDLE_VALUE && ::GetFileInformationByHandle(handle, &info);
  if (handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
  return got ? std::to_string(info.dwVolumeSerialNumber) + ":" + std::to_string(info.nFileIndexHigh) + ":" +
                   std::to_string(info.nFileIndexLow)
             : "";
}

class WindowsHistoryTest : public testing::HistoryFolderTest {
 protected:
  std::map<std::string, std::string> Now() const override { return Folders(MainFolder()); }
};

TEST_F(WindowsHistoryTest, EveryWayAFileChangesIsUndoneWhole) {
  std::vector<testing::FileChangeCase> cases = testing::ChangesOnEveryMachine();
  cases.insert(cases.end(), {
      // A file is the same file whatever the letter case of its name: the first version is
      // the one kept.
      {"one file under three spellings", [] {},
       [] {
         WriteTextLines("CARD.WHT", {"first"});
         WriteTextLines("card.wht", {"second"});
         DeleteFile("Card.Wht");
       }},
      {"a name with a percent sign and a character beyond ASCII",
       [] { WriteFile(fs::path(L"na%me\u00FC.dat"), "old\r\n"); },
       [] { WriteTextLines("na%me\x81.dat", {"new"}); }},
  });
  ExpectEachUndoneWhole(cases);
}

TEST_F(WindowsHistoryTest, KeptVersionsAreHardLinksAndTheHistoryListsNewestFirst) {
  const std::string id = FileId("card.wht");
  ASSERT_FALSE(id.empty());
  Change("Wrestler Heat", [] { WriteTextLines("card.wht", {"heat"}); });
  Change("Injuries", [] { WriteTextLines("card.wht", {"injuries"}); });
  EXPECT_EQ(FileId("ringhist\\1\\1.old"), id) << "the old version is kept by a link, not a copy";
  EXPECT_EQ(ReadFile("ringhist\\1\\1.old"), "old card.wht\r\n");
  const std::vector<HistoryEntry> entries = ReadHistory();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].number, 2);
  EXPECT_EQ(entries[0].what, "Injuries");
  EXPECT_EQ(entries[1].what, "Wrestler Heat");
  EXPECT_TRUE(entries[0].complete);
  EXPECT_EQ(entries[0].when.size(), 19u) << entries[0].when;
  Undo(1);
  EXPECT_EQ(ReadFile("card.wht"), "old card.wht\r\n");
}

TEST_F(WindowsHistoryTest, AKeptVersionWrittenInPlaceSinceIsRefusedAndNothingChanges) {
  Change("Contracts", [] { RenameFile("circdb.dat", "circdb.bak"); });  // the version lives on there
  WriteFile("circdb.bak", "changed in place!");  // another program writes where it stands
  const auto before = Now();
  EXPECT_THROW(PlanUndo(), HistoryError);
  EXPECT_EQ(Now(), before);
}

TEST_F(WindowsHistoryTest, AReadOnlyFileStopsTheUndoBeforeAnythingChanges) {
  Change("Wrestler Heat", [] {
    WriteTextLines("card.wht", {"new"});
    WriteTextLines("card.inf", {"new"});
  });
  ASSERT_TRUE(::SetFileAttributesW(L"card.inf", FILE_ATTRIBUTE_READONLY));
  const auto before = Now();
  EXPECT_EQ(FileErrorNumberOf([] { CarryOutUndo(PlanUndo()); }), kPermissionDenied);
  EXPECT_EQ(Now(), before);
  EXPECT_EQ(ReadHistory().size(), 1u);
  ::SetFileAttributesW(L"card.inf", FILE_ATTRIBUTE_NORMAL);
}

TEST_F(WindowsHistoryTest, AnEntryCutOffIsReopenedAndTakesInWhatFollows) {
  ExpectACutOffEntryReopenedAndUndoneWhole();
}

// Someone else's history behind a symbolic link under the history's name.
TEST_F(WindowsHistoryTest, ALinkUnderTheHistorysNameIsNeitherReadNorWrittenThrough) {
  WriteHistoryElsewhere();
  if (!::CreateSymbolicLinkW(L"ringhist", L"..\\elsewhere", SYMBOLIC_LINK_FLAG_DIRECTORY))
    GTEST_SKIP() << "no symbolic links here (error " << ::GetLastError() << ")";
  ExpectTheLinkedHistoryLeftAlone();
}

TEST_F(WindowsHistoryTest, TheBoundDropsTheOldestEntries) {
  for (int i = 1; i <= kHistoryEntryLimit + 2; ++i)
    Change("Ratings", [&] { WriteTextLines("card.wht", {std::to_string(i)}); });
  const std::vector<HistoryEntry> entries = ReadHistory();
  ASSERT_EQ(entries.size(), size_t(kHistoryEntryLimit));
  EXPECT_EQ(entries.front().number, kHistoryEntryLimit + 2);
  EXPECT_EQ(entries.back().number, 3);
  Undo(3);
  EXPECT_EQ(ReadFile("card.wht"), "2\r\n");
}

}  // namespace
}  // namespace booktune::platform
