/*
 * Drives the Advanced Options 1 dialog with scripted keys and checks what it paints and what it
 * stores. The dialog works on two files, the circuit's zab.cnf and the main folder's ..\zab.cnf,
 * so a test sets up both before it opens the dialog. To look at the screen, a test runs the dialog
 * until its keys are used up and reads cells; to look at the stored keys, it queues a script that
 * ends with the key for Ok or Cancel and runs the dialog to its end. The browse tests also need
 * template files on disk, as the browse lists what it finds.
 */
#include "settings/advanced_options1.h"

#include <filesystem>

#include "config/config_store.h"
#include "settings/advanced_options2.h"
#include "settings/settings_test.h"
#include "support/table_case.h"
#include "ui/dialog.h"

namespace booktune::settings {
namespace {

namespace fs = std::filesystem;

using AdvancedOptions1Test = SettingsTest;

TEST_F(AdvancedOptions1Test, WithoutKeysTheDefaultsShowAndOkAppendsEveryKey) {
  SetCircuitConfig("");
  SetMainConfig("Other=1\r\n");
  RunUntilIdle(AdvancedOptions1, "");
  struct Field {
    int row, column;
    const char* shown;
  } fields[] = {{3, 27, "50 "}, {3, 51, "50 "}, {3, 70, "75 "}, {7, 23, "50 "},
                {7, 70, "50 "}, {8, 70, "   "}, {16, 27, "50 "}, {16, 44, "50 "},
                {16, 70, "1  "}, {13, 38, "0  "}, {13, 70, "50 "}};
  // The last column is included, so each check covers three cells. The blanks in "50 " and in the
  // empty field of row 8 prove that nothing else stands there.
  for (const Field& f : fields) EXPECT_EQ(Cells(f.row, f.column, f.column + 2), f.shown) << f.row << "," << f.column;

  Keys("o");
  AdvancedOptions1();
  // Fields are written with the defaults they showed, boxes that had no key as empty values.
  // Missing keys are appended in this fixed order, and in the main file they follow the line that
  // was there already.
  EXPECT_EQ(CircuitConfig(),
            Lines({"RandomInterferenceSeed=50", "MaskSeed=50", "InjurySeed=75",
                   "NoRandomInterference=", "NoMaskSpots=", "NoInjuries=", "RefBumpSeed=50",
                   "PinSubmission=50", "IgnorePinSubmission=0", "NoRefBumps=", "NoBeltShots=",
                   "DisallowNoSells=", "NoForeignObjects=", "NoWalkouts=",
                   "FinishOffWhenOutCold=", "FacesTearMasks=", "HighlightInterference=",
                   "TimeProgression=50", "HitFactor=50", "OverruleFinisherOutsideRing=",
                   "CardMultiplier=1", "FinisherPercentage=0", "EnergyRegeneration=50"}));
  EXPECT_EQ(MainConfig(), Lines({"Other=1", "MaxMatchesPerCard=", "UnlockBetaCode=",
                                 "HTMLHeadTemplate=", "HTMLFootTemplate="}));
}

TEST_F(AdvancedOptions1Test, ThePinSeedAndItsSwitch) {
  // One field stands for two keys. A stored switch that is not zero, even 0.5, shows N/A in place
  // of the seed. On Ok the number in the field decides: N/A, "0" and "x5" all count as zero and
  // store seed 0 with the switch at 1, while any other number is stored as typed, as with ".5",
  // and sets the switch to 0. Typing 30 over N/A therefore turns the switch off.
  struct Case {
    const char* stored;
    const char* typed;  // "" leaves the field alone
    const char* shown;
    const char* pin;
    const char* ignore;
  } cases[] = {
      {"IgnorePinSubmission=1\r\nPinSubmission=40\r\n", "", "N/A", "0", "1"},
      {"IgnorePinSubmission=0.5\r\n", "", "N/A", "0", "1"},
      {"IgnorePinSubmission=0\r\nPinSubmission=40\r\n", "", "40 ", "40", "0"},
      {"", "30", "50 ", "30", "0"},
      {"IgnorePinSubmission=1\r\n", "30", "N/A", "30", "0"},
      {"PinSubmission=40\r\n", "0", "40 ", "0", "1"},
      {"PinSubmission=40\r\n", "x5", "40 ", "0", "1"},
      {"PinSubmission=40\r\n", ".5", "40 ", ".5", "0"},
  };
  for (const Case& c : cases) {
    SetCircuitConfig(c.stored);
    SetMainConfig("");
    RunUntilIdle(AdvancedOptions1, "");
    EXPECT_EQ(Cells(7, 70, 72), c.shown) << c.stored;
    // Home and Ctrl+Delete empty the field first; otherwise the new text would join the old.
    // Without typed text the script is just Ok.
    std::string typed = *c.typed ? std::string("v{Home}{Ctrl+Delete}") + c.typed + "{Enter}" : "";
    Keys(typed + "o");
    AdvancedOptions1();
    EXPECT_EQ(config::ReadConfigKey("zab.cnf", "PinSubmission"), c.pin) << c.stored << c.typed;
    EXPECT_EQ(config::ReadConfigKey("zab.cnf", "IgnorePinSubmission"), c.ignore) << c.stored << c.typed;
  }
}

TEST_F(AdvancedOptions1Test, AnInterferenceSwitchAboveOneShowsAnEmptyBox) {
  using BoxAndValue = std::pair<std::string_view, std::string_view>;  // shown, then written
  // Only 1 is shown as ticked. Values above one look just like 0 on the screen but are stored
  // differently on an untouched Ok: 2 and 1.5 become empty, while 0 stays 0.
  const std::vector<testing::TestCase<std::string_view, BoxAndValue>> cases = {
      {"2", {"[ ]", ""}}, {"1.5", {"[ ]", ""}}, {"1", {"[X]", "1"}}, {"0", {"[ ]", "0"}}};
  testing::ForEachCase(cases, [&](std::string_view stored, const BoxAndValue& expected) {
    SetCircuitConfig("NoRandomInterference=" + std::string(stored) + "\r\n");
    SetMainConfig("");
    RunUntilIdle(AdvancedOptions1, "");
    EXPECT_EQ(Cells(4, 27, 29), expected.first);
    Keys("o");
    AdvancedOptions1();
    EXPECT_EQ(config::ReadConfigKey("zab.cnf", "NoRandomInterference"), expected.second);
  });
}

TEST_F(AdvancedOptions1Test, ABrowseLeftWithoutAFileKeepsEveryEdit) {
  SetCircuitConfig("");
  SetMainConfig("HTMLHeadTemplate=old.htm\r\n");
  // The script is split where the window changes: "e" opens the browse, "c" leaves that browse and
  // not the options, and "o" then accepts the dialog with the earlier edits still in it.
  Keys("n{Home}{Ctrl+Delete}99{Enter}me" "c" "o");
  AdvancedOptions1();
  EXPECT_EQ(config::ReadConfigKey("zab.cnf", "RandomInterferenceSeed"), "99");
  EXPECT_EQ(config::ReadConfigKey("zab.cnf", "NoMaskSpots"), "1");
  EXPECT_EQ(config::ReadConfigKey("..\\zab.cnf", "HTMLHeadTemplate"), "old.htm");
}

TEST_F(AdvancedOptions1Test, ABrowsePutsTheChosenFileIntoItsField) {
  // The list is in name order, so foot.htm comes first and one Down reaches head.htm.
  testing::WriteFile("tpl/foot.htm", "");
  testing::WriteFile("tpl/head.htm", "");
  SetCircuitConfig("");
  SetMainConfig("HTMLFootTemplate=tpl\\foot.htm\r\nHTMLHeadTemplate=tpl/head.htm\r\n");
  // The foot template's browse opens on its folder; the second file is chosen. Inside the
  // simulation's folder it is stored as the simulation names it.
  RunUntilIdle(AdvancedOptions1, "t{Down}{Enter}");
  // The field shows 20 cells, columns 53 to 72, so the name is cut after its dot. The stored value
  // checked below is complete.
  EXPECT_EQ(Cells(18, 53, 72), "..\\circuit\\tpl\\head.");
  // The run above ended without Ok and stored nothing, so the same choice is made again here.
  Keys("t{Down}{Enter}o");
  AdvancedOptions1();
  EXPECT_EQ(config::ReadConfigKey("..\\zab.cnf", "HTMLFootTemplate"), "..\\circuit\\tpl\\head.htm");
  // The field that was not browsed keeps its stored spelling, forward slash included.
  EXPECT_EQ(config::ReadConfigKey("..\\zab.cnf", "HTMLHeadTemplate"), "tpl/head.htm");
}

// A template of the main folder's templates folder: stored as "..\templates\head.htm", and
// the next browse opens in that folder.
TEST_F(AdvancedOptions1Test, ATemplateInTheMainFolderIsStoredByItsDosName) {
  testing::WriteFile("../templates/foot.htm", "");
  testing::WriteFile("../templates/head.htm", "");
  SetCircuitConfig("");
  SetMainConfig("");
  // Here the name is typed in the browse instead of being picked from its list.
  Keys("e" "f..\\templates\\head.htm{Enter}" "o");
  AdvancedOptions1();
  EXPECT_EQ(config::ReadConfigKey("..\\zab.cnf", "HTMLHeadTemplate"), "..\\templates\\head.htm");
  // Opened on the stored name, the dialog lists the templates folder: its first file.
  Keys("e{Enter}o");
  AdvancedOptions1();
  EXPECT_EQ(config::ReadConfigKey("..\\zab.cnf", "HTMLHeadTemplate"), "..\\templates\\foot.htm");
}

TEST_F(AdvancedOptions1Test, CancelChangesNeitherFileEvenAfterABrowse) {
  testing::WriteFile("tpl/head.htm", "");
  const std::string circuit = Lines({"MaskSeed=7", "NoInjuries=1"});
  const std::string main = Lines({"HTMLHeadTemplate=tpl\\head.htm"});
  SetCircuitConfig(circuit);
  SetMainConfig(main);
  // The browse is finished with a chosen file before "c" cancels, so its result must live only in
  // the dialog until Ok. Both files are compared whole, which would also catch keys being
  // appended.
  Keys("j{Alt+X}12{Enter}e{Enter}c");
  AdvancedOptions1();
  EXPECT_EQ(CircuitConfig(), circuit);
  EXPECT_EQ(MainConfig(), main);
}

TEST_F(AdvancedOptions1Test, NoForeignObjectsIsSharedWithAdvancedOptions2) {
  SetCircuitConfig("");
  SetMainConfig("");
  Keys("go");  // ticks No Foreign Objects
  AdvancedOptions1();
  RunUntilIdle(AdvancedOptions2, "");
  EXPECT_EQ(Cells(5, 60, 62), "[X]");
  Keys("ho");  // unticks it there
  AdvancedOptions2();
  RunUntilIdle(AdvancedOptions1, "");
  EXPECT_EQ(Cells(10, 71, 73), "[ ]");
  // Advanced Options 2 stores an unticked box as 0, where this dialog stores an empty value for a
  // box without a key. It must read both as unticked.
  EXPECT_EQ(config::ReadConfigKey("zab.cnf", "NoForeignObjects"), "0");
}

}  // namespace
}  // namespace booktune::settings
