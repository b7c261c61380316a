// What the history's tests on every machine share: a fresh pair of folders with the
// fixture's files, changes run inside a named change, and the ways every machine changes
// files, each of which an undo must put back whole. How the folders are looked at (modes,
// read-only attributes, links) is the machine's: each fixture says it in Now().
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/dos_files.h"
#include "platform/file_error.h"
#include "platform/history.h"
#include "platform/text_file.h"
#include "support/folder_test.h"

namespace booktune::testing {

// One way of changing files, with what it needs beforehand (done outside the change).
struct FileChangeCase {
  const char* name;
  std::function<void()> prepare;
  std::function<void()> change;
};

// The ways every machine's platform changes files inside a change.
inline std::vector<FileChangeCase> ChangesOnEveryMachine() {
  using namespace booktune::platform;
  const auto none = [] {};
  return {
      {"safe replace", none, [] { WriteTextLines("card.wht", {"new"}); }},
      {"new version under a fixed name, old one kept as backup", none,
       [] {
         TextWriter out("circdb.dat", {.temporaryName = "circdb.new", .backupName = "circdb.old"});
         out.WriteLine("new");
         out.Commit();
       }},
      {"files written together, one of them new, one in the main folder", none,
       [] {
         FileBatch batch;
         batch.Open("card.inf").WriteLine(" 3");
         batch.Open("..\\zab.cnf").WriteLine("x=1");
         batch.Open("cardn.ovv").WriteLine("made");
         batch.Commit();
       }},
      {"copy over a file", none, [] { CopyFile("card.ovv", "..\\card.lgs"); }},
      {"deletion", none, [] { DeleteFile("card.inj"); }},
      {"deletion by wildcard", none, [] { DeleteMatching("card?ao.*"); }},
      {"rename", none, [] { RenameFile("card.inf", "cardo.inf"); }},
      {"rename by wildcard", none,
       [] {
         DeleteMatching("card?ao.*");
         RenameMatching("card?a.*", "card?ao.*");
       }},
      {"planned renames", none,
       [] { RenamePlanned({{"cardsa.001", "cardsan.001"}, {"cardra.001", "cardran.001"}}); }},
      {"a renamed file written again, renamed twice", none,
       [] {
         RenameFile("card.inf", "cardx.inf");
         WriteTextLines("cardx.inf", {"new"});
         RenameFile("card.ovv", "a.ovv");
         RenameFile("a.ovv", "b.ovv");
       }},
      {"a rename that fails", none,
       [] {
         EXPECT_EQ(FileErrorNumberOf([] { RenamePlanned({{"card.inf", "card.ovv"}}); }), platform::kFileAlreadyExists);
         WriteTextLines("card.ovv", {"new"});
         DeleteFile("card.inf");
       }},
  };
}

class HistoryFolderTest : public FolderTest {
 protected:
  void SetUp() override {
    FolderTest::SetUp();
    Fresh();
  }

  // Every file under the main folder but the history's, by its name: its bytes and what
  // else an undo must put back on this machine.
  virtual std::map<std::string, std::string> Now() const = 0;

  // The circuit folder and the main folder hold the fixture's files and nothing else; each
  // file holds "old " and its DOS name.
  virtual void Fresh() {
    namespace fs = std::filesystem;
    for (const fs::path& folder : {CircuitFolder(), MainFolder()})
      for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path() != CircuitFolder()) fs::remove_all(entry.path());
    for (const char* name : {"card.wht", "circdb.dat", "circdb.old", "circdb.new", "card.inf", "card.ovv",
                             "card.inj", "cardsa.001", "cardra.001", "cardsao.001", "tpcopy.3",
                             "..\\zab.cnf", "..\\card.lgs"}) {
      std::string path = name;
      if (path.rfind("..\\", 0) == 0) path = "../" + path.substr(3);
      WriteFile(path, std::string("old ") + name + "\r\n");
    }
  }

  static void Change(const char* what, const std::function<void()>& work) {
    platform::ChangeScope change(what);
    work();
    change.Close();
  }
  static void Undo(int from = 0) { platform::CarryOutUndo(platform::PlanUndo(from)); }

  // Each case from fresh folders: undone, the folders are as before; the undo undone, the
  // change is back; undone once more, it is gone again.
  void ExpectEachUndoneWhole(const std::vector<FileChangeCase>& cases) {
    for (const FileChangeCase& c : cases) {
      SCOPED_TRACE(c.name);
      Fresh();
      c.prepare();
      const auto before = Now();
      Change(c.name, c.change);
      const auto changed = Now();
      ASSERT_NE(changed, before) << "the case changed nothing";
      Undo();
      EXPECT_EQ(Now(), before);
      Undo();
      EXPECT_EQ(Now(), changed);
      Undo();
      EXPECT_EQ(Now(), before);
    }
  }

  // An entry cut before its end was written is reopened, takes in what follows (what a
  // recovery does), and is undone whole.
  void ExpectACutOffEntryReopenedAndUndoneWhole() {
    using namespace booktune::platform;
    const auto original = Now();
    Change("Delete Card", [] { WriteTextLines("card.inf", {" 2"}); });
    std::string manifest = ReadFile("ringhist/1/manifest.txt");
    WriteFile("ringhist/1/manifest.txt", manifest.substr(0, manifest.rfind("end\t")) + "kept\t9\t1");
    EXPECT_FALSE(ReadHistory()[0].complete);
    ASSERT_TRUE(ResumeInterruptedChange());
    EXPECT_TRUE(ChangeIsOpen());
    RenameFile("card.ovv", "cardo.ovv");
    CloseOpenChange();
    EXPECT_TRUE(ReadHistory()[0].complete);
    EXPECT_EQ(ReadHistory().size(), 1u);
    Undo();
    EXPECT_EQ(Now(), original);
    EXPECT_FALSE(ResumeInterruptedChange()) << "nothing is cut off now";
  }

  // Someone else's history in ../elsewhere, which a test puts behind a link under the
  // history's name, and what must hold then: it is never listed, never undone, never
  // written to.
  static void WriteHistoryElsewhere() {
    std::filesystem::create_directories("../elsewhere/1");
    WriteFile("../elsewhere/1/manifest.txt",
              "Booktune history entry\r\nwhat\tDelete Card\r\nwhen\tx\r\nmade\tcard.inf\r\nend\t0\r\n");
  }
  static void ExpectTheLinkedHistoryLeftAlone() {
    using namespace booktune::platform;
    EXPECT_TRUE(ReadHistory().empty());
    EXPECT_THROW(PlanUndo(), HistoryError);
    Change("Wrestler Heat", [] { WriteTextLines("card.wht", {"new"}); });
    EXPECT_FALSE(std::filesystem::is_symlink(kHistoryFolder));
    EXPECT_EQ(FolderNames("../elsewhere"), std::vector<std::string>{"1"});
    EXPECT_EQ(ReadHistory().size(), 1u);
    EXPECT_TRUE(std::filesystem::exists("card.inf"));
  }
};

}  // namespace booktune::testing
