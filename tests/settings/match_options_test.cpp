/*
 * Runs the two match option dialogs with scripted keys and clicks, then compares the boxes on the
 * screen and the keys left in zab.cnf. A test first writes the circuit's file, since each dialog
 * fills itself from it when it opens. RunUntilIdle leaves a dialog open so that its cells can be
 * read, while Keys followed by a direct call plays a script that closes it. Box positions come
 * from the dialogs' own layout records, where a row is three controls. The later tests cover the
 * second dialog, in which a change to one row can alter the other rows of its block.
 */
#include "config/config_store.h"
#include "settings/booking_defaults.h"
#include "settings/match_options1.h"
#include "settings/match_options2.h"
#include "settings/settings_test.h"
#include "ui/dialog.h"

namespace booktune::settings {
namespace {

using MatchOptionsTest = SettingsTest;

// Row r of a dialog sits on a screen row of the layout; its apply box follows the caption,
// the off box is at columns 39 to 41 and the on box at 47 to 49.
struct RowBoxes {
  // Each string holds the three screen cells of one box, brackets included, such as "[X]" or "[
  // ]".
  std::string apply, off, on;
};

// Helpers that turn a dialog row into screen places. Row r is option r in Match Options 1 and
// option 15 + r in Match Options 2, so row 9 there is option 24.
class BookingRowsTest : public SettingsTest {
 protected:
  RowBoxes Shown(std::string_view layoutRecords, int r) const {
    const ui::DialogLayout layout = ui::ParseDialogLayout(layoutRecords);
    // A row takes three controls with its caption first, and the vector counts from 0: row 1 is at
    // index 0, row 9 at index 24. A control inserted between the rows of a layout would break this
    // sum.
    const ui::DialogControl& caption = layout.controls[size_t(3 * r - 3)];
    // The size counts the "&" although it takes no cell, which leaves one blank before the box: a
    // label of 5 characters shows 4, and its box starts 5 columns after the caption's start.
    const int applyColumn = caption.column + int(caption.label.size());  // "&" not shown
    return {Cells(caption.row, applyColumn, applyColumn + 2), Cells(caption.row, 39, 41),
            Cells(caption.row, 47, 49)};
  }
  static int ScreenRow(std::string_view layoutRecords, int r) {
    return ui::ParseDialogLayout(layoutRecords).controls[size_t(3 * r - 3)].row;
  }
  static std::string Stored(int option) {
    return config::ReadConfigKey("zab.cnf", BookingDefaultKey(option));
  }
};

TEST_F(BookingRowsTest, AbsentKeysShowEveryRowOffAndOkWritesZeroEverywhere) {
  SetCircuitConfig("");
  // Any "1" left over from here would show as a ticked box below.
  for (int i = 1; i <= 60; ++i) ui::DialogValues()[size_t(i)] = "1";  // cleared before the fill
  RunUntilIdle(MatchOptions1, "");
  for (int r = 1; r <= 15; ++r) {
    RowBoxes boxes = Shown(kMatchOptions1Layout, r);
    EXPECT_EQ(boxes.apply, "[ ]") << r;
    EXPECT_EQ(boxes.off, "[X]") << r;
    EXPECT_EQ(boxes.on, "[ ]") << r;
  }
  Keys("o");
  MatchOptions1();
  std::string expected;
  for (int option = 1; option <= 15; ++option) expected += BookingDefaultKey(option) + "=0\r\n";
  EXPECT_EQ(CircuitConfig(), expected);
}

// The stored number is 2 for apply plus 1 for on, and off is shown when the 1 is missing. A 5 has
// the 1 but not the 2, so it shows as on without apply and is written back as 1. Text such as
// "abc" counts as 0.
TEST_F(BookingRowsTest, StoredValuesShowTheirTwoBitsAndOkWritesThemBack) {
  const struct {
    const char* stored;
    const char *apply, *off, *on;
    const char* written;
  } cases[] = {
      {"3", "[X]", "[ ]", "[X]", "3"}, {"2", "[X]", "[X]", "[ ]", "2"},
      {"1", "[ ]", "[ ]", "[X]", "1"}, {"5", "[ ]", "[ ]", "[X]", "1"},
      {"abc", "[ ]", "[X]", "[ ]", "0"},
  };
  for (const auto& c : cases) {
    SetCircuitConfig(std::string("BookingDefault3=") + c.stored + "\r\n");
    RunUntilIdle(MatchOptions1, "");
    RowBoxes boxes = Shown(kMatchOptions1Layout, 3);
    EXPECT_EQ(boxes.apply, c.apply) << c.stored;
    EXPECT_EQ(boxes.off, c.off) << c.stored;
    EXPECT_EQ(boxes.on, c.on) << c.stored;
    Keys("o");
    MatchOptions1();
    EXPECT_EQ(Stored(3), c.written) << c.stored;
  }
}

TEST_F(BookingRowsTest, TheBoxesOfARowSetItsValue) {
  SetCircuitConfig("BookingDefault15=3\r\n");
  // Hardcore: apply and on (a click on the on box); Assign Match Name: apply off, off box.
  const int hardcore = ScreenRow(kMatchOptions1Layout, 1);
  const int name = ScreenRow(kMatchOptions1Layout, 15);
  // Row 1 starts at 0 and gains apply and on, 2 + 1 = 3. Row 15 starts at 3 and loses both, which
  // leaves 0.
  Keys("h{Click " + std::to_string(hardcore) + " 47}a{Click " + std::to_string(name) + " 39}o");
  MatchOptions1();
  EXPECT_EQ(Stored(1), "3");
  EXPECT_EQ(Stored(15), "0");
  EXPECT_EQ(Stored(2), "0");
}

TEST_F(BookingRowsTest, CancelWritesNothingWhateverWasChanged) {
  const std::string circuit = Lines({"BookingDefault1=1", "BookingDefault16=2"});
  for (auto editor : {MatchOptions1, MatchOptions2}) {
    // The file is set anew for each editor, so the second one does not depend on what the first
    // left behind.
    SetCircuitConfig(circuit);
    Keys("hwpt{Click 5 39}c");
    editor();
    EXPECT_EQ(CircuitConfig(), circuit);
  }
}

TEST_F(BookingRowsTest, MatchOptionsTwoWritesOptionsSixteenToTwentyFourAndTheTitleBox) {
  SetCircuitConfig(Lines({"BookingDefault24=2", "TitleMatchesDespiteNoShow=1"}));
  RunUntilIdle(MatchOptions2, "");
  EXPECT_EQ(Shown(kMatchOptions2Layout, 9).apply, "[X]");
  EXPECT_EQ(Cells(17, 47, 49), "[X]");
  Keys("to");  // unticks the title-matches box
  MatchOptions2();
  // Keys already in the file keep their place and absent ones are appended in option order, so
  // option 24 comes before 16 to 23 here.
  std::string expected = Lines({"BookingDefault24=2", "TitleMatchesDespiteNoShow=0"});
  for (int option = 16; option <= 23; ++option) expected += BookingDefaultKey(option) + "=0\r\n";
  EXPECT_EQ(CircuitConfig(), expected);
}

// Match Options 2: rows 1 to 4 (options 16 to 19) and 5 to 8 (20 to 23) are linked.
TEST_F(BookingRowsTest, TheApplyBoxOfSkipMatchTicksTheApplyBoxesOfItsBlockOnly) {
  // Option 21 is row 6, in the other block. Its tick must neither spread to its neighbours nor be
  // lost when block 1 changes.
  SetCircuitConfig(Lines({"BookingDefault21=2"}));
  RunUntilIdle(MatchOptions2, "p");
  for (int r = 1; r <= 4; ++r) EXPECT_EQ(Shown(kMatchOptions2Layout, r).apply, "[X]") << r;
  for (int r = 5; r <= 9; ++r)
    EXPECT_EQ(Shown(kMatchOptions2Layout, r).apply, r == 6 ? "[X]" : "[ ]") << r;

  // The run above stopped before OK and wrote nothing, so the "p" has to be pressed again on a
  // freshly filled dialog.
  Keys("po");
  MatchOptions2();
  for (int option : {16, 17, 18, 19, 21}) EXPECT_EQ(Stored(option), "2") << option;
  for (int option : {20, 22, 23, 24}) EXPECT_EQ(Stored(option), "0") << option;

  // Unticking one apply box of a block unticks the whole block.
  Keys("jo");
  // This run starts from the file just written, where options 16 to 19 all hold 2.
  MatchOptions2();
  for (int option : {16, 17, 18, 19}) EXPECT_EQ(Stored(option), "0") << option;
  EXPECT_EQ(Stored(21), "2");
}

TEST_F(BookingRowsTest, CheckOnDeathMatchUnchecksTheOtherRowsOfItsBlock) {
  // Every row forced on, except Death Match; the rows of block 1 and row 9 as well.
  SetCircuitConfig(Lines({"BookingDefault16=1", "BookingDefault20=3", "BookingDefault21=1",
                          "BookingDefault22=2", "BookingDefault23=1", "BookingDefault24=1"}));
  // Row 7 is option 22, the row whose on box is clicked.
  const int death = ScreenRow(kMatchOptions2Layout, 7);
  RunUntilIdle(MatchOptions2, "{Click " + std::to_string(death) + " 47}");
  for (int r = 5; r <= 8; ++r) {
    RowBoxes boxes = Shown(kMatchOptions2Layout, r);
    EXPECT_EQ(boxes.off, r == 7 ? "[ ]" : "[X]") << r;
    EXPECT_EQ(boxes.on, r == 7 ? "[X]" : "[ ]") << r;
  }
  EXPECT_EQ(Shown(kMatchOptions2Layout, 1).on, "[X]") << "block 1 is left alone";
  EXPECT_EQ(Shown(kMatchOptions2Layout, 9).on, "[X]") << "row 9 is left alone";

  Keys("{Click " + std::to_string(death) + " 47}o");
  MatchOptions2();
  // Only the on part is taken from the other rows: option 20 goes from 3 to 2, options 21 and 23
  // from 1 to 0. Option 22 had apply alone and gains on, 2 + 1 = 3.
  EXPECT_EQ(Stored(20), "2") << "apply kept, on taken away";
  EXPECT_EQ(Stored(21), "0");
  EXPECT_EQ(Stored(22), "3");
  EXPECT_EQ(Stored(23), "0");
  EXPECT_EQ(Stored(16), "1");
  EXPECT_EQ(Stored(24), "1");
}

// Each clicked row has a neighbour in its block that is also on, option 17 beside 16 and 21 beside
// 20. The neighbours must stay 1, which shows that an off box is not passed on through the block.
TEST_F(BookingRowsTest, AnOffBoxRowNineAndTheTitleBoxChangeNoOtherRow) {
  SetCircuitConfig(Lines({"BookingDefault16=1", "BookingDefault17=1", "BookingDefault20=1",
                          "BookingDefault21=1"}));
  const int watch = ScreenRow(kMatchOptions2Layout, 1);
  const int fall = ScreenRow(kMatchOptions2Layout, 5);
  Keys("{Click " + std::to_string(watch) + " 39}{Click " + std::to_string(fall) + " 39}kto");
  MatchOptions2();
  EXPECT_EQ(Stored(16), "0");
  EXPECT_EQ(Stored(17), "1");
  EXPECT_EQ(Stored(20), "0");
  EXPECT_EQ(Stored(21), "1");
  EXPECT_EQ(Stored(24), "2");
  EXPECT_EQ(Stored(18), "0");
  EXPECT_EQ(config::ReadConfigKey("zab.cnf", "TitleMatchesDespiteNoShow"), "1");
}

}  // namespace
}  // namespace booktune::settings
