// The settings dialogs over files as the simulation leaves them, with the store as the
// program sets it: the bytes each dialog writes, what no dialog may lose, and a change that
// cannot be written whole.

#include <filesystem>
#include <map>

#include "config/config_store.h"
#include "settings/advanced_options1.h"
#include "settings/match_times.h"
#include "settings/ratings.h"
#include "platform/text_rules.h"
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

// What the simulation reads from a file scrambled with `modulus`: the first value of each
// key (in lower case); lines that read as no setting hold none.
std::map<std::string, std::string> SimulationReading(std::string_view bytes, int modulus) {
  std::map<std::string, std::string> values;
  bytes = bytes.substr(0, bytes.find('\x1A'));
  while (!bytes.empty()) {
    size_t eol = bytes.find("\r\n");
    std::string_view trimmed = platform::TrimBlanks(bytes.substr(0, eol));
    bytes = eol == std::string_view::npos ? std::string_view() : bytes.substr(eol + 2);
    std::string plain(trimmed);
    if (!trimmed.empty() && trimmed[0] == '_') {
      auto unscrambled = config::UnscrambleText(trimmed.substr(1), modulus);
      if (!unscrambled || !config::IsPlainConfigLine(*unscrambled)) continue;
      plain = std::string(platform::TrimBlanks(*unscrambled));
    }
    size_t equals = plain.find('=');
    if (equals == std::string::npos || equals == 0) continue;
    values.emplace(platform::AsciiLower(plain.substr(0, equals)), plain.substr(equals + 1));
  }
  return values;
}

// Files the simulation scrambled with their true modulus, whatever the program learns from
// them: after OK, the simulation reads every value as before, except those the dialog
// changed, which it reads as the program does. (Where the modulus is not known and the
// program reads a line under another, the simulation may go on reading its own value.)
TEST_F(SettingsFilesTest, AfterOkTheSimulationReadsEveryValueAsBeforeExceptTheChangedOnes) {
  const std::string accented = "HTMLFootTemplate=C:\\ZAB7\\Pi\x82_kopf.htm";
  const std::vector<std::string> settings = {"MaskSeed=12", "TimeLimitTag=900", "InjurySeed=80",
                                             "ScaleDamage=1", "NoInjuries=1"};
  auto scrambled = [&](int modulus) {
    std::vector<std::string> lines;
    for (const std::string& line : settings) lines.push_back(S(line, modulus));
    return lines;
  };
  struct Case {
    const char* name;
    int modulus;
    std::vector<std::string> main, circuit;
  } cases[] = {
      {"many lines, M=2", 2, {S("MaxMatchesPerCard=9", 2)}, scrambled(2)},
      {"many lines, M=13", 13, {S("MaxMatchesPerCard=9", 13), S(accented, 13)}, scrambled(13)},
      {"one accented line, M=14", 14, {S(accented, 14), "StrictPushes=1"}, settings},
      {"two lines, M=20", 20, {S("UnlockBetaCode=1", 20)}, {S("TimeLimitTag=Time Limit", 20), "HitFactor=4"}},
      {"a hand-written line", 7, {"MaxMatchesPerCard=9"}, {"_TimeLimitTag=5", "MaskSeed=3"}},
      {"no scrambled line", 7, {"StrictPushes=1"}, settings},
  };
  const char* const mainKeys[] = {"MaxMatchesPerCard", "UnlockBetaCode", "HTMLHeadTemplate", "HTMLFootTemplate"};
  std::vector<std::string> circuitKeys = {"MaskSeed", "InjurySeed", "HitFactor"};
  for (std::string_view line : kAppendedCircuitKeys) circuitKeys.emplace_back(line.substr(0, line.find('=')));
  // Each key the simulation read before reads the same or, where the dialog wrote it, as the
  // program reads it now; every other key reads as before.
  auto expectKept = [](const std::string& name, std::map<std::string, std::string> before,
                       std::map<std::string, std::string> after, std::string_view file,
                       const std::vector<std::string>& written) {
    for (const std::string& key : written) {
      const std::string lower = platform::AsciiLower(key);
      const std::string program = config::ReadConfigKey(file, key);
      ASSERT_TRUE(after.count(lower)) << name << ": " << key;
      if (!(before.count(lower) && after[lower] == before[lower])) {
        EXPECT_EQ(after[lower], program) << name << ": " << key;
      }
      before.erase(lower);
      after.erase(lower);
    }
    EXPECT_EQ(after, before) << name;
  };
  for (const Case& c : cases) {
    config::ResetConfigState();
    config::ConfigStore().scrambleOnWrite = true;
    SetMainConfig(LinesOf(c.main));
    SetCircuitConfig(LinesOf(c.circuit));
    const auto mainBefore = SimulationReading(MainConfig(), c.modulus);
    const auto circuitBefore = SimulationReading(CircuitConfig(), c.modulus);
    Keys("n{Home}{Ctrl+Delete}99{Enter}o");
    AdvancedOptions1();
    const auto circuitAfter = SimulationReading(CircuitConfig(), c.modulus);
    auto seed = circuitAfter.find("randominterferenceseed");
    ASSERT_NE(seed, circuitAfter.end()) << c.name;
    EXPECT_EQ(seed->second, "99") << c.name;
    expectKept(c.name, mainBefore, SimulationReading(MainConfig(), c.modulus), "..\\zab.cnf",
               {std::begin(mainKeys), std::end(mainKeys)});
    expectKept(c.name, circuitBefore, circuitAfter, "zab.cnf", circuitKeys);
  }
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
    std::filesystem::permissions(mainPath, std::filesystem::perms(0444));
    Keys("o");
    try {
      c.editor();
      ADD_FAILURE() << c.name << ": no error";
    } catch (const platform::FileError& error) {
      EXPECT_EQ(error.Number(), 70) << c.name;
    }
    std::filesystem::permissions(mainPath, std::filesystem::perms(0644));
    EXPECT_EQ(CircuitConfig(), circuit) << c.name;
    EXPECT_EQ(MainConfig(), main) << c.name;
    EXPECT_FALSE(std::filesystem::exists("temptemp.cnf")) << c.name;
    EXPECT_FALSE(std::filesystem::exists(MainFolder() / "temptemp.cnf")) << c.name;
  }
}

}  // namespace
}  // namespace booktune::settings
