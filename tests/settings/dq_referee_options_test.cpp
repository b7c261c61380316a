/*
 * Drives two dialogs, DQ Options and Referee Options, with scripted keys and compares the painted
 * cells and the circuit's zab.cnf. Both have boxes whose keys say the opposite of what the box
 * shows, so a tick is stored as an empty value and a cleared box as 1. The tests set the file
 * first, look at a run that stops when its keys are used up, and then run the dialog again with a
 * closing key.
 */
#include "config/config_store.h"
#include "settings/dq_options.h"
#include "settings/referee_options.h"
#include "settings/settings_test.h"
#include "ui/dialog.h"

namespace booktune::settings {
namespace {

using DqOptionsTest = SettingsTest;
using RefereeOptionsTest = SettingsTest;

// DQ Options, row 4 + i: spot probability at label column + label length + 1, the DQ box
// at 62, the DQ probability at 70.
constexpr int kSpotColumn = 53;

// Builds the complete file expected for the nine kinds, three keys each, in the order in which the
// dialog writes them. Kinds are numbered from 1.
std::string AllDqKeys(const char* noDq) {
  std::string text;
  for (int i = 1; i <= 9; ++i) {
    const std::string stem(DqSpotStem(i));
    text += stem + "_SpotProb=50\r\n" + stem + "_NoDQ=" + noDq + "\r\n" + stem + "_DQProb=50\r\n";
  }
  return text;
}

TEST_F(DqOptionsTest, WithoutKeysEveryFieldShowsFiftyAndEveryBoxIsTicked) {
  SetCircuitConfig("");
  RunUntilIdle(DqOptions, "");
  for (int i = 1; i <= 9; ++i) {
    EXPECT_EQ(Cells(4 + i, kSpotColumn, kSpotColumn + 2), "50 ") << i;
    // The box says DQ while the key says NoDQ, so a missing key, meaning no exemption, shows a
    // tick.
    EXPECT_EQ(Cells(4 + i, 62, 64), "[X]") << i;
    EXPECT_EQ(Cells(4 + i, 70, 72), "50 ") << i;
  }
  Keys("o");
  DqOptions();
  EXPECT_EQ(CircuitConfig(), AllDqKeys("")) << "a ticked box is stored as an empty _NoDQ";
}

TEST_F(DqOptionsTest, StoredNoDqValuesAreShownInvertedAndWrittenBack) {
  // The numbers fit a box that holds one minus the stored value: 1 gives 0, 2 gives -1, and
  // turning -1 back gives 2 again. A ticked box is stored as empty and not as 0, so a stored 0
  // does not come back as it was.
  const struct {
    const char* stored;
    const char* script;  // after the dialog opened; "4" chooses the fourth DQ box
    const char* box;     // shown at first
    const char* written;
  } cases[] = {
      {"1", "o", "[ ]", "1"},   {"1", "4o", "[ ]", ""}, {"0", "o", "[X]", ""},
      {"2", "o", "[ ]", "2"},   // shown as -1: unticked, and written back as it was
      {"2", "4o", "[ ]", ""},   // choosing it once ticks it
      {"", "4o", "[X]", "1"},
  };
  for (const auto& c : cases) {
    SetCircuitConfig(std::string("HoldingRopes_NoDQ=") + c.stored + "\r\n");
    RunUntilIdle(DqOptions, "");
    // HoldingRopes is the fourth kind, hence row 4 + 4.
    EXPECT_EQ(Cells(8, 62, 64), c.box) << c.stored << " " << c.script;
    Keys(c.script);
    DqOptions();
    EXPECT_EQ(config::ReadConfigKey("zab.cnf", "HoldingRopes_NoDQ"), c.written)
        << c.stored << " " << c.script;
  }
}

TEST_F(DqOptionsTest, CancelOnLLeavesTheFileAsItWas) {
  // The first line is stored scrambled, so the comparison would also catch a cancel that wrote the
  // same keys back as plain text.
  const std::string circuit =
      Lines({config::ScrambleLine("Other=1"), "IllegalMoves_SpotProb=10", "IllegalMoves_NoDQ=1"});
  SetCircuitConfig(circuit);
  Keys("v{Ctrl+Backspace}99{Enter}5l");
  DqOptions();
  EXPECT_EQ(CircuitConfig(), circuit);
  // Slot 0 of the dialog values holds the key that closed the dialog.
  EXPECT_EQ(ui::DialogValues()[0], "l");
}

TEST_F(DqOptionsTest, EditsAreWrittenUnderTheirKinds) {
  SetCircuitConfig("");
  // Each field is emptied before typing. The "9" clears the ninth box, which starts ticked, so its
  // key becomes 1; a row that was not touched still gets its default of 50.
  Keys("v{Ctrl+Backspace}10{Enter}e{Ctrl+Backspace}75{Enter}9o");
  DqOptions();
  EXPECT_EQ(config::ReadConfigKey("zab.cnf", "IllegalMoves_SpotProb"), "10");
  EXPECT_EQ(config::ReadConfigKey("zab.cnf", "IllegalMoves_DQProb"), "75");
  EXPECT_EQ(config::ReadConfigKey("zab.cnf", "ThrowingWrestlerOverTopRope_NoDQ"), "1");
  EXPECT_EQ(config::ReadConfigKey("zab.cnf", "HoldingRopes_DQProb"), "50");
}

// Referee Options: the attack fields at columns 28, 37 and 46 of rows 12 and 14.
TEST_F(RefereeOptionsTest, WithoutKeysShowsFiftyAndStandbyRefereesAndOkWritesThem) {
  SetCircuitConfig("");
  // What an earlier dialog left behind is cleared before the fill.
  for (int i = 1; i <= 60; ++i) ui::DialogValues()[size_t(i)] = "old";
  RunUntilIdle(RefereeOptions, "");
  for (int row : {12, 14})
    for (int column : {28, 37, 46}) EXPECT_EQ(Cells(row, column, column + 2), "50 ") << row << column;
  EXPECT_EQ(Cells(18, 37, 39), "[X]");
  // Columns 15 to 40 are 26 cells. The "old" planted above would appear here if the values were
  // not cleared.
  EXPECT_EQ(Cells(15, 15, 40), std::string(26, ' ')) << "the three captionless labels stay empty";

  Keys("o");
  RefereeOptions();
  EXPECT_EQ(CircuitConfig(), Lines({"AttackFaceFace=50", "AttackHeelFace=50", "AttackNeutralFace=50",
                                    "AttackFaceHeel=50", "AttackHeelHeel=50",
                                    "AttackNeutralHeel=50", "NoStandbyReferees="}));
}

TEST_F(RefereeOptionsTest, StoredValuesAreShownAndAnUntickedStandbyBoxIsWrittenAsOne) {
  SetCircuitConfig(Lines({"AttackHeelFace=20", "AttackNeutralHeel=80", "NoStandbyReferees=0"}));
  RunUntilIdle(RefereeOptions, "");
  EXPECT_EQ(Cells(12, 37, 39), "20 ");
  EXPECT_EQ(Cells(14, 46, 48), "80 ");
  // A stored 0 means that standby referees are allowed, so the box is ticked. Clearing it with "h"
  // below stores 1.
  EXPECT_EQ(Cells(18, 37, 39), "[X]");
  Keys("ho");
  RefereeOptions();
  EXPECT_EQ(config::ReadConfigKey("zab.cnf", "NoStandbyReferees"), "1");
  EXPECT_EQ(config::ReadConfigKey("zab.cnf", "AttackHeelFace"), "20");
}

TEST_F(RefereeOptionsTest, CancelLeavesTheFileAsItWas) {
  const std::string circuit = Lines({"AttackFaceFace=10", "NoStandbyReferees=1"});
  SetCircuitConfig(circuit);
  // Both a field and the box are changed before the cancel. This dialog cancels on "c", where DQ
  // Options uses "l".
  Keys("1{Ctrl+Backspace}70{Enter}hc");
  RefereeOptions();
  EXPECT_EQ(CircuitConfig(), circuit);
}

}  // namespace
}  // namespace booktune::settings
