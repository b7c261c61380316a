/*
 * Drives the whole card deletion by scripted keys in a real circuit folder and compares the files
 * before and after it byte for byte. Each test fills the folder, with the circuit generator or by
 * hand, loads the card list, queues the keys and calls DeleteCard. A completed deletion ends in
 * ui::RestartProgram and a declined one simply returns. A script that runs out of keys throws
 * ScriptExhausted, which the tests also use to stop at a screen and read it. After a deletion the
 * list must be loaded again before the next one.
 */
#include "circuit/card_deletion.h"

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../../tools/circuit_generation.h"
#include "circuit/circuit_data.h"
#include "circuit_test_files.h"
#include "platform/file_error.h"
#include "support/toolkit_test.h"
#include "ui/program_flow.h"

namespace booktune::circuit {
namespace {

using testing::FolderNames;
using testing::ReadFile;
using testing::WriteFile;

// One letter for each family of card files. The order does not matter here, since the tests look
// at each family by itself.
constexpr const char* kFamilyLetters = "srfct";

using testing::CardFileRecords;

// The records of a family's files "card" + letter + infix + ".001" ... in chunk order.
std::vector<std::string> FamilyRecords(char letter, const std::string& infix = "a") {
  std::vector<std::string> records;
  // Stops at the first chunk number without a file, so a gap in the numbering hides whatever
  // stands behind it. With no .001 the result is empty, which is what the deletion of the only
  // card expects.
  for (int k = 1; std::filesystem::exists(std::string("card") + letter + infix + "." + ChunkNumberText(k)); ++k) {
    auto more = CardFileRecords(ReadFile(std::string("card") + letter + infix + "." + ChunkNumberText(k)));
    records.insert(records.end(), more.begin(), more.end());
  }
  return records;
}

// File names mapped to their whole contents, so comparing two snapshots shows a file added,
// removed or changed.
std::map<std::string, std::string> Snapshot() {
  std::map<std::string, std::string> files;
  for (const std::string& name : FolderNames()) {
    if (name.rfind("tpcopy.", 0) == 0) continue;  // the screen save files of the boxes
    files[name] = ReadFile(name);
  }
  return files;
}

class CardDeletionTest : public testing::ToolkitTest {
 protected:
  // The fixed seed keeps the data of a run repeatable. The list is loaded last because DeleteCard
  // works on the loaded circuit, not only on the files.
  void Generate(int cards, std::uint64_t seed = 5) {
    tools::CircuitOptions options;
    options.out = MainFolder();
    options.circuit = CircuitFolder().filename().string();
    options.cards = cards;
    options.wrestlers = 20;
    options.seed = seed;
    tools::GenerateCircuit(options);
    LoadCardList();
  }
  // The keys that choose card n in the card list (it opens on the cancel entry).
  static std::string ChooseCard(int n) {
    // Card 3 gives {Home}{Down}{Down}{Enter}: Home goes to card 1 and n - 1 steps down follow.
    std::string keys = "{Home}";
    for (int i = 1; i < n; ++i) keys += "{Down}";
    return keys + "{Enter}";
  }
  // Deletes card n without a preview; true when the program was asked to start over.
  bool Delete(int n, std::string_view preview = "n") {
    // The keys answer in order the list, the preview question, the delete question and the closing
    // box. A preview of "yq" looks at the card and leaves the browser with q.
    Keys(ChooseCard(n) + std::string(preview) + "y{Enter}");
    try {
      DeleteCard();
    } catch (const ui::RestartProgram&) {
      // Stands in for the restart the program would make, so that a test can delete again from the
      // shortened list.
      LoadCardList();
      return true;
    }
    return false;
  }
  std::vector<std::string> All(char letter) { return FamilyRecords(letter); }
};

// Takes the records by value, so the caller's copy stays whole. Cards count from 1: card 31 is
// index 30. The card must exist, as erasing at the end of a vector is undefined.
std::vector<std::string> Without(std::vector<std::string> records, int card) {
  records.erase(records.begin() + (card - 1));
  return records;
}

TEST_F(CardDeletionTest, EveryFamilyLosesExactlyThatCardAndTheOldFilesBecomeBackups) {
  struct Case {
    int cards;
    int deleted;
    std::vector<int> newFileRecords;  // records per new file .001, .002, ...
  } cases[] = {
      {31, 1, {30}},       // cards 2 to 31 fill .001 alone
      {31, 31, {30}},      // the old .002 lives on only as a backup
      {61, 15, {30, 30}},  // the first card of .002 becomes record 30 of .001
      {45, 30, {30, 14}},
      {1, 1, {}},          // the only card: no card file at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("card " + std::to_string(c.deleted) + " of " + std::to_string(c.cards));
    // Backups of the case before would otherwise pass for those of this one.
    for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(entry.path());
    Generate(c.cards);
    std::map<std::string, std::string> before = Snapshot();
    // Read before the deletion, because afterwards the same names hold the shifted records.
    std::map<char, std::vector<std::string>> old;
    for (const char* x = kFamilyLetters; *x; ++x) old[*x] = All(*x);

    ASSERT_TRUE(Delete(c.deleted));

    for (const char* x = kFamilyLetters; *x; ++x) {
      // Checks the order and content of the records across all chunks; the loop below then checks
      // how they are divided among the files.
      EXPECT_EQ(All(*x), Without(old[*x], c.deleted)) << *x;
      for (size_t k = 1; k <= c.newFileRecords.size(); ++k) {
        std::string name = std::string("card") + *x + "a." + ChunkNumberText(int(k));
        EXPECT_EQ(CardFileRecords(ReadFile(name)).size(), size_t(c.newFileRecords[k - 1])) << name;
      }
      // The number after the last expected file must be free: .002 for 31 cards less one, .001
      // when the only card goes.
      EXPECT_FALSE(std::filesystem::exists(std::string("card") + *x + "a." +
                                           ChunkNumberText(int(c.newFileRecords.size()) + 1)));
      // Every old card file byte for byte under its backup name.
      for (int k = 1; k <= (c.cards - 1) / 30 + 1; ++k) {
        // The loop runs over the chunks of the old count: 61 cards give 60 / 30 + 1 = 3 files,
        // though only two current ones remain.
        std::string name = std::string("card") + *x + "a." + ChunkNumberText(k);
        std::string backup = std::string("card") + *x + "ao." + ChunkNumberText(k);
        EXPECT_EQ(ReadFile(backup), before[name]) << backup;
      }
    }
    EXPECT_EQ(ReadFile("card.inf"), NumberLine(c.cards - 1) + "\r\n");
    EXPECT_EQ(ReadFile("cardo.inf"), before["card.inf"]);
    EXPECT_EQ(ReadFile("cardo.ovv"), before["card.ovv"]);
    std::string ovv = before["card.ovv"];
    std::vector<std::string> lines;
    // Each line keeps its CR LF, so joining the remaining lines gives the exact bytes the new file
    // must have.
    for (size_t at = 0, end; (end = ovv.find("\r\n", at)) != std::string::npos; at = end + 2)
      lines.push_back(ovv.substr(at, end - at + 2));
    // Line n of card.ovv belongs to card n, so the same position goes here as in the card files.
    lines.erase(lines.begin() + (c.deleted - 1));
    std::string expectedOvv;
    for (const auto& line : lines) expectedOvv += line;
    EXPECT_EQ(ReadFile("card.ovv"), expectedOvv);
    EXPECT_EQ(Circuit().CardCount, c.cards - 1);
    // Nothing new is left over, and the other files are untouched.
    for (const std::string& name : FolderNames()) {
      // New files have an n before the dot, as in cardsan.001, and must all have been renamed by
      // now.
      EXPECT_EQ(name.find("an."), std::string::npos) << name;
      EXPECT_NE(name, "cardn.inf");
      EXPECT_NE(name, "cardn.ovv");
      EXPECT_NE(name[0], '.') << name;
    }
    for (const char* kept : {"circdb.dat", "card.wht", "card.ttl", "card.fdw", "zab.cnf"})
      EXPECT_EQ(ReadFile(kept), before[kept]) << kept;
  }
}

TEST_F(CardDeletionTest, ThePreviewShowsTheResultsAndBecomesABackupWithTheCards) {
  Generate(40);
  // Card 33 is the third record of cardra.002, so the preview has to look beyond the first file.
  ExtractCardRecord("cardra", 33, "expected.out");
  // The script ends with the browser open, which leaves its screen to be read. Nothing is deleted
  // yet, so card 33 is still there for the full run below.
  Keys(ChooseCard(33) + "y");
  EXPECT_THROW(DeleteCard(), terminal::ScriptExhausted);
  std::string expected = ReadFile("expected.out");
  std::string firstLine = expected.substr(0, expected.find("\r\n"));
  EXPECT_EQ(Row(2).substr(0, firstLine.size()), firstLine);  // the browser shows it
  EXPECT_EQ(Cells(24, 29, 52), "Press 'q' when finished.");

  EXPECT_TRUE(Delete(33, "yq"));
  EXPECT_FALSE(std::filesystem::exists("cardra.out"));
  EXPECT_EQ(ReadFile("cardrao.out"), expected);
  EXPECT_FALSE(std::filesystem::exists("browse.ixf"));
}

TEST_F(CardDeletionTest, DecliningOrCancellingChangesNothing) {
  Generate(35);
  std::map<std::string, std::string> before = Snapshot();
  // In order: the cancel entry the list opens on; no preview and no deletion; Enter at both
  // questions, which shows the preview but declines the deletion; a preview and then a plain no.
  for (const char* script : {"{Enter}", "{Home}{Enter}nn", "{Home}{Enter}{Enter}q{Enter}", "{Home}{Enter}yqn"}) {
    Keys(script);
    DeleteCard();  // returns to the menu
    std::map<std::string, std::string> after = Snapshot();
    after.erase("cardra.out");  // the preview's file stays, as it does after a deletion
    EXPECT_EQ(after, before) << script;
  }
  Keys("{Home}{Enter}");
  EXPECT_THROW(DeleteCard(), terminal::ScriptExhausted);
  EXPECT_NE(Console().ScreenText().find("Would you like to see a preview of the card just to be sure ?"), std::string::npos);
}

TEST_F(CardDeletionTest, ASecondDeletionReplacesTheBackupsOfTheFirst) {
  // 62 cards need three files and so do the 61 left by the first deletion. The second leaves 60,
  // which fit in two, so the old .003 survives only as a backup.
  Generate(62);
  ASSERT_TRUE(Delete(61));
  std::map<std::string, std::string> afterFirst = Snapshot();
  ASSERT_TRUE(Delete(1));
  for (const char* x = kFamilyLetters; *x; ++x) {
    for (int k = 1; k <= 3; ++k) {
      std::string backup = std::string("card") + *x + "ao." + ChunkNumberText(k);
      std::string name = std::string("card") + *x + "a." + ChunkNumberText(k);
      if (k <= 3 && afterFirst.count(name)) EXPECT_EQ(ReadFile(backup), afterFirst[name]) << backup;
      else EXPECT_FALSE(std::filesystem::exists(backup)) << backup;  // the first's .003 backup
    }
  }
  EXPECT_EQ(ReadFile("cardo.inf"), afterFirst["card.inf"]);
  EXPECT_EQ(ReadFile("card.inf"), " 60\r\n");
}

TEST_F(CardDeletionTest, ACorruptCardDatabaseIsReportedAndNothingIsTouched) {
  Generate(31);
  Circuit().CardDatabaseCorrupt = 1;
  WriteFile("ringnote.txt", "cardsa.002: 0 records instead of 1.\r\n");
  std::map<std::string, std::string> before = Snapshot();
  // With no keys at all the call stops at its first screen, the notice. Each later call starts
  // from that notice again, so the scripts below repeat the {Enter} that leads on to the report.
  Keys("");
  EXPECT_THROW(DeleteCard(), terminal::ScriptExhausted);
  EXPECT_NE(Console().ScreenText().find("card deleting option has been"), std::string::npos);
  Keys("{Enter}");
  EXPECT_THROW(DeleteCard(), terminal::ScriptExhausted);
  EXPECT_EQ(Row(2).substr(0, 35), "cardsa.002: 0 records instead of 1.");
  Keys("{Enter}Qq");
  DeleteCard();
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(CardDeletionTest, ACardFileEndingEarlyIsReadToItsEnd) {
  // Three cards in .001, the last one cut short inside its content.
  WriteFile("card.inf", " 3\r\n");
  WriteFile("card.ovv", "one\r\ntwo\r\nthree\r\n");
  for (const char* x = kFamilyLetters; *x; ++x) {
    WriteFile(std::string("card") + *x + "a.001",
              testing::CardRecord(2, "a") + testing::CardRecord(1, "b") + " 4\r\nc 1\r\n");
  }
  LoadCardList();
  ASSERT_TRUE(Delete(1));
  // The cut record moves up with the lines it has, and its count still says 4.
  EXPECT_EQ(ReadFile("cardsa.001"), testing::CardRecord(1, "b") + " 4\r\nc 1\r\n");
}

// A number line may stand behind any number of blanks: the card check reads its records
// so, and the deletion must read them the same way.
TEST_F(CardDeletionTest, ANumberLineWithManyBlanksInFrontIsReadAsTheCardCheckReadsIt) {
  WriteFile("card.inf", " 3\r\n");
  WriteFile("card.ovv", "one\r\ntwo\r\nthree\r\n");
  // The number line is 101 characters long before its CR LF, so a reader with a short limit for it
  // would lose its place in the file.
  const std::string padded = std::string(100, ' ') + "2\r\nb 1\r\nb 2\r\n";
  for (const char* x = kFamilyLetters; *x; ++x) {
    WriteFile(std::string("card") + *x + "a.001",
              testing::CardRecord(1, "a") + padded + testing::CardRecord(1, "c"));
  }
  LoadCardList();
  ASSERT_TRUE(Delete(1));
  for (const char* x = kFamilyLetters; *x; ++x) {
    // The padding is not carried over: the record comes out as CardRecord writes it.
    EXPECT_EQ(ReadFile(std::string("card") + *x + "a.001"),
              testing::CardRecord(2, "b") + testing::CardRecord(1, "c")) << *x;
  }
}

TEST_F(CardDeletionTest, AMissingCardFileEndsInTheErrorReportWithNothingLost) {
  Generate(61);
  std::filesystem::remove("cardca.002");
  std::map<std::string, std::string> before = Snapshot();
  // No {Enter} for a closing box, since the error comes before it.
  Keys(ChooseCard(5) + "ny");
  try {
    DeleteCard();
    ADD_FAILURE() << "no error";
  } catch (const platform::FileError& error) {
    EXPECT_EQ(error.Number(), 53);
    EXPECT_EQ(error.FileName(), "cardca.002");
  }
  // The snapshot covers every name but the screen saves, so new files already built for other
  // chunks must be gone too.
  EXPECT_EQ(Snapshot(), before);
}

#ifndef _WIN32  // POSIX only: cmake/windows.cmake says why
// A file-size limit in a child process: the new results files cannot be written.
TEST_F(CardDeletionTest, AFullDiskLeavesEveryCurrentFileAndBackupAsItWas) {
  Generate(62);
  ASSERT_TRUE(Delete(2));  // backups of a first deletion
  std::map<std::string, std::string> before = Snapshot();
  // The limit holds for a whole process and could not be raised again, so only a child gets it.
  // The child has its own copy of the loaded card list but works in the same folder, which lets
  // the parent inspect the result.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    struct rlimit limit{20000, 20000};  // the results files are larger, all others smaller
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // Stays 1 if Delete returns without an error; 0 means the expected error 61, 2 another file
    // error and 3 any other exception.
    int status = 1;
    try {
      Delete(40);
    } catch (const platform::FileError& error) {
      status = error.Number() == 61 ? 0 : 2;
    } catch (...) {
      status = 3;
    }
    ::_exit(status);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // Writing past the limit also raises SIGXFSZ, which by default kills the process; that would
  // show here as no normal exit.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Snapshot(), before);
}
#endif

}  // namespace
}  // namespace booktune::circuit
