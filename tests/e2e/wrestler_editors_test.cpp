// The wrestler editors in the real program, in an emulated xterm, on a generated circuit.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "circuit/number_lines.h"
#include "e2e/program_harness.h"
#include "platform/text_rules.h"
#include "support/toolkit_test.h"

namespace booktune::e2e {
namespace {

namespace fs = std::filesystem;

// Only text that ends in CRLF counts as a line: "a\r\nb\r\n" gives two lines, while in "a\r\nb"
// the trailing "b" is dropped. Empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
    lines.push_back(text.substr(from, at - from));
  return lines;
}

class WrestlerEditorsRun : public testing::ToolkitTest {
 protected:
  // The circuit has to be on disk before the program starts on its folder. If the main menu does
  // not appear, the fatal assertion keeps the test body from running.
  void SetUp() override {
    ToolkitTest::SetUp();
    made_ = GenerateTestCircuit(MainFolder(), 45, 30);
    run_ = StartProgram(made_.circuitFolder);
    ASSERT_TRUE(AtMainMenu(*run_));
  }
  // Runs even after a failed SetUp, so run_ may still be null here. A test has to finish on a
  // screen where "o" ends the program, or the wait for exit status 0 fails.
  void TearDown() override {
    if (run_ && run_->Running()) {
      run_->Send("o");
      EXPECT_EQ(run_->WaitForExit().ShellStatus(), 0) << run_->ScreenText();
    }
    // The program's run is released before the base class tears down what it set up.
    run_.reset();
    ToolkitTest::TearDown();
  }

  // Record numbers (from 1) in the order of the sorted names the pick list shows.
  std::vector<int> RecordsInListOrder() const {
    // Names {"C", "A", "B"} give {2, 3, 1}. The sort is stable, so records with equal names stay
    // in record order.
    std::vector<int> records(made_.wrestlerNames.size());
    std::iota(records.begin(), records.end(), 1);
    std::stable_sort(records.begin(), records.end(), [&](int a, int b) {
      return made_.wrestlerNames[size_t(a - 1)] < made_.wrestlerNames[size_t(b - 1)];
    });
    return records;
  }

