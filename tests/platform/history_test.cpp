// The history: every way the platform replaces, deletes or renames a file keeps the old
// version inside an open change, and undoing the change puts the folders back byte for byte.
#include "platform/history.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "platform/dos_files.h"
#include "platform/file_error.h"
#include "platform/scratch_file.h"
#include "platform/side_by_side.h"
#include "platform/text_file.h"
#include "support/folder_test.h"
#include "support/history_fixture.h"

namespace booktune::platform {
namespace {

namespace fs = std::filesystem;
using testing::FileErrorNumberOf;
using testing::ReadFile;
using testing::WriteFile;

// Every file under the main folder but the history's: mode and bytes (a link: its target).
std::map<std::string, std::string> Folders(const fs::path& main) {
  std::map<std::string, std::string> files;
  for (auto it = fs::recursive_directory_iterator(main); it != fs::recursive_directory_iterator(); ++it) {
    if (it->path().filename() == kHistoryFolder) {
      it.disable_recursion_pending();
      continue;
    }
    struct stat info;
    if (lstat(it->path().c_str(), &info) != 0) continue;
    std::string name = fs::relative(it->path(), main).string();
    if (S_ISLNK(info.st_mode))
      files[name] = "link " + fs::read_symlink(it->path()).string();
    else if (S_ISREG(info.st_mode))
      files[name] = std::to_string(info.st_mode & 07777) + " " + ReadFile(it->path());
  }
  return files;
}

class HistoryTest : public testing::HistoryFolderTest {
 protected:
  std::map<std::string, std::string> Now() const override { return Folders(MainFolder()); }
  void Fresh() override {
    HistoryFolderTest::Fresh();
    chmod("card.wht", 0600);
  }
};

TEST_F(HistoryTest, EveryWayAFileChangesIsUndoneWhole) {
  std::vector<testing::FileChangeCase> cases = testing::ChangesOnEveryMachine();
  cases.insert(cases.end(), {
      {"a data file behind a link, a link deleted",
       [] {
         WriteFile("../shared.dat", "old shared\r\n");
         fs::create_symlink("../shared.dat", "card.ttl");
         fs::create_symlink("nowhere", "dangling");
       },
       [] {
         WriteTextLines("card.ttl", {"new"});
         DeleteFile("dangling");
       }},
      {"files written side by side on several threads, many new, some replaced and deleted", [] {},
       [] {
         RunSideBySide(8, [](size_t i) {
           for (int k = 0; k < 20; ++k) {
             FileBatch batch;
             batch.Open("side" + std::to_string(i) + "." + std::to_string(k), {.flush = false}).WriteLine("made");
             batch.Commit();
           }
           const std::string replaced[] = {"card.wht", "circdb.dat", "card.inf", "card.ovv"};
           if (i < 4) WriteTextLines(replaced[i], {"new"});
           if (i == 4) DeleteFile("card.inj");
           if (i == 5) RenamePlanned({{"cardsa.001", "cardsan.001"}});
         });
       }},
      {"a name with a tab, a line end and a percent sign", [] { WriteFile("odd\tna%me\n", "old"); },
       [] { WriteTextLines("odd\tna%me\n", {"new"}); }},
  });
  ExpectEachUndoneWhole(cases);
}

TEST_F(HistoryTest, OutsideAChangeOrWithoutAWriteNothingIsKept) {
  WriteTextLines("card.wht", {"new"});
  DeleteFile("card.inj");
  EXPECT_FALSE(fs::exists(kHistoryFolder));
  {
    ChangeScope change("Contracts");
    (void)ReadTextLines("card.wht");
    change.Close();
  }
  // Screen saves, a browser's index and the file dialog's lists belong to no change: a
  // menu entry that only shows something leaves no entry.
  {
    ChangeScope change("Delete Card");
    WriteScratchFile("tpcopy.3", "screen");
    WriteScratchFile("tpcopy.4", "screen");
    DeleteScratchFile("tpcopy.4");
    ScratchFile index("browse.ixf");
    index.Append("1234");
    change.Close();
  }
  EXPECT_FALSE(fs::exists(kHistoryFolder));
  EXPECT_TRUE(ReadHistory().empty());
}

TEST_F(HistoryTest, AnUndoLeavesScratchFilesAsTheyAre) {
  {
    ChangeScope change("Wrestler Heat");
    WriteScratchFile("tpcopy.3", "screen of the change");
    WriteTextLines("card.wht", {"new"});
    change.Close();
  }
  EXPECT_EQ(ReadFile("ringhist/1/manifest.txt").find("tpcopy"), std::string::npos);
  Undo();
  EXPECT_EQ(ReadFile("card.wht"), "old card.wht\r\n");
  EXPECT_EQ(ReadFile("tpcopy.3"), "screen of the change");
}

TEST_F(HistoryTest, AnUndoPutsNothingBackOutsideTheCircuitAndItsMainFolder) {
  // A data file behind a link to a folder of its own is put back where the link leads.
  const fs::path elsewhere = MainFolder().parent_path() / "elsewhere";
  fs::create_directories(elsewhere);
  WriteFile(elsewhere / "card.wht", "old linked\r\n");
  fs::remove("card.wht");
  fs::create_symlink(elsewhere / "card.wht", "card.wht");
  {
    ChangeScope change("Wrestler Heat");
    WriteTextLines("card.wht", {"new"});
    change.Close();
  }
  Undo();
  EXPECT_EQ(ReadFile(elsewhere / "card.wht"), "old linked\r\n");

  // A manifest edited to name a file anywhere else is refused whole.
  WriteFile(elsewhere / "victim.txt", "untouched");
  for (const std::string& name : {(elsewhere / "victim.txt").string(), std::string("../../elsewhere/victim.txt"),
                                  std::string("sub/../../../elsewhere/victim.txt")}) {
    SCOPED_TRACE(name);
    fs::remove_all(kHistoryFolder);
    {
      ChangeScope change("Injuries");
      WriteTextLines("card.inj", {"new"});
      change.Close();
    }
    std::string manifest = ReadFile("ringhist/1/manifest.txt");
    const size_t at = manifest.find("\tcard.inj\r\n");
    ASSERT_NE(at, std::string::npos) << manifest;
    manifest.replace(at + 1, 8, name);
    WriteFile("ringhist/1/manifest.txt", manifest);
    EXPECT_THROW(PlanUndo(), HistoryError);
    EXPECT_EQ(ReadFile(elsewhere / "victim.txt"), "untouched");
  }
}

TEST_F(HistoryTest, KeptVersionsAreHardLinksAndTheHistoryListsNewestFirst) {
  struct stat before;
  ASSERT_EQ(stat("card.wht", &before), 0);
  for (const char* what : {"Wrestler Heat", "Injuries"}) {
    ChangeScope change(what);
    WriteTextLines("card.wht", {what});
    change.Close();
  }
  struct stat kept;
  ASSERT_EQ(stat("ringhist/1/1.old", &kept), 0);
  EXPECT_EQ(kept.st_ino, before.st_ino) << "the old version is kept by a link, not a copy";
  std::vector<HistoryEntry> entries = ReadHistory();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].number, 2);
  EXPECT_EQ(entries[0].what, "Injuries");
  EXPECT_EQ(entries[1].what, "Wrestler Heat");
  EXPECT_TRUE(entries[0].complete);
  EXPECT_EQ(entries[0].when.size(), 19u) << entries[0].when;
}

