// The card-file swap cut off after every one of its file operations, and the start-up
// recovery that finishes or undoes it; damaged states that fit neither are left alone.
#include "circuit/card_swap.h"

#include <filesystem>
#include <map>
#include <string>

#include "../../tools/circuit_generation.h"
#include "circuit/card_deletion.h"
#include "circuit/circuit_data.h"
#include "circuit/renaming.h"
#include "platform/dos_files.h"
#include "platform/file_error.h"
#include "support/toolkit_test.h"
#include "ui/program_flow.h"

namespace booktune::circuit {
namespace {

namespace fs = std::filesystem;
using testing::FolderNames;
using testing::ReadFile;
using testing::WriteFile;
using Outcome = SwapRecovery::Outcome;

using Snapshot = std::map<std::string, std::string>;

// Every file of the circuit folder but the boxes' screen saves and the check's report.
Snapshot Take() {
  Snapshot files;
  for (const std::string& name : FolderNames()) {
    if (name.rfind("tpcopy.", 0) == 0 || name == "ringnote.txt") continue;
    files[name] = ReadFile(name);
  }
  return files;
}

// The files the simulation reads: current card files, card.inf, card.ovv, card.ttl.
Snapshot Current(const Snapshot& all) {
  Snapshot current;
  for (const auto& [name, bytes] : all) {
    const bool cardFile = name.size() == 10 && name.rfind("card", 0) == 0 && name[5] == 'a' && name[6] == '.';
    if (cardFile || name == "card.inf" || name == "card.ovv" || name == "card.ttl") current[name] = bytes;
  }
  return current;
}

class CardSwapTest : public testing::ToolkitTest {
 protected:
  void Generate(int cards) {
    tools::CircuitOptions options;
    options.out = MainFolder();
    options.circuit = CircuitFolder().filename().string();
    options.cards = cards;
    options.wrestlers = 12;
    tools::GenerateCircuit(options);
    LoadCardList();
  }
  void Clear() {
    for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
  }
  // Card 2 deleted in full, so that every backup name holds a previous backup.
  void DeleteCardTwo() {
    Keys("{Home}{Down}{Enter}ny{Enter}");
    EXPECT_THROW(DeleteCard(), ui::RestartProgram);
    LoadCardList();
  }
  // The new files of a deletion of card 1, built as the deletion builds them.
  static void BuildDeletion() {
    BeginSwap(CardDeletionBuild());
    for (char family : std::string_view("srfct"))
      RebuildFamily(CardFilePrefix(family), CardFilePrefix(family, CardFileCopy::kNew), {1});
    RebuildOverview({1});
    RebuildCardInfo({1});
  }
  // The operations a whole swap of the plan makes: the plan written, the building marker
  // removed, each old backup deleted, the stage marked, each rename, the marker removed.
  static int SwapOperations(const SwapPlan& plan, bool earlierBackups) {
    int operations = earlierBackups ? 4 : 3;
    for (const std::string& pattern : plan.oldBackups) operations += int(platform::EntriesMatching(pattern).size());
    for (const SwapStep& step : plan.steps) operations += int(step.renames.size());
    return operations;
  }
};

TEST_F(CardSwapTest, ACutAfterAnyOperationIsFinishedAndEveryFileIsAsAfterTheWholeSwap) {
  for (bool earlierBackups : {true, false}) {
    SCOPED_TRACE(earlierBackups ? "previous backups there" : "no previous backups");
    // Before and after a whole swap, and how many operations it makes.
    Clear();
    Generate(61);
    if (earlierBackups) DeleteCardTwo();
    const Snapshot before = Take();
    BuildDeletion();
    const SwapPlan plan = CardDeletionSwap();
    const int operations = SwapOperations(plan, earlierBackups);
    RunSwap(plan);
    const Snapshot after = Take();
    ASSERT_NE(Current(after), Current(before));
    for (const std::string& name : FolderNames()) EXPECT_EQ(name.find("ringswap"), std::string::npos) << name;

    for (int cut = 0; cut <= operations; ++cut) {
      SCOPED_TRACE("cut after " + std::to_string(cut) + " of " + std::to_string(operations) + " operations");
      Clear();
      Generate(61);
      if (earlierBackups) DeleteCardTwo();
      BuildDeletion();
      RunSwapCutOff(CardDeletionSwap(), cut);
      const SwapRecovery recovery = RecoverInterruptedSwap();
      if (cut == 0) {
        // Only the new files were there: they go, and the circuit is as before.
        EXPECT_EQ(recovery.outcome, Outcome::kRolledBack);
        EXPECT_EQ(Take(), before);
      } else if (cut < operations) {
        EXPECT_EQ(recovery.outcome, Outcome::kCompleted) << recovery.message;
        EXPECT_EQ(Take(), after);
      } else {
        EXPECT_EQ(recovery.outcome, Outcome::kNothing);
        EXPECT_EQ(Take(), after);
      }
      // Told once: a second start finds nothing.
      EXPECT_EQ(RecoverInterruptedSwap().outcome, Outcome::kNothing);
    }
  }
}

// The plan written beside the new files and flushed with them, as the deletion does it: a
// cut before it became the marker leaves only new files, which go; any later cut is finished.
TEST_F(CardSwapTest, APreparedPlanCutAfterAnyOperationIsUndoneBeforeItsRenameElseFinished) {
  for (bool earlierBackups : {true, false}) {
    SCOPED_TRACE(earlierBackups ? "previous backups there" : "no previous backups");
    auto build = [&] {
      Clear();
      Generate(61);
      if (earlierBackups) DeleteCardTwo();
      const Snapshot before = Take();
      std::vector<std::string> unflushed;
      BeginSwap(CardDeletionBuild(), &unflushed);
      for (char family : std::string_view("srfct"))
        RebuildFamily(CardFilePrefix(family), CardFilePrefix(family, CardFileCopy::kNew), {1}, &unflushed);
      RebuildOverview({1}, &unflushed);
      RebuildCardInfo({1}, &unflushed);
      PrepareSwap(CardDeletionSwap(), unflushed);
      platform::FlushFiles(unflushed);
      return before;
    };
    const Snapshot before = build();
    const SwapPlan plan = CardDeletionSwap();
    const int operations = SwapOperations(plan, earlierBackups);
    RunPreparedSwap(plan);
    const Snapshot after = Take();
    ASSERT_NE(Current(after), Current(before));
    for (const std::string& name : FolderNames()) EXPECT_EQ(name.find("ringswap"), std::string::npos) << name;

    for (int cut = 0; cut <= operations; ++cut) {
      SCOPED_TRACE("cut after " + std::to_string(cut) + " of " + std::to_string(operations) + " operations");
      build();
      RunPreparedSwapCutOff(CardDeletionSwap(), cut);
      const SwapRecovery recovery = RecoverInterruptedSwap();
      const Outcome expected = cut == 0 ? Outcome::kRolledBack : cut < operations ? Outcome::kCompleted : Outcome::kNothing;
      EXPECT_EQ(recovery.outcome, expected) << recovery.message;
      EXPECT_EQ(Take(), cut == 0 ? before : after);
      EXPECT_EQ(RecoverInterruptedSwap().outcome, Outcome::kNothing);
    }
  }
}

TEST_F(CardSwapTest, ACutWhileTheNewFilesAreBuiltIsUndone) {
  Generate(45);
  DeleteCardTwo();
  const Snapshot before = Take();
  BeginSwap(CardDeletionBuild());
  RebuildFamily("cardsa.", "cardsan.", {1});
  WriteFile(".cardran.001.tmp-1-1", "half");  // a temporary of the batch being written
  const SwapRecovery recovery = RecoverInterruptedSwap();
  EXPECT_EQ(recovery.outcome, Outcome::kRolledBack);
  EXPECT_EQ(recovery.message,
            "A card deletion was cut off before it had finished. It has been undone: the "
            "circuit's cards are as they were before it.");
  Snapshot now = Take();
  now.erase(".cardran.001.tmp-1-1");  // removed by the next write in the folder
  EXPECT_EQ(now, before);
}

TEST_F(CardSwapTest, ACutWhileItsFirstRecordIsWrittenIsUndoneToo) {
  Generate(31);
  const Snapshot before = Take();
  for (const char* record : {"", "Booktune card-file swap\r\ncard del"}) {
    WriteFile("ringswap.0", record);
    WriteFile("cardsan.001", "half\r\n");
    EXPECT_EQ(RecoverInterruptedSwap().outcome, Outcome::kRolledBack);
    EXPECT_EQ(Take(), before);
  }
}

TEST_F(CardSwapTest, NewFilesWithoutAMarkerAreNotTouched) {
  // Files under the new names that no change of this program is building (a user's copy,
  // a link) are left to the next deletion, which replaces them.
  Generate(31);
  WriteFile("cardsan.001", "mine\r\n");
  WriteFile("cardn.ttl", "mine\r\n");
  const Snapshot before = Take();
  EXPECT_EQ(RecoverInterruptedSwap().outcome, Outcome::kNothing);
  EXPECT_EQ(Take(), before);
}

// States the swap never leaves: each either can still be undone, or fits neither and is
// left exactly as it is.
TEST_F(CardSwapTest, DamagedStatesAreUndoneWhereTheFilesAllowElseLeftAlone) {
  struct Case {
    const char* what;
    int cut;                                        // operations made before the damage
    std::function<void()> damage;
    Outcome outcome;
    const char* problem;  // in the message of a state left alone
  } cases[] = {
      {"a new card file lost while renaming", 18, [] { fs::remove("cardcan.002"); }, Outcome::kRolledBack, ""},
      {"a new card file lost before the renaming", 3, [] { fs::remove("cardtan.001"); }, Outcome::kRolledBack, ""},
      {"a card file lost under both names", 18,
       [] {
         fs::remove("cardcan.002");
         fs::remove("cardca.002");
         fs::remove("cardcao.002");
       },
       Outcome::kLeftAlone, "cardca.002 is under none of its names"},
      {"a backup lost after its file moved", 30,
       [] {
         fs::remove("cardsao.001");
         fs::remove("cardsan.001");
       },
       Outcome::kLeftAlone, "cardsa.001 is under none of its names"},
      {"an unreadable record", 15, [] { WriteFile("ringswap.2", "Booktune card-file swap\r\ncard deletion\r\n 9\r\n"); },
       Outcome::kLeftAlone, "its record ringswap.2 cannot be read"},
      {"both records", 15, [] { WriteFile("ringswap.1", "x\r\n"); }, Outcome::kLeftAlone,
       "both ringswap.1 and ringswap.2 are there"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Clear();
    Generate(45);
    DeleteCardTwo();
    const Snapshot before = Take();
    BuildDeletion();
    RunSwapCutOff(CardDeletionSwap(), c.cut);
    c.damage();
    const Snapshot damaged = Take();
    const SwapRecovery recovery = RecoverInterruptedSwap();
    EXPECT_EQ(recovery.outcome, c.outcome) << recovery.message;
    if (c.outcome == Outcome::kRolledBack) {
      EXPECT_EQ(Current(Take()), Current(before));
      for (const std::string& name : FolderNames()) {
        EXPECT_EQ(name.find("an."), std::string::npos) << name;
        EXPECT_EQ(name.find("ringswap"), std::string::npos) << name;
      }
    } else {
      EXPECT_EQ(Take(), damaged);
      EXPECT_NE(recovery.message.find(c.problem), std::string::npos) << recovery.message;
      EXPECT_NE(recovery.message.find("Nothing has been changed."), std::string::npos) << recovery.message;
    }
  }
}

TEST_F(CardSwapTest, TheMarkerReadsBackAsItsPlanAndNothingElseIsAPlan) {
  SwapPlan plan;
  plan.change = SwapChange::kTitleRenaming;
  plan.newFiles = {"cardn.ttl", "cardran.*"};
  plan.oldBackups = {"cardo.ttl", "cardrao.*"};
  plan.steps = {{false, {{"CARD.TTL", "cardo.ttl"}}}, {true, {{"cardn.ttl", "card.ttl"}, {"cardran.001", "cardra.001"}}}};
  const std::string text = SwapMarkerText(plan);
  std::optional<SwapPlan> back = ParseSwapMarker(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(SwapMarkerText(*back), text);

  for (std::string bad : {std::string(""), text.substr(0, text.size() - 1), text.substr(0, text.size() - 12),
                          text + "more\r\n", "x" + text}) {
    EXPECT_FALSE(ParseSwapMarker(bad)) << bad;
  }
  // A marker never names a file outside the circuit folder, nor a pattern to rename.
  for (const char* name : {"..\\card.lgs", "/etc/passwd", "card?a.*", ""}) {
    std::string edited = text;
    edited.replace(edited.find("cardran.001"), 11, name);
    EXPECT_FALSE(ParseSwapMarker(edited)) << name;
  }
}

TEST_F(CardSwapTest, ReadOnlyFilesAreRefusedBeforeAnythingIsWritten) {
  for (const char* name : {"card.inf", "card.ovv", "cardra.001", "cardfa.002"}) {
    SCOPED_TRACE(name);
    Clear();
    Generate(45);
    const Snapshot before = Take();
    fs::permissions(name, fs::perms(0444));
    Keys("{Home}{Enter}ny{Enter}");
    EXPECT_EQ(testing::FileErrorNumberOf([] { DeleteCard(); }), platform::kPermissionDenied);
    fs::permissions(name, fs::perms(0644));
    EXPECT_EQ(Take(), before);
  }
}

TEST_F(CardSwapTest, EveryFileADeletionReplacesKeepsItsMode) {
  Clear();
  Generate(45);
  for (const char* name : {"card.inf", "card.ovv", "cardsa.001", "cardta.002"}) fs::permissions(name, fs::perms(0640));
  Keys("{Home}{Enter}ny{Enter}");
  EXPECT_THROW(DeleteCard(), ui::RestartProgram);
  for (const char* name : {"card.inf", "card.ovv", "cardsa.001", "cardta.002", "cardsao.001"})
    EXPECT_EQ(fs::status(name).permissions() & fs::perms::all, fs::perms(0640)) << name;
}

// The first title renamed on all cards: the pick list, the new name, Yes.
constexpr const char* kRenameFirstTitle = "{Home}{Enter}{Ctrl+Backspace}Iron Belt{Enter}{Enter}";

TEST_F(CardSwapTest, TitleRenamingRefusesReadOnlyFiles) {
  for (const char* name : {"card.ttl", "cardra.001", "cardta.002"}) {
    SCOPED_TRACE(name);
    Clear();
    Generate(45);
    const Snapshot before = Take();
    fs::permissions(name, fs::perms(0444));
    Keys(kRenameFirstTitle);
    EXPECT_EQ(testing::FileErrorNumberOf([] { RenameTitle(); }), platform::kPermissionDenied);
    fs::permissions(name, fs::perms(0644));
    EXPECT_EQ(Take(), before);
  }
}

TEST_F(CardSwapTest, TitleRenamingKeepsModes) {
  Clear();
  Generate(45);
  for (const char* name : {"card.ttl", "cardra.001", "cardta.002"}) fs::permissions(name, fs::perms(0640));
  Keys(std::string(kRenameFirstTitle) + "{Enter}");
  RenameTitle();
  EXPECT_NE(ReadFile("card.ttl").find("Iron Belt"), std::string::npos);
  for (const char* name : {"card.ttl", "cardra.001", "cardta.002", "cardo.ttl", "cardrao.001"})
    EXPECT_EQ(fs::status(name).permissions() & fs::perms::all, fs::perms(0640)) << name;
}

}  // namespace
}  // namespace booktune::circuit