  tools::GeneratedCircuit made_;
  std::unique_ptr<TerminalRun> run_;
};

TEST_F(WrestlerEditorsRun, ThreeWrestlersQuitTheirContracts) {
  const fs::path database = made_.circuitFolder / "circdb.dat";
  // Read before any key is sent, as the reference for both the edited database and circdb.old.
  const std::string before = testing::ReadFile(database);

  run_->Send("c");
  ASSERT_TRUE(run_->WaitForText("more than one wrestler ?")) << run_->ScreenText();
  run_->Send("y");
  ASSERT_TRUE(run_->WaitForText("Please Select A Wrestler")) << run_->ScreenText();
  run_->Send(keys::kHome);
  // Starting from the top entry, three presses mark the first three names, which are records[0] to
  // records[2] below.
  for (int k = 0; k < 3; ++k) run_->Send(keys::kRight);
  ASSERT_TRUE(run_->WaitForText("3 items selected")) << run_->ScreenText();
  run_->Send(keys::kEnter);
  ASSERT_TRUE(run_->WaitForText("Status Quit")) << run_->ScreenText();
  run_->Send("q");
  // The mark must be on the screen before "o" is sent, which shows that the key "q" was taken.
  ASSERT_TRUE(run_->WaitUntil([&] { return run_->ScreenContains("Status Quit [X]"); })) << run_->ScreenText();
  run_->Send("o");
  ASSERT_TRUE(run_->WaitForText("Are you sure you would like to apply these changes")) << run_->ScreenText();
  run_->Send("y");
  // The program runs alongside the test, so the database is read only after the old copy exists
  // and the menu is back.
  ASSERT_TRUE(run_->WaitUntil([&] { return fs::exists(made_.circuitFolder / "circdb.old"); }));
  ASSERT_TRUE(run_->WaitForText("Please make your choice !")) << run_->ScreenText();

  // Line 3 of exactly the three records is 999. Every other line is as it was: byte for
  // byte, except that lines 2 and 3 of every record are written as plain digits.
  std::vector<int> records = RecordsInListOrder();
  std::vector<std::string> old = Lines(before), now = Lines(testing::ReadFile(database));
  ASSERT_EQ(now.size(), old.size());
  std::vector<size_t> changed;
  for (int r : {records[0], records[1], records[2]}) changed.push_back(size_t(1 + (r - 1) * 18 + 2));
  for (size_t k = 0; k < now.size(); ++k) {
    if (std::find(changed.begin(), changed.end(), k) != changed.end()) {
      EXPECT_EQ(now[k], "999") << "line " << k + 1;
    } else if (k > 0 && ((k - 1) % 18 == 1 || (k - 1) % 18 == 2)) {
      // Comparing by value lets the number's layout change but not the number. The k > 0 test
      // keeps the first line out, where k - 1 would wrap around.
      EXPECT_EQ(now[k], circuit::PlainNumber(platform::Val(old[k]))) << "line " << k + 1;
    } else {
      EXPECT_EQ(now[k], old[k]) << "line " << k + 1;
    }
  }
  EXPECT_EQ(testing::ReadFile(made_.circuitFolder / "circdb.old"), before);
  EXPECT_FALSE(fs::exists(made_.circuitFolder / "circdb.new"));
}

TEST_F(WrestlerEditorsRun, APushHeatAndInjuryOfTheFirstWrestler) {
  const int record = RecordsInListOrder()[0];
  const fs::path folder = made_.circuitFolder;
  // A failed ASSERT in here leaves only the lambda, so the calling test goes on with its next
  // step.
  auto chooseFirst = [&](const char* menuKey, const char* prompt) {
    run_->Send(menuKey);
    ASSERT_TRUE(run_->WaitForText("Please Select A Wrestler")) << run_->ScreenText();
    run_->Send(keys::kHome);
    run_->Send(keys::kEnter);
    ASSERT_TRUE(run_->WaitForText(prompt)) << run_->ScreenText();
    // Empties the field, so that the number typed next replaces the value offered.
    run_->Send(keys::kCtrlBackspace);
  };

  run_->Send("p");
  ASSERT_TRUE(run_->WaitForText("more than one wrestler ?")) << run_->ScreenText();
  run_->Send("n");
  // No menu key is needed, because "p" and "n" have already led to the pick list.
  chooseFirst("", "change the push ?");
  run_->Send("42\r");
  ASSERT_TRUE(run_->WaitUntil([&] { return fs::exists(folder / "circdb.old"); }));
  ASSERT_TRUE(run_->WaitForText("Please make your choice !")) << run_->ScreenText();
  EXPECT_EQ(Lines(testing::ReadFile(folder / "circdb.dat"))[size_t(1 + (record - 1) * 18 + 1)], "42");

  chooseFirst("e", "base heat");
  run_->Send("11\r");  // out of range: asked again
  ASSERT_TRUE(run_->WaitForText("base heat")) << run_->ScreenText();
  // The refused 11 has to go before the 9 is typed.
  run_->Send(keys::kCtrlBackspace);
  run_->Send("9\r");
  ASSERT_TRUE(run_->WaitForText("Please make your choice !")) << run_->ScreenText();
  // This file has no leading line, so record 1 is at index 0. The number keeps a blank in front.
  EXPECT_EQ(Lines(testing::ReadFile(folder / "card.wht"))[size_t(record - 1)], " 9");

  chooseFirst("i", "injured (1 to 24) ?");
  run_->Send("5\r");
  ASSERT_TRUE(run_->WaitForText("Please make your choice !")) << run_->ScreenText();
  std::vector<std::string> injuries = Lines(testing::ReadFile(folder / "card.inj"));
  bool found = false;
  // Lines come in pairs, a record number and then its value. The bound skips a last key that has
  // no value line.
  for (size_t k = 0; k + 1 < injuries.size(); k += 2) {
    EXPECT_EQ(injuries[k][0], ' ') << "keys are record numbers";
    // Were a record listed twice, its last pair would decide.
    if (platform::Val(injuries[k]) == record) found = injuries[k + 1] == " 5";
  }
  EXPECT_TRUE(found);
}

TEST_F(WrestlerEditorsRun, AQueueEditedAndSaved) {
  // The queue file is searched by the wrestler's name, not by record number.
  const std::string name = made_.wrestlerNames[size_t(RecordsInListOrder()[0] - 1)];
  run_->Send("q");
  ASSERT_TRUE(run_->WaitForText("Edit Wrestler's Queue")) << run_->ScreenText();
  run_->Send("e");
  ASSERT_TRUE(run_->WaitForText("Please Select A Wrestler")) << run_->ScreenText();
  run_->Send(keys::kHome);
  run_->Send(keys::kEnter);
  ASSERT_TRUE(run_->WaitForText("Queue Slot 4")) << run_->ScreenText();
  run_->Send("4");
  run_->Send(keys::kCtrlBackspace);
  run_->Send("Ric Fenwhistle\r");
  run_->Send("o");
  ASSERT_TRUE(run_->WaitForText("save the changes you made ?")) << run_->ScreenText();
  run_->Send("y");
  ASSERT_TRUE(run_->WaitForText("Edit Wrestler's Queue")) << run_->ScreenText();
  // Leaves the queue menu, so that the "o" sent by TearDown can end the program.
  run_->Send("o");
  ASSERT_TRUE(run_->WaitForText("Advanced Options 1")) << run_->ScreenText();

  std::vector<std::string> queues = Lines(testing::ReadFile(made_.circuitFolder / "card.fdw"));
  bool found = false;
  // An entry is five lines, the name and then four slots, so slot 4 is at k + 4. A missing entry
  // and a wrong slot both leave found false.
  for (size_t k = 0; k + 4 < queues.size(); k += 5)
    if (queues[k] == name) found = queues[k + 4] == "Ric Fenwhistle";
  EXPECT_TRUE(found) << testing::ReadFile(made_.circuitFolder / "card.fdw");
  EXPECT_FALSE(fs::exists(made_.circuitFolder / "cardfdw.new"));
}

}  // namespace
}  // namespace booktune::e2e