TEST_F(HistoryTest, UndoingAnOlderEntryPutsBackTheOldestVersionOfEachFile) {
  const auto original = Now();
  for (const char* text : {"one", "two", "three"}) {
    ChangeScope change(text);
    WriteTextLines("card.wht", {text});
    if (std::string(text) == "two") WriteTextLines("card.inf", {text});
    change.Close();
  }
  UndoPlan plan = PlanUndo(2);
  EXPECT_EQ(plan.entries.size(), 2u);
  EXPECT_EQ(plan.what, "Undo of entries 2 to 3");
  CarryOutUndo(plan);
  // Just before entry 2: card.wht as entry 1 left it, card.inf as it was.
  EXPECT_EQ(ReadFile("card.wht"), "one\r\n");
  EXPECT_EQ(ReadFile("card.inf"), "old card.inf\r\n");
  Undo(1);
  EXPECT_EQ(Now(), original);
}

TEST_F(HistoryTest, AKeptVersionWrittenInPlaceSinceIsRefusedAndNothingChanges) {
  {
    ChangeScope change("Contracts");
    RenameFile("circdb.dat", "circdb.bak");  // the kept version is still linked there
    change.Close();
  }
  {
    // Another program rewrites the file where it stands.
    FILE* file = fopen("circdb.bak", "r+");
    fputs("changed in place!", file);
    fclose(file);
  }
  const auto before = Now();
  EXPECT_THROW(PlanUndo(), HistoryError);
  EXPECT_EQ(Now(), before);
}

TEST_F(HistoryTest, AReadOnlyFileStopsTheUndoBeforeAnythingChanges) {
  {
    ChangeScope change("Wrestler Heat");
    WriteTextLines("card.wht", {"new"});
    WriteTextLines("card.inf", {"new"});
    change.Close();
  }
  chmod("card.inf", 0444);
  const auto before = Now();
  EXPECT_EQ(FileErrorNumberOf([] { CarryOutUndo(PlanUndo()); }), kPermissionDenied);
  EXPECT_EQ(Now(), before);
  EXPECT_EQ(ReadHistory().size(), 1u);
}

TEST_F(HistoryTest, AnEntryCutOffIsReopenedAndTakesInWhatFollows) { ExpectACutOffEntryReopenedAndUndoneWhole(); }

