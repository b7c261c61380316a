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

class WindowsHistoryTest : public testing::FolderTest {
 protected:
  void SetUp() override {
    FolderTest::SetUp();
    Fresh();
  }
  void Fresh() {
    for (const fs::path& folder : {CircuitFolder(), MainFolder()})
      for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path() != CircuitFolder()) fs::remove_all(entry.path());
    for (const char* name : {"card.wht", "circdb.dat", "circdb.old", "circdb.new", "card.inf", "card.ovv",
                             "card.inj", "cardsa.001", "cardra.001", "cardsao.001", "..\\zab.cnf",
                             "..\\card.lgs"})
      WriteFile(name, std::string("old ") + name + "\r\n");
    WriteFile(fs::path(L"na%me\u00FC.dat"), "old\r\n");
  }
  std::map<std::string, std::string> Now() const { return Folders(MainFolder()); }
  void Undo(int from = 0) { CarryOutUndo(PlanUndo(from)); }
  void Change(const char* what, const std::function<void()>& work) {
    ChangeScope change(what);
    work();
    change.Close();
  }
};

TEST_F(WindowsHistoryTest, EveryWayAFileChangesIsUndoneWhole) {
  struct Case {
    const char* name;
    std::function<void()> change;
  } cases[] = {
      {"safe replace", [] { WriteTextLines("card.wht", {"new"}); }},
      {"new version under a fixed name, old one kept as backup", [] {
         TextWriter out("circdb.dat", {.temporaryName = "circdb.new", .backupName = "circdb.old"});
         out.WriteLine("new");
         out.Commit();
       }},
      {"files written together, one of them new, one in the main folder", [] {
         FileBatch batch;
         batch.Open("card.inf").WriteLine(" 3");
         batch.Open("..\\zab.cnf").WriteLine("x=1");
         batch.Open("cardn.ovv").WriteLine("made");
         batch.Commit();
       }},
      {"copy over a file", [] { CopyFile("card.ovv", "..\\card.lgs"); }},
      {"deletion", [] { DeleteFile("card.inj"); }},
      {"deletion by wildcard", [] { DeleteMatching("card?ao.*"); }},
      {"rename", [] { RenameFile("card.inf", "cardo.inf"); }},
      {"rename by wildcard", [] {
         DeleteMatching("card?ao.*");
         RenameMatching("card?a.*", "card?ao.*");
       }},
      {"planned renames", [] { RenamePlanned({{"cardsa.001", "cardsan.001"}, {"cardra.001", "cardran.001"}}); }},
      {"a renamed file written again, renamed twice", [] {
         RenameFile("card.inf", "cardx.inf");
         WriteTextLines("cardx.inf", {"new"});
         RenameFile("card.ovv", "a.ovv");
         RenameFile("a.ovv", "b.ovv");
       }},
      {"a rename that fails", [] {
         EXPECT_EQ(FileErrorNumberOf([] { RenamePlanned({{"card.inf", "card.ovv"}}); }), kFileAlreadyExists);
         WriteTextLines("card.ovv", {"new"});
         DeleteFile("card.inf");
       }},
      // A file is the same file whatever the letter case of its name: the first version is
      // the one kept.
      {"one file under three spellings", [] {
         WriteTextLines("CARD.WHT", {"first"});
         WriteTextLines("card.wht", {"second"});
         DeleteFile("Card.Wht");
       }},
      {"a name with a percent sign and a character beyond ASCII", [] {
         WriteTextLines("na%me\x81.dat", {"new"});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    const auto before = Now();
    Change(c.name, c.change);
    const auto changed = Now();
    ASSERT_NE(changed, before) << "the case changed nothing";
    Undo();
    EXPECT_EQ(Now(), before);
    // The undo undone: the change is back; undone once more, it is gone again.
    Undo();
    EXPECT_EQ(Now(), changed);
    Undo();
    EXPECT_EQ(Now(), before);
  }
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
  const auto original = Now();
  Change("Delete Card", [] { WriteTextLines("card.inf", {" 2"}); });
  std::string manifest = ReadFile("ringhist\\1\\manifest.txt");
  WriteFile("ringhist\\1\\manifest.txt", manifest.substr(0, manifest.rfind("end\t")) + "kept\t9\t1");
  EXPECT_FALSE(ReadHistory()[0].complete);
  ASSERT_TRUE(ResumeInterruptedChange());
  RenameFile("card.ovv", "cardo.ovv");  // what a recovery does
  CloseOpenChange();
  EXPECT_TRUE(ReadHistory()[0].complete);
  Undo();
  EXPECT_EQ(Now(), original);
}

// Someone else's history behind a link or junction under the history's name: never listed,
// never undone, never written to.
TEST_F(WindowsHistoryTest, ALinkUnderTheHistorysNameIsNeitherReadNorWrittenThrough) {
  fs::create_directories("../elsewhere/1");
  WriteFile("../elsewhere/1/manifest.txt",
            "Booktune history entry\r\nwhat\tDelete Card\r\nwhen\tx\r\nmade\tcard.inf\r\nend\t0\r\n");
  if (!::CreateSymbolicLinkW(L"ringhist", L"..\\elsewhere", SYMBOLIC_LINK_FLAG_DIRECTORY))
    GTEST_SKIP() << "no symbolic links here (error " << ::GetLastError() << ")";
  EXPECT_TRUE(ReadHistory().empty());
  EXPECT_THROW(PlanUndo(), HistoryError);
  Change("Wrestler Heat", [] { WriteTextLines("card.wht", {"new"}); });
  EXPECT_FALSE(fs::is_symlink("ringhist"));
  EXPECT_EQ(testing::FolderNames("../elsewhere"), std::vector<std::string>{"1"});
  EXPECT_EQ(ReadHistory().size(), 1u);
  EXPECT_TRUE(fs::exists("card.inf"));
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
