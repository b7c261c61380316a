// The settings dialogs over files as the simulation leaves them, with the store as the
// program sets it: the bytes each dialog writes, what no dialog may lose, and a change that
// cannot be written whole.
#include <sys/stat.h>

#include <filesystem>

#include "config/config_store.h"
#include "settings/advanced_options1.h"
#include "settings/match_times.h"
#include "settings/ratings.h"
#include "settings/settings_test.h"

namespace booktune::settings {
namespace {

using SettingsFilesTest = SettingsTest;

std::string S(std::string_view plain, int modulus = config::kDefaultScrambleModulus) {
  return config::ScrambleText(plain, modulus);
}

// The circuit keys Advanced Options 1 appends to a file that has none of them but
// MaskSeed, InjurySeed and HitFactor, the first field set to 99.
const std::vector<std::string_view> kAppendedCircuitKeys = {
    "RandomInterferenceSeed=99", "NoRandomInterference=", "NoMaskSpots=", "NoInjuries=",
    "RefBumpSeed=50", "PinSubmission=50", "IgnorePinSubmission=0", "NoRefBumps=", "NoBeltShots=",
    "DisallowNoSells=", "NoForeignObjects=", "NoWalkouts=", "FinishOffWhenOutCold=",
    "FacesTearMasks=", "HighlightInterference=", "TimeProgression=50",
    "OverruleFinisherOutsideRing=", "CardMultiplier=1", "FinisherPercentage=0",
    "EnergyRegeneration=50"};

std::string LinesOf(std::vector<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The modulus known from both files: copied and unchanged settings scrambled (scrambled
// ones as they stood), comments plain, every appended key plain (one rewrite per file).
TEST_F(SettingsFilesTest, AdvancedOptions1WritesBothFilesInTheScrambledForm) {
  SetMainConfig(Lines({S("MaxMatchesPerCard=12"), S("UnlockBetaCode=1"), S("StrictPushes=1"),
                       "HTMLHeadTemplate=c:\\zab\\head.htm"}));
  SetCircuitConfig(Lines({"  MaskSeed=7 ", S("InjurySeed=80"), "; note", S("HitFactor=3")}));
  Keys("n{Home}{Ctrl+Delete}99{Enter}o");
  AdvancedOptions1();
  std::vector<std::string> circuit = {S("MaskSeed=7"), S("InjurySeed=80"), "; note", S("HitFactor=3")};
  circuit.insert(circuit.end(), kAppendedCircuitKeys.begin(), kAppendedCircuitKeys.end());
  EXPECT_EQ(CircuitConfig(), LinesOf(circuit));
  EXPECT_EQ(MainConfig(), Lines({S("MaxMatchesPerCard=12"), S("UnlockBetaCode=1"), S("StrictPushes=1"),
                                 S("HTMLHeadTemplate=c:\\zab\\head.htm"), "HTMLFootTemplate="}));
}

// One scrambled line with an accented letter shows no modulus for sure: it is shown, kept as
// it stood, and nothing is scrambled anew.
TEST_F(SettingsFilesTest, AdvancedOptions1OverAModulusNotKnownScramblesNothing) {
  const std::string foot = S("HTMLFootTemplate=C:\\ZAB7\\Pi\x82_kopf.htm");
  SetMainConfig(Lines({foot, "MaxMatchesPerCard=9"}));
  SetCircuitConfig(Lines({"MaskSeed=7", "InjurySeed=80", "HitFactor=3"}));
  RunUntilIdle(AdvancedOptions1, "");
  EXPECT_EQ(Cells(18, 53, 72), "C:\\ZAB7\\Pié_kopf.htm");
  Keys("n{Home}{Ctrl+Delete}99{Enter}o");
  AdvancedOptions1();
  std::vector<std::string> circuit = {"MaskSeed=7", "InjurySeed=80", "HitFactor=3"};
  circuit.insert(circuit.end(), kAppendedCircuitKeys.begin(), kAppendedCircuitKeys.end());
  EXPECT_EQ(CircuitConfig(), LinesOf(circuit));
  EXPECT_EQ(MainConfig(), Lines({foot, "MaxMatchesPerCard=9", "UnlockBetaCode=", "HTMLHeadTemplate="}));
}

TEST_F(SettingsFilesTest, MatchTimesWritesItsKeysAsOneChange) {
  SetMainConfig(Lines({S("MaxMatchesPerCard=12"), S("UnlockBetaCode=1"), S("StrictPushes=1")}));
  SetCircuitConfig(Lines({"TimeLimitTag=900", S("MaskSeed=7")}));
  Keys("o");
  MatchTimes();
  EXPECT_EQ(CircuitConfig(),
            Lines({S("TimeLimitTag=900"), S("MaskSeed=7"), "TimeLimitSingles=1200", "TimeLimitXMan=1800",
                   "TimeLimitTriangle=1800", "TimeLimitFourWay=1800", "TimeLimitHandicap=1500",
                   "TimeLimitAllActivate=", "TimeLimitAll=1500", "TimeLimitAddTimeMultiple=1",
                   "WarGamesPeriodOne=", "WarGamesPeriodOther=", "RoyalRumblePeriods=", "MatchLength="}));
}

// Lines that read as no setting, and whatever stands after a Ctrl+Z, in both files.
TEST_F(SettingsFilesTest, NothingADialogDoesNotSetIsLost) {
  const std::string rest = std::string("\x1A") + "LateKey=5\r\nOtherKey=7";
  SetMainConfig(Lines({"  _old setting", "MaxMatchesPerCard=9"}) + rest);
  SetCircuitConfig(Lines({"_____", "_comment line", "_x", "MaskSeed=7"}) + rest);
  RunUntilIdle(AdvancedOptions1, "");
  EXPECT_EQ(Cells(3, 51, 53), "7  ");
  Keys("n{Home}{Ctrl+Delete}99{Enter}o");
  AdvancedOptions1();
  std::vector<std::string> circuit = {"_____", "_comment line", "_x", "MaskSeed=7"};
  circuit.insert(circuit.end(), kAppendedCircuitKeys.begin(), kAppendedCircuitKeys.end());
  circuit.insert(circuit.begin() + 5, "InjurySeed=75");
  circuit.insert(circuit.end() - 4, "HitFactor=50");
  EXPECT_EQ(CircuitConfig(), LinesOf(circuit) + rest);
  EXPECT_EQ(MainConfig(), Lines({"_old setting", "MaxMatchesPerCard=9", "UnlockBetaCode=", "HTMLHeadTemplate=",
                                 "HTMLFootTemplate="}) +
                              rest);
}

// A dialog's keys are one change: a file that refuses its new version leaves both as they
// were, whichever file comes first.
TEST_F(SettingsFilesTest, ADialogWhoseFileIsReadOnlyWritesNeitherFile) {
  struct Case {
    const char* name;
    void (*editor)();
  } cases[] = {{"Advanced Options 1", AdvancedOptions1}, {"Ratings", Ratings}};
  for (const Case& c : cases) {
    const std::string circuit = Lines({"MaskSeed=7", "AddPointsForWin=400"});
    const std::string main = Lines({"MaxMatchesPerCard=9", "DrawsEndStreak=1"});
    SetCircuitConfig(circuit);
    SetMainConfig(main);
    const auto mainPath = MainFolder() / "zab.cnf";
    ::chmod(mainPath.c_str(), 0444);
    Keys("o");
    try {
      c.editor();
      ADD_FAILURE() << c.name << ": no error";
    } catch (const platform::FileError& error) {
      EXPECT_EQ(error.Number(), 70) << c.name;
    }
    ::chmod(mainPath.c_str(), 0644);
    EXPECT_EQ(CircuitConfig(), circuit) << c.name;
    EXPECT_EQ(MainConfig(), main) << c.name;
    EXPECT_FALSE(std::filesystem::exists("temptemp.cnf")) << c.name;
    EXPECT_FALSE(std::filesystem::exists(MainFolder() / "temptemp.cnf")) << c.name;
  }
}

}  // namespace
}  // namespace booktune::settings
