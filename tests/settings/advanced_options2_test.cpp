/*
 * Runs the Advanced Options 2 dialog on scripted keys against the circuit's zab.cnf and the main
 * folder's. Its seven boxes are stored in the circuit's file; the main file only supplies
 * StrictPushes when the circuit has no value for it, and it must come out unchanged. A test sets
 * both files first, reads the painted boxes from a run that stops when its keys are used up, and
 * then runs the dialog again with a closing key to compare the stored text.
 */
#include "settings/advanced_options2.h"

#include <filesystem>

#include "platform/file_error.h"
#include "settings/settings_test.h"
#include "ui/dialog.h"

namespace booktune::settings {
namespace {

using AdvancedOptions2Test = SettingsTest;

// Columns of the seven boxes: label column + label length + 1.
constexpr struct {
  // Each column is that of the opening bracket, and a box takes three cells from there. The first
  // and the last box share row 3.
  int row, column;
} kBoxes[] = {{3, 38}, {5, 60}, {7, 55}, {8, 55}, {10, 68}, {12, 48}, {3, 68}};

TEST_F(AdvancedOptions2Test, WithoutKeysEveryBoxIsUntickedAndOkWritesAllSeven) {
  SetCircuitConfig("");
  SetMainConfig("Other=1\r\n");
  RunUntilIdle(AdvancedOptions2, "");
  for (auto box : kBoxes) EXPECT_EQ(Cells(box.row, box.column, box.column + 2), "[ ]") << box.row;

  Keys("o");
  AdvancedOptions2();
  // An untouched box without a key is written as 0 here, not as the empty value that Advanced
  // Options 1 writes.
  EXPECT_EQ(CircuitConfig(), Lines({"NoQuitting=0", "NoForeignObjects=0", "NormalizeDamage=0",
                                    "ScaleDamage=0", "ForceRopes=0", "NewestCardFirst=0",
                                    "StrictPushes=0"}));
  EXPECT_EQ(MainConfig(), "Other=1\r\n");
}

TEST_F(AdvancedOptions2Test, StrictPushesOnlyInTheMainFolderIsShownAndCopied) {
  // A key that is present but empty counts as not set, so the main folder's 1 is shown. Ok then
  // fills it in on its own line, and only the keys that were missing are appended.
  SetCircuitConfig(Lines({"NoQuitting=1", "StrictPushes="}));
  const std::string main = Lines({"StrictPushes=1", "MaxMatchesPerCard=8"});
  SetMainConfig(main);
  RunUntilIdle(AdvancedOptions2, "");
  EXPECT_EQ(Cells(3, 38, 40), "[X]");
  EXPECT_EQ(Cells(3, 68, 70), "[X]") << "taken from ..\\zab.cnf";

  Keys("qo");  // unticks No Quitting
  AdvancedOptions2();
  EXPECT_EQ(CircuitConfig(), Lines({"NoQuitting=0", "StrictPushes=1", "NoForeignObjects=0",
                                    "NormalizeDamage=0", "ScaleDamage=0", "ForceRopes=0",
                                    "NewestCardFirst=0"}));
  EXPECT_EQ(MainConfig(), main);
}

TEST_F(AdvancedOptions2Test, TheCircuitsStrictPushesWinsOverTheMainFolders) {
  // 0 is a value and not an empty key, so the main folder's 1 is not consulted.
  SetCircuitConfig("StrictPushes=0\r\n");
  SetMainConfig("StrictPushes=1\r\n");
  RunUntilIdle(AdvancedOptions2, "");
  EXPECT_EQ(Cells(3, 68, 70), "[ ]");
}

TEST_F(AdvancedOptions2Test, CancelWritesNothingWhateverWasChanged) {
  const std::string circuit = Lines({"NoQuitting=1", "ScaleDamage=2"});
  SetCircuitConfig(circuit);
  SetMainConfig("StrictPushes=1\r\n");
  Keys("qhnp{Alt+C}");
  AdvancedOptions2();
  EXPECT_EQ(CircuitConfig(), circuit);
  EXPECT_EQ(MainConfig(), "StrictPushes=1\r\n");
}

TEST_F(AdvancedOptions2Test, ALockedBoxIsKeptAsStored) {
  // A stored 2 is neither ticked nor unticked: it is painted as a filled box, and the box's own
  // key does not change it.
  SetCircuitConfig("ScaleDamage=2\r\n");
  SetMainConfig("");
  RunUntilIdle(AdvancedOptions2, "");
  EXPECT_EQ(Cells(8, 55, 57), "[■]");
  Keys("do");
  AdvancedOptions2();
  // Searched for and not compared whole, because Ok also appends the six other keys.
  EXPECT_NE(CircuitConfig().find("ScaleDamage=2\r\n"), std::string::npos) << CircuitConfig();
}

TEST_F(AdvancedOptions2Test, AFileThatCannotBeReplacedStopsTheDialogAndStaysWhole) {
  const std::string circuit = Lines({"NoQuitting=1", "Other=x"});
  SetCircuitConfig(circuit);
  SetMainConfig("");
  std::filesystem::create_directory("temptemp.cnf");  // where the new version would be written
  Keys("qo");
  // The failure leaves the dialog as an exception and comes before the old file is touched:
  // NoQuitting is still 1 although "q" had unticked it.
  EXPECT_THROW(AdvancedOptions2(), platform::FileError);
  EXPECT_EQ(CircuitConfig(), circuit);
}

}  // namespace
}  // namespace booktune::settings
