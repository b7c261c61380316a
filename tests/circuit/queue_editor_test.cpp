#include "circuit/queue_editor.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "circuit/wrestler_editor_fixture.h"
#include "platform/file_error.h"
#include "terminal/scripted_console.h"
#include "support/table_case.h"
#include "ui/dialog.h"

namespace booktune::circuit {
namespace {

namespace fs = std::filesystem;
using testing::CrLf;
using testing::ReadFile;
using testing::WriteFile;

// Sorted positions: Arv 1, Brom 2, Lev 3, Strix 4, Vanta 5.
const std::vector<std::string> kStrix = {"Strix", "Arv", "", "Lev", ""};
const std::vector<std::string> kGhost = {"Ghost", "a", "b", "c", "d"};  // nobody of the database
const std::vector<std::string> kLev = {"Lev", "Vanta", "", "", ""};

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> entries) {
  std::vector<std::string> lines;
  for (const auto& entry : entries) lines.insert(lines.end(), entry.begin(), entry.end());
  return lines;
}

class QueueEditorTest : public testing::OneEditorTest<QueueEditor> {
 protected:
  void SetUp() override {
    OneEditorTest::SetUp();
    WriteFile("card.fdw", CrLf(Join({kStrix, kGhost, kLev})));
  }
  std::string Screen() { return Console().ScreenText(); }
  std::string Queues() const { return ReadFile("card.fdw"); }
};

TEST_F(QueueEditorTest, TheLayoutParses) {
  ui::DialogLayout layout = ui::ParseDialogLayout(kQueueLayout);
  EXPECT_EQ(layout.controls.size(), 7u);
  EXPECT_EQ(layout.exitKeys, "oc");
  EXPECT_EQ(layout.left, 17);
  EXPECT_EQ(layout.right, 60);
}

TEST_F(QueueEditorTest, LoadingLinksEachWrestlerToTheLastEntryOfHisNameAndHoldsOnlyThose) {
  // Lev twice: his later entry is the one edited; his earlier one and Ghost's are not held.
  const std::string file = CrLf(Join({kLev, kStrix, kGhost, {"Lev", "", "x", "", ""}}));
  WriteFile("card.fdw", file);
  QueueTable table = LoadQueues();
  ASSERT_EQ(table.Count(), 2);
  EXPECT_EQ(table.entryOf, (std::vector<int>{0, 0, 0, 2, 1, 0}));
  EXPECT_EQ(table.entries[1].owner, 4);
  EXPECT_EQ(table.entries[1].texts[3], "Lev");
  EXPECT_EQ(table.entries[2].owner, 3);
  EXPECT_EQ(table.entries[2].place, 4);
  WriteQueues(table);
  EXPECT_EQ(Queues(), file);
}

TEST_F(QueueEditorTest, AFileThatEndsInsideAnEntryStopsThere) {
  struct Case {
    const char* name;
    std::string file;
    std::string written;  // after a write of the table as read
  } cases[] = {
      {"a name and one slot", CrLf(Join({kGhost, {"Nobody", "Vanta"}})),
       CrLf(Join({kGhost, {"Nobody", "Vanta", "", "", ""}}))},
      {"a wrestler's name only", CrLf(Join({kGhost, {"Lev"}})), CrLf(kGhost)},
      {"an empty line at the end", CrLf(Join({kGhost, {""}})), CrLf(kGhost)},
      {"no line end at the end", CrLf(kGhost) + "Nobody\r\nx", CrLf(Join({kGhost, {"Nobody", "x", "", "", ""}}))},
      {"an empty file", "", ""},
  };
  for (const Case& c : cases) {
    WriteFile("card.fdw", c.file);
    QueueTable table = LoadQueues();
    WriteQueues(table);
    EXPECT_EQ(Queues(), c.written) << c.name;
  }
}

TEST_F(QueueEditorTest, MoreEntriesThanTwiceTheWrestlersAreAllKept) {
  std::vector<std::string> lines;
  for (int k = 1; k <= 25; ++k) {
    auto entry = std::vector<std::string>{"Former " + std::to_string(k), "Arv", "", "", std::to_string(k)};
    lines.insert(lines.end(), entry.begin(), entry.end());
  }
  lines.insert(lines.end(), kLev.begin(), kLev.end());
  WriteFile("card.fdw", CrLf(lines));
  Run("cn" + Pick(4) + "yo");  // Strix has no entry: the file is written all the same
  EXPECT_EQ(Queues(), CrLf(lines));
  Run("e" + Pick(3) + "2Arv{Enter}oyo");
  lines[lines.size() - 3] = "Arv";
  EXPECT_EQ(Queues(), CrLf(lines));
}

TEST_F(QueueEditorTest, WhatStandsAfterACtrlZIsCarriedAlongByEveryWrite) {
  const std::string rest = "\x1aLev\r\nLate\r\n\r\n\r\n\r\nbytes \x1a\x01 to the end";
  WriteFile("card.fdw", CrLf(Join({kStrix, kGhost, kLev})) + rest);
  Run("cn" + Pick(3) + "y" "cn" + Pick(4) + "y" "o");  // two writes in one call
  EXPECT_EQ(Queues(), CrLf(kGhost) + rest);
  // A Ctrl+Z inside an entry: the entry ends there, the bytes from it on stay.
  WriteFile("card.fdw", CrLf(kGhost) + "Nobody\r\nx\x1ay\r\nz\r\n");
  Run("e" + Pick(5) + "1Arv{Enter}oyo");
  EXPECT_EQ(Queues(), CrLf(Join({kGhost, {"Nobody", "x", "", "", ""}, {"Vanta", "Arv", "", "", ""}})) +
                          "\x1ay\r\nz\r\n");
}

TEST_F(QueueEditorTest, WritesOfOneCallKeepEveryEntryInItsPlace) {
  // Lev's entry is dropped by the first write and comes back where it stood by the second;
  // Lev's earlier entry without slots goes, Ghost's stays.
  WriteFile("card.fdw", CrLf(Join({{"Lev", "", "", "", ""}, kGhost, kLev, kStrix})));
  Run("cn" + Pick(3) + "y" "e" + Pick(3) + "1Brom{Enter}oy" "cn" + Pick(4) + "y" "o");
  EXPECT_EQ(Queues(), CrLf(Join({kGhost, {"Lev", "Brom", "", "", ""}})));
}

TEST_F(QueueEditorTest, LinesLongerThanTheTableHoldsAreCopiedWhole) {
  const std::string longName(3 * kTextLineKeep + 7, 'N');
  const std::string longSlot(2 * kTextLineKeep, 's');
  const std::vector<std::string> ghost = {longName, "a", longSlot, "", "d"};
  const std::vector<std::string> lev = {"Lev", longSlot, "", "", ""};
  WriteFile("card.fdw", CrLf(Join({ghost, lev, kStrix})));
  Run("e" + Pick(4) + "2Brom{Enter}oyo");  // Strix changed; Ghost and Lev copied
  EXPECT_EQ(Queues(), CrLf(Join({ghost, lev, {"Strix", "Arv", "Brom", "Lev", ""}})));
}

TEST_F(QueueEditorTest, TheEditorsMenuStaysUntilOk) {
  Run("c{Enter}{Enter}e{Enter}o");  // No, the cancel entry; the cancel entry; OK
  EXPECT_EQ(Queues(), CrLf(Join({kStrix, kGhost, kLev})));
  EXPECT_EQ(Screen().find("Please make your choice !"), std::string::npos) << Screen();
  RunUntilIdle("");
  EXPECT_NE(Screen().find("Please make your choice !"), std::string::npos) << Screen();
  EXPECT_NE(Screen().find("Clear Wrestler's Queue"), std::string::npos);
  EXPECT_NE(Screen().find("Edit Wrestler's Queue"), std::string::npos);
}

TEST_F(QueueEditorTest, ClearingTheOnlyEntryOfAWrestlerRemovesHisFiveLines) {
  RunUntilIdle("cn" + Pick(3));
  EXPECT_NE(Screen().find("Do you really want to reset the queue(s) for Lev ?"), std::string::npos) << Screen();
  Run("cn" + Pick(3) + "yo");
  EXPECT_EQ(Queues(), CrLf(Join({kStrix, kGhost})));
  EXPECT_FALSE(fs::exists("cardfdw.new"));
}

TEST_F(QueueEditorTest, ClearingAsksFirstAndSkipsWrestlersWithoutAnEntry) {
  Run("cn" + Pick(3) + "no");  // No to the question
  Run("cy{Enter}o");           // nothing marked
  EXPECT_EQ(Queues(), CrLf(Join({kStrix, kGhost, kLev})));
  Run("cn" + Pick(1) + "yo");  // Arv has no entry: the file is written as it was
  EXPECT_EQ(Queues(), CrLf(Join({kStrix, kGhost, kLev})));
}

TEST_F(QueueEditorTest, MarksOfAnEarlierMultiSelectionClearAreStillSet) {
  // Arv and Strix marked and cleared.
  Run("cy{Home}{Right}{Down}{Down}{Right}{Enter}yo");
  EXPECT_EQ(Queues(), CrLf(Join({kGhost, kLev})));
  WriteFile("card.fdw", CrLf(Join({kStrix, kGhost, kLev})));
  // The next multi-selection Clear of the run opens with both still marked.
  RunUntilIdle("cy{Enter}");
  EXPECT_NE(Screen().find("Do you really want to reset the queue(s) for Arv, Strix ?"), std::string::npos)
      << Screen();
  Run("cy{Home}{Down}{Down}{Right}{Enter}yo");  // Lev marked as well
  EXPECT_EQ(Queues(), CrLf(kGhost));
}

TEST_F(QueueEditorTest, TheNameListStopsAfterNineNames) {
  std::vector<testing::TestWrestler> many;
  for (int k = 1; k <= 11; ++k) many.push_back({"W" + std::to_string(10 + k), 50, 100});
  WriteFile("circdb.dat", testing::WrestlerDatabase(many));
  WriteFile("card.wht", testing::HeatFile(std::vector<int>(11, 5)));
  LoadWrestlerData();
  const std::vector<testing::TestCase<int, std::string_view>> cases = {
      {1, "W11"},
      {9, "W11, W12, W13, W14, W15, W16, W17, W18, W19"},
      {10, "W11, W12, W13, W14, W15, W16, W17, W18, W19 etc."},
      {11, "W11, W12, W13, W14, W15, W16, W17, W18, W19 etc."},
  };
  testing::ForEachCase(cases, [&](int marked, std::string_view list) {
    std::vector<int> positions;
    for (int i = 1; i <= marked; ++i) positions.push_back(i);
    EXPECT_EQ(QueueNameList(positions), list);
  });
  // Ten marked in the list: the question names nine.
  RunUntilIdle("cy{Home}{Down}+{Enter}");
  EXPECT_NE(Screen().find("for W12, W13"), std::string::npos) << Screen();
  EXPECT_NE(Screen().find("W20 etc. ?"), std::string::npos) << Screen();
  EXPECT_EQ(Screen().find("W21"), std::string::npos) << Screen();
}

TEST_F(QueueEditorTest, LongNamesLeaveTheResetQuestionAnswerable) {
  // Names as long as these would push the question's Yes and No below the screen.
  auto longName = [](char initial, int words) {
    std::string name(1, initial);
    for (int k = 1; k <= words; ++k) name += " Longname" + std::to_string(k);
    return name;
  };
  struct Case {
    const char* name;
    std::vector<testing::TestWrestler> wrestlers;
    std::string keys;      // up to the question
    std::string listed;    // how the question ends
  } cases[] = {
      {"nine long names", {}, "cy{Home}+{Enter}", " etc. ?"},
      {"one name longer than the box", {{longName('A', 120), 50, 100}}, "cn{Home}{Enter}", "Longname"},
  };
  for (int k = 0; k < 9; ++k) cases[0].wrestlers.push_back({longName(char('A' + k), 12), 50, 100});
  for (Case& c : cases) {
    Fresh();
    const int count = int(c.wrestlers.size());
    WriteFile("circdb.dat", testing::WrestlerDatabase(c.wrestlers));
    WriteFile("card.wht", testing::HeatFile(std::vector<int>(size_t(count), 5)));
    std::vector<std::string> lines;
    for (const auto& w : c.wrestlers) {
      const std::vector<std::string> entry = {w.name, "Arv", "", "", ""};
      lines.insert(lines.end(), entry.begin(), entry.end());
    }
    WriteFile("card.fdw", CrLf(lines));
    LoadWrestlerData();

    RunUntilIdle(c.keys);
    const std::string screen = Screen();
    EXPECT_NE(screen.find("Do you really want to reset the queue(s) for A"), std::string::npos)
        << c.name << "\n" << screen;
    EXPECT_NE(screen.find(c.listed), std::string::npos) << c.name << "\n" << screen;
    EXPECT_NE(screen.find(" Yes "), std::string::npos) << c.name << "\n" << screen;
    EXPECT_NE(screen.find(" No "), std::string::npos) << c.name << "\n" << screen;
    EXPECT_NE(screen.find("═╝"), std::string::npos) << c.name << ": the box ends on the screen\n" << screen;

    Run(c.keys + "yo");
    EXPECT_EQ(Queues(), "") << c.name;
  }
}

TEST_F(QueueEditorTest, EditingAWrestlerWithoutAnEntryAppendsOne) {
  RunUntilIdle("e" + Pick(1));
  EXPECT_EQ(Cells(6, 22, 59), "Wrestler's Name Arv                   ") << Screen();
  EXPECT_EQ(Cells(8, 25, 59), "Queue Slot 1                       ");
  Run("e" + Pick(1) + "1Strix{Enter}4Lev{Enter}oyo");
  EXPECT_EQ(Queues(), CrLf(Join({kStrix, kGhost, kLev, {"Arv", "Strix", "", "", "Lev"}})));
}

TEST_F(QueueEditorTest, NothingIsStoredWithoutTheSave) {
  Run("e" + Pick(3) + "1{Ctrl+Backspace}Brom{Enter}c"  // Cancel
      "e" + Pick(3) + "1{Ctrl+Backspace}Brom{Enter}on"  // No to saving
      "e" + Pick(1) + "1Strix{Enter}on"                 // an appended entry, not saved
      "o");
  EXPECT_FALSE(fs::exists("cardfdw.new"));
  EXPECT_EQ(Queues(), CrLf(Join({kStrix, kGhost, kLev})));
  // A later write of the same call drops the appended entry while it is empty.
  Run("e" + Pick(1) + "oy" "o");
  EXPECT_EQ(Queues(), CrLf(Join({kStrix, kGhost, kLev})));
}

TEST_F(QueueEditorTest, RenameNoThenSaveYesKeepsTheOldNameWithTheNewSlots) {
  RunUntilIdle("e" + Pick(3) + "n{Ctrl+Backspace}Lev Lurko{Enter}2Strix{Enter}o");
  EXPECT_NE(Screen().find("Are you sure you want to rename Lev to Lev Lurko ?"), std::string::npos) << Screen();
  Run("e" + Pick(3) + "n{Ctrl+Backspace}Lev Lurko{Enter}2Strix{Enter}onyo");
  EXPECT_EQ(Queues(), CrLf(Join({kStrix, kGhost, {"Lev", "Vanta", "Strix", "", ""}})));
}

TEST_F(QueueEditorTest, ARenamedEntryBelongsToTheWrestlerNoLonger) {
  Run("e" + Pick(3) + "n{Ctrl+Backspace}Lev Lurko{Enter}oyy"
      "cn" + Pick(3) + "y"  // Clearing Lev in the same call leaves the renamed entry alone
      "o");
  const std::string renamed = CrLf(Join({kStrix, kGhost, {"Lev Lurko", "Vanta", "", "", ""}}));
  EXPECT_EQ(Queues(), renamed);
  // At the next call Lev starts with an empty queue, and the renamed entry is kept as it is.
  Run("e" + Pick(3) + "1Brom{Enter}oyo");
  EXPECT_EQ(Queues(), renamed + CrLf({"Lev", "Brom", "", "", ""}));
}

TEST_F(QueueEditorTest, WithoutAQueueFileTheFirstSaveMakesIt) {
  fs::remove("card.fdw");
  Run("e" + Pick(2) + "3Vanta{Enter}oyo");
  EXPECT_EQ(Queues(), CrLf({"Brom", "", "", "Vanta", ""}));
}

TEST_F(QueueEditorTest, AQueueFileThatCannotBeReplacedEndsWithTheErrorAndStaysWhole) {
  fs::create_directory("cardfdw.new");
  Keys("cn" + Pick(3) + "y");
  EXPECT_THROW(QueueEditor(), platform::FileError);
  EXPECT_EQ(Queues(), CrLf(Join({kStrix, kGhost, kLev})));
}

}  // namespace
}  // namespace booktune::circuit