// A kill between the entry's folder and its manifest's head leaves an entry that cannot be
// read; it kept nothing, and must not stop the undos that follow.
TEST_F(HistoryTest, AnEntryCutOffBeforeItsManifestIsRemovedAtTheNextStart) {
  const auto original = Now();
  {
    ChangeScope change("Wrestler Heat");
    WriteTextLines("card.wht", {"new"});
    change.Close();
  }
  for (const char* manifest : std::initializer_list<const char*>{"", "Booktune hist", nullptr}) {
    SCOPED_TRACE(manifest == nullptr ? "no manifest" : manifest);
    fs::create_directories("ringhist/2");
    if (manifest != nullptr) WriteFile("ringhist/2/manifest.txt", manifest);
    EXPECT_FALSE(ResumeInterruptedChange());
    EXPECT_FALSE(fs::exists("ringhist/2"));
  }
  // One that holds a kept version is no such entry: it stays for the user to look at.
  fs::create_directories("ringhist/2");
  WriteFile("ringhist/2/1.old", "kept");
  EXPECT_FALSE(ResumeInterruptedChange());
  EXPECT_TRUE(fs::exists("ringhist/2/1.old"));
  fs::remove_all("ringhist/2");
  Undo();
  EXPECT_EQ(Now(), original);
}

TEST_F(HistoryTest, AnUndoCutOffIsCarriedOutToItsEndAtTheNextStart) {
  const auto original = Now();
  {
    ChangeScope change("Wrestler Heat");
    WriteTextLines("card.wht", {"new"});
    WriteTextLines("card.inf", {"new"});
    change.Close();
  }
  const auto changed = Now();
  Undo();
  // As if the undo had been cut after it put back card.inf only.
  WriteTextLines("card.wht", {"new"});
  chmod("card.wht", 0600);
  std::string manifest = ReadFile("ringhist/2/manifest.txt");
  WriteFile("ringhist/2/manifest.txt", manifest.substr(0, manifest.rfind("end\t")));
  ASSERT_TRUE(ResumeInterruptedChange());
  EXPECT_FALSE(ChangeIsOpen());
  EXPECT_EQ(Now(), original);
  ASSERT_EQ(ReadHistory().size(), 2u);
  EXPECT_TRUE(ReadHistory()[0].complete);
  Undo();
  EXPECT_EQ(Now(), changed);
}

TEST_F(HistoryTest, TheBoundCountsOnlyTheDiskTheHistoryAloneHolds) {
  const size_t big = 40u * 1000 * 1000;
  auto change = [&](const std::function<void()>& work) {
    ChangeScope scope("change");
    work();
    scope.Close();
  };
  auto write = [&](char fill) { return [=] { WriteFileBytes("big.dat", std::string(big, fill)); }; };
  WriteFile("big.dat", std::string(big, '0'));
  change(write('1'));  // entry 1 alone holds version 0
  change(write('2'));  // entry 2 version 1: 80 MB
  // A rename keeps no disk: version 2 lives on under the new name.
  change([] { RenameFile("big.dat", "big.bak"); });
  change(write('4'));  // entry 4 only makes a name
  EXPECT_EQ(testing::FolderNames(kHistoryFolder), (std::vector<std::string>{"1", "2", "3", "4"}));
  // Version 2 deleted: entry 5 alone holds it, 120 MB, and the oldest entry goes.
  change([] { DeleteFile("big.bak"); });
  EXPECT_EQ(testing::FolderNames(kHistoryFolder), (std::vector<std::string>{"2", "3", "4", "5"}));
  change(write('6'));  // version 4 kept: the next oldest goes
  EXPECT_EQ(testing::FolderNames(kHistoryFolder), (std::vector<std::string>{"3", "4", "5", "6"}));

  // Before entry 3: the version renamed there is found in entry 5, which kept it when it
  // was deleted; the name the rename made goes.
  Undo(3);
  EXPECT_EQ(ReadFile("big.dat"), std::string(big, '2'));
  EXPECT_FALSE(fs::exists("big.bak"));
}

TEST_F(HistoryTest, ALinkUnderTheHistorysNameIsNeitherReadNorWrittenThrough) {
  WriteHistoryElsewhere();
  fs::create_directory_symlink("../elsewhere", kHistoryFolder);
  ExpectTheLinkedHistoryLeftAlone();
}

TEST_F(HistoryTest, TheHistoryFolderIsHiddenFromListingsOfTheCircuitFolder) {
  {
    ChangeScope change("Ratings");
    WriteTextLines("card.wht", {"new"});
    change.Close();
  }
  fs::create_directory("tgu");
  FolderSearch found = FindFilesAndFolders("", "*.*", "*.*");
  EXPECT_EQ(found.folders, std::vector<std::string>{"tgu"});
  EXPECT_EQ(FindEntries(".\\", "*", true), std::vector<std::string>{"tgu"});
  EXPECT_TRUE(EntriesMatching("ringhist").empty());
}

}  // namespace
}  // namespace booktune::platform
