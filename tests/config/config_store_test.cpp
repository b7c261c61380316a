/*
 * Tests the store that reads and changes settings in the zab.cnf files of the main folder and of
 * the circuit, where a line may be plain or scrambled under some modulus. The tests first pin the
 * scrambling itself, then reading, then how the modulus is learned from lines already scrambled,
 * and last writing, alone or as one change over several files. Most of them write a file byte for
 * byte, call the store and compare the bytes or values that result. What a write produces depends
 * on two things a test has to set up first: the scrambleOnWrite switch, and enough scrambled lines
 * within the store's reach to prove the modulus.
 */
#include "config/config_store.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "config/scramble.h"
#include "platform/file_error.h"
#include "platform/text_rules.h"
#include "support/table_case.h"
#include "support/toolkit_test.h"

namespace booktune::config {
namespace {

using testing::ReadFile;
using testing::WriteFile;

// The cases below spell out shifts and readings for a modulus of 7, so they hold only while the
// store's default is 7.
constexpr int kDefault = kDefaultScrambleModulus;

// Gives the marked, scrambled form. Unlike ScrambleLine, which takes a leading "_" as a sign that
// the work is done, this also scrambles text that itself begins with "_", which the "_k=1" cases
// need.
std::string S(std::string_view plain, int modulus = kDefault) {
  return ScrambleText(plain, modulus);
}

// Ends every line with CR LF, the last one too, so an expected file built here also checks that
// the store closes its final line. An empty list gives an empty file.
std::string Lines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// Settings as the simulation writes them, enough of them scrambled to show the modulus.
const std::vector<std::string> kSettings = {
    "RandomInterferenceSeed=50", "MaskSeed=50",        "InjurySeed=75",
    "TimeLimitTag=Time Limit",   "HTMLHeadTemplate=c:\\zab\\head.htm", "NoRandomInterference=0",
};

// Keeps the order of the input, so that callers can insert a line at a place or replace one by its
// index.
std::vector<std::string> ScrambledAll(const std::vector<std::string>& plain, int modulus) {
  std::vector<std::string> lines;
  for (const std::string& line : plain) lines.push_back(S(line, modulus));
  return lines;
}

// What the simulation reads from a file scrambled with `modulus`: the first value of each
// key (in lower case); lines that read as no setting hold none.
std::map<std::string, std::string> SimulationReading(std::string_view bytes, int modulus) {
  // A second reader, written apart from the store and told the true modulus, so that a wrong guess
  // by the store shows up as a changed value instead of cancelling itself out.
  std::map<std::string, std::string> values;
  // Reading ends at the first Ctrl+Z. Without one, end is npos and the substr keeps the whole
  // text.
  size_t end = bytes.find('\x1A');
  bytes = bytes.substr(0, end);
  while (!bytes.empty()) {
    // Only CR LF ends a line here, and a last line without it is still read: eol is then npos, the
    // line takes the rest and bytes becomes empty, which ends the loop.
    size_t eol = bytes.find("\r\n");
    std::string line(bytes.substr(0, eol));
    bytes = eol == std::string_view::npos ? std::string_view() : bytes.substr(eol + 2);
    // Blanks go before the mark is looked for, so "  _..." counts as scrambled here, whereas
    // ReadConfigKey takes such a line as plain.
    std::string_view trimmed = platform::TrimBlanks(line);
    std::string plain(trimmed);
    if (!trimmed.empty() && trimmed[0] == '_') {
      auto unscrambled = UnscrambleText(trimmed.substr(1), modulus);
      // A marked line that does not unscramble to a plain setting is dropped, not read by its raw
      // text: "_TimeLimitTag=5" written by hand must not turn up as a key "_timelimittag".
      if (!unscrambled || !IsPlainConfigLine(*unscrambled)) continue;
      plain = std::string(platform::TrimBlanks(*unscrambled));
    }
    // The first "=" divides the line, so "k=a=b" gives "a=b". A line with no "=" or with nothing
    // before it holds no setting.
    size_t equals = plain.find('=');
    if (equals == std::string::npos || equals == 0) continue;
    // emplace does nothing when the key is already there, which is what makes the first of several
    // lines win.
    values.emplace(platform::AsciiLower(plain.substr(0, equals)), plain.substr(equals + 1));
  }
  return values;
}

// Tests here use two files: "zab.cnf" in the current folder is the circuit's, and "..\zab.cnf" is
// the one in MainFolder(). KnownModulus fills the latter with six scrambled settings, enough
// evidence for the store to be sure of the modulus when it writes either file.
class ConfigStoreTest : public testing::ToolkitTest {
 protected:
  // The main folder's file holds the simulation's scrambled settings: the modulus is known.
  void KnownModulus(int modulus = kDefault) {
    WriteFile(MainFolder() / "zab.cnf", Lines(ScrambledAll(kSettings, modulus)));
  }
};

// ---- scrambling ------------------------------------------------------------------------

TEST(ScrambleTest, ScrambleLineTable) {
  // Each expected text follows from the shift of character i of n, counted from 1 without the
  // mark. One character that cannot be shifted keeps the whole line plain; no line is scrambled in
  // part.
  struct Case {
    std::string text, expected;
  } cases[] = {
      {"", "_"},
      {"ab", "_db"},              // shifts (1+0+2) mod 7 = 3 and (4+1+2) mod 7 = 0
      {"=", "_?"},                // shift (1+0+1) mod 7 = 2
      {"_abc", "_abc"},           // already scrambled
      {"\x08", "\x08"},           // would become LF
      {"\x0B", "\x0B"},           // would become CR
      {"\x18", "\x18"},           // would become Ctrl+Z
      {"k=\xFF\xFF", "k=\xFF\xFF"},  // 255 + (9+2+4) mod 7 leaves the code table
  };
  for (const Case& c : cases) EXPECT_EQ(ScrambleLine(c.text), c.expected) << "text: " << c.text;
}

// The mark counts only as the very first character: with a blank before it the line comes back
// untouched. A mark alone stands for an empty line.
TEST(ScrambleTest, UnscrambleLineLeavesPlainTextAlone) {
  EXPECT_EQ(UnscrambleLine("abc=1"), "abc=1");
  EXPECT_EQ(UnscrambleLine(" _db"), " _db");
  EXPECT_EQ(UnscrambleLine("_"), "");
  EXPECT_EQ(UnscrambleLine("_db"), "ab");
}

TEST(ScrambleTest, RoundTripUnderSeveralModuli) {
  // The shift of character i of n is (i * i + i - 1 + n) mod M. A line stays plain under
  // the moduli that would push a code past 255 or onto CR, LF or Ctrl+Z.
  const std::vector<testing::TestCase<std::string, std::vector<int>>> cases = {
      {"", {}},
      {"a=1", {}},
      {"MatchLength=30", {255}},                        // "0" + 254
      {"TimeLimitTag=Time Limit", {200, 255}},
      {"HTMLHeadTemplate=c:\\zab\\head.htm", {200, 255}},
      {"Name=\x80\x81\xE1 z", {200, 255}},
      {"x==y= ", {}},
      {"\x0b", {kDefault, 13, 200, 255}},               // 11 + 2 would be CR
      {"\x18", {kDefault, 13, 200, 255}},               // 24 + 2 would be Ctrl+Z
  };
  testing::ForEachCase(cases, [&](const std::string& text, const std::vector<int>& keptPlainUnder) {
    // The one-character "\x0b" shows why the modulus matters: its shift is (1 + 1 - 1 + 1) = 2,
    // which is 0 under 1 and 2, so it is scrambled there, but stays 2 under the others and would
    // give 13.
    for (int m : {1, 2, kDefault, 13, 200, 255}) {
      const std::string scrambled = ScrambleLine(text, m);
      const bool keptPlain =
          std::find(keptPlainUnder.begin(), keptPlainUnder.end(), m) != keptPlainUnder.end();
      if (keptPlain) {
        EXPECT_EQ(scrambled, text) << text << " M=" << m;
        continue;
      }
      // The mark adds exactly one character and shifting adds none. This has to hold before
      // scrambled[0] is looked at, hence the ASSERT, which leaves only this case's lambda.
      ASSERT_EQ(scrambled.size(), text.size() + 1) << text << " M=" << m;
      EXPECT_EQ(scrambled[0], '_') << text << " M=" << m;
      EXPECT_EQ(UnscrambleLine(scrambled, m), text) << text << " M=" << m;
    }
  });
}

// Any number mod 1 is 0, so the mark is the only difference.
TEST(ScrambleTest, ModulusOneShiftsNothing) {
  EXPECT_EQ(ScrambleLine("Key=Value", 1), "_Key=Value");
}

// ---- reading -----------------------------------------------------------------------------

TEST_F(ConfigStoreTest, ReadTable) {
  // Blanks around the whole line are dropped, but those beside the "=" belong to the key or the
  // value: "TimeLimitTag =5" has the key "TimeLimitTag " and does not match. An empty value and an
  // absent key both read as "", and a first line with an empty value still hides a later one.
  struct Case {
    const char* name;
    std::string file, key, expected;
  } cases[] = {
      {"lower-case key line", "timelimittag=Time Limit\r\n", "TimeLimitTag", "Time Limit"},
      {"blank before =", "TimeLimitTag =5\r\n", "TimeLimitTag", ""},
      {"blanks around", "   TimeLimitTag=5   \r\n", "TimeLimitTag", "5"},
      {"blanks after = kept", "a=  5\r\n", "a", "  5"},
      {"first line wins", "a=1\r\nA=2\r\n", "a", "1"},
      {"value holds =", "k=a=b\r\n", "k", "a=b"},
      {"empty value", "k=\r\nk=2\r\n", "k", ""},
      {"absent", "x=1\r\n", "k", ""},
      {"prefix is not the key", "MatchLengthMax=9\r\n", "MatchLength", ""},
      {"LF line ends", "x=1\nk=2\n", "k", "2"},
      {"scrambled line", S("MatchLength=30") + "\r\n", "MatchLength", "30"},
      {"scrambled then plain", S("k=1") + "\r\nk=2\r\n", "k", "1"},
      {"only A-Z fold", "\x84=1\r\n", "\x8E", ""},
      {"blank before _ read as plain", "  _k=1\r\n", "_k", "1"},
  };
  for (const Case& c : cases) {
    // The same file name is written anew for each case, so the store must read what is on disk
    // now; contents kept from the case before would fail the next.
    WriteFile("zab.cnf", c.file);
    EXPECT_EQ(ReadConfigKey("zab.cnf", c.key), c.expected) << c.name;
  }
}

TEST_F(ConfigStoreTest, ReadingAMissingFileCreatesItEmpty) {
  EXPECT_EQ(ReadConfigKey("..\\zab.cnf", "MaxMatchesPerCard"), "");
  ASSERT_TRUE(std::filesystem::exists(MainFolder() / "zab.cnf"));
  EXPECT_EQ(std::filesystem::file_size(MainFolder() / "zab.cnf"), 0u);
}

TEST_F(ConfigStoreTest, SettingsForTheBrowser) {
  // Only two of these lines are settings. "_a=1" in scrambled form is "_e>1" (shifts 4, 1 and 0),
  // so once blanks hide its mark there is no "=" left to split at.
  WriteFile("zab.cnf", S("b=2") + "\r\nnote\r\n  " + S("a=1") + "\r\n" + S("") + "\r\n_____\r\n" +
                           " c =x=y\r\n");
  std::vector<ConfigSetting> settings = ReadConfigSettings("zab.cnf");
  // The line with blanks before its mark is plain, without an "=": not listed.
  ASSERT_EQ(settings.size(), 2u);
  EXPECT_EQ(settings[0].key, "b");
  EXPECT_EQ(settings[0].value, "2");
  // The listing keeps blanks at the start of a line, which ReadConfigKey would drop, and splits at
  // the first "=" only.
  EXPECT_EQ(settings[1].key, " c ");
  EXPECT_EQ(settings[1].value, "x=y");
}

// ---- the modulus learned from the scrambled lines ----------------------------------------

TEST(ModulusEvidenceTest, KnownOnlyFromEnoughEvidence) {
  const std::string accented = "HTMLFootTemplate=C:\\ZAB7\\Pi\x82_kopf.htm";
  std::vector<std::string> handWrittenAmong13 = ScrambledAll(kSettings, 13);
  // This line carries the mark but its text was never shifted. Set among six lines scrambled under
  // 13, it must not keep the store from being sure of 13.
  handWrittenAmong13.insert(handWrittenAmong13.begin() + 2, "_TimeLimitTag=5");
  std::vector<std::string> junkAmong20 = ScrambledAll(kSettings, 20);
  // Marked lines that hold no setting must not count against the modulus the other lines agree on.
  junkAmong20.insert(junkAmong20.end(), {"_____", "_x", "_"});
  // The two results differ in strength: known is set only when the lines prove a modulus, and
  // writing relies on it; reading is the best guess and falls back to 7. One short line under 13
  // is enough to read by, yet not to scramble new lines by.
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::optional<int> known;
    int reading;
  } cases[] = {
      {"many lines, M=2", ScrambledAll(kSettings, 2), 2, 2},
      {"many lines, M=7", ScrambledAll(kSettings, 7), 7, 7},
      {"many lines, M=13", ScrambledAll(kSettings, 13), 13, 13},
      {"many lines, M=31", ScrambledAll(kSettings, 31), 31, 31},
      {"two long lines, M=13", {S("RandomInterferenceSeed=50", 13), S("HTMLHeadTemplate=c:\\zab\\head.htm", 13)}, 13, 13},
      {"one short line", {S("MaskSeed=50", 13)}, std::nullopt, 13},
      // Read under 14 as well as under 7: the default among equals.
      {"one accented line, M=7", {S(accented)}, std::nullopt, 7},
      {"a hand-written line alone", {"_TimeLimitTag=5"}, std::nullopt, 7},
      {"a hand-written line among settings", handWrittenAmong13, 13, 13},
      {"lines that read as no setting", junkAmong20, 20, 20},
      {"no scrambled line", {}, std::nullopt, 7},
  };
  for (const Case& c : cases) {
    ModulusEvidence evidence;
    // Evidence is added without the mark, so each line in the table needs at least one character;
    // substr(1) throws on an empty string.
    for (const std::string& line : c.lines) evidence.Add(std::string_view(line).substr(1));
    ScrambleKnowledge knowledge = evidence.Knowledge();
    EXPECT_EQ(knowledge.known, c.known) << c.name;
    EXPECT_EQ(knowledge.reading, c.reading) << c.name;
  }
}

TEST_F(ConfigStoreTest, TheModulusIsLearnedFromEveryCircuitTheListNames) {
  ConfigStore().scrambleOnWrite = true;
  // The second line of each entry names a circuit's folder. Only the file in "other" shows the
  // modulus 13, while the circuit being written has nothing but plain lines.
  WriteFile(MainFolder() / "card.lgs", "This One\r\ncircuit\r\n0\r\nOther\r\nother\r\n0\r\n");
  WriteFile(MainFolder() / "other" / "zab.cnf", Lines(ScrambledAll(kSettings, 13)));
  WriteFile("zab.cnf", "a=1\r\n");
  WriteConfigKey("zab.cnf", "b", "2");
  EXPECT_EQ(ReadFile("zab.cnf"), Lines({S("a=1", 13), "b=2"}));

  // Without the list, nothing shows the modulus: plain lines stay plain.
  std::filesystem::remove(MainFolder() / "card.lgs");
  // The file must be put back to plain text first: its line scrambled under 13 would otherwise
  // still be there as evidence. The store is not reset in between, so this also shows that a
  // modulus learned earlier is not kept once its source is gone.
  WriteFile("zab.cnf", "a=1\r\n");
  WriteConfigKey("zab.cnf", "b", "2");
  EXPECT_EQ(ReadFile("zab.cnf"), "a=1\r\nb=2\r\n");
}

// Files as the simulation leaves them, scrambled with their true modulus, then a change of
// several keys in both files as a dialog makes it: whatever the store learned, the
// simulation reads every value as before, apart from the changed ones.
TEST_F(ConfigStoreTest, TheSimulationReadsEveryValueAsBeforeAfterAChange) {
  const std::string accented = "HTMLFootTemplate=C:\\ZAB7\\Pi\x82_kopf.htm";
  struct Case {
    const char* name;
    int modulus;
    std::vector<std::string> main, circuit;
  } cases[] = {
      {"many lines, M=13", 13, ScrambledAll(kSettings, 13), {S("TimeLimitTag=5", 13), "NoInjuries=1"}},
      {"many lines, M=2", 2, {"MaxMatchesPerCard=9"}, ScrambledAll(kSettings, 2)},
      {"one accented line, M=14", 14, {S(accented, 14), "StrictPushes=1"}, {"MaskSeed=3", "InjurySeed=4"}},
      {"one accented line, M=7", 7, {S(accented, 7), "StrictPushes=1"}, {"MaskSeed=3"}},
      {"two lines, M=20", 20, {S("UnlockBetaCode=1", 20)}, {S("TimeLimitTag=Time Limit", 20), "HitFactor=4"}},
      {"a hand-written line", 7, {"MaxMatchesPerCard=9"}, {"_TimeLimitTag=5", "MaskSeed=3", "HitFactor=4"}},
      {"lines that read as no setting", 13, ScrambledAll(kSettings, 13),
       {"_____", "_comment line", "_x", "  _old setting", S("HitFactor=4", 13)}},
      {"no scrambled line", 7, {"StrictPushes=1", "MaxMatchesPerCard=9"}, {"MaskSeed=3", "", "; note"}},
  };
  // Both lists mix keys that some cases already hold with keys they lack, so lines are changed in
  // place as well as appended.
  const std::pair<std::string, std::string> mainChanges[] = {{"MaxMatchesPerCard", "12"}, {"DrawsEndStreak", "1"}};
  const std::pair<std::string, std::string> circuitChanges[] = {
      {"MaskSeed", "8"}, {"TimeLimitTag", "1900"}, {"NoWalkouts", "1"}, {"InjurySeed", "75"}};
  for (const Case& c : cases) {
    // The reset comes before the switch is set, so that each case starts without anything the
    // store took from the one before.
    ResetConfigState();
    ConfigStore().scrambleOnWrite = true;
    WriteFile(MainFolder() / "zab.cnf", Lines(c.main));
    WriteFile("zab.cnf", Lines(c.circuit));
    // The expected values are taken from the original bytes under the true modulus, before the
    // store touches them. The changes are then laid over them, with keys in lower case to match
    // the map.
    auto mainExpected = SimulationReading(Lines(c.main), c.modulus);
    auto circuitExpected = SimulationReading(Lines(c.circuit), c.modulus);

    ConfigChange change;
    for (const auto& [key, value] : circuitChanges) {
      change.Set("zab.cnf", key, value);
      circuitExpected[platform::AsciiLower(key)] = value;
    }
    for (const auto& [key, value] : mainChanges) {
      change.Set("..\\zab.cnf", key, value);
      mainExpected[platform::AsciiLower(key)] = value;
    }
    // Commit can refuse a line it has no way to store; none of these cases may end that way, even
    // where the modulus stays unproven.
    ASSERT_NO_THROW(change.Commit()) << c.name;
    // Comparing whole maps also catches a setting that was lost, or one that appeared out of a
    // line that held none.
    EXPECT_EQ(SimulationReading(ReadFile(MainFolder() / "zab.cnf"), c.modulus), mainExpected) << c.name;
    EXPECT_EQ(SimulationReading(ReadFile("zab.cnf"), c.modulus), circuitExpected) << c.name;
    for (const auto& [key, value] : circuitChanges) EXPECT_EQ(ReadConfigKey("zab.cnf", key), value) << c.name;
  }
}

// ---- writing -----------------------------------------------------------------------------

TEST_F(ConfigStoreTest, WriteTable) {
  // With the modulus known and the switch on, a rewrite scrambles the plain settings already in
  // the file, but appends a new key plain. Not known, it scrambles nothing anew and copies
  // scrambled lines as they are. A changed key is set on every line that has it, though readers
  // take only the first.
  struct Case {
    const char* name;
    bool known;  // the main folder's file shows the modulus (7)
    std::string before, key, value, after;
  } cases[] = {
      {"value trimmed", false, "k=1\r\n", "k", "  7  ", "k=7\r\n"},
      {"file's spelling kept", false, "timelimittag=1\r\n", "TimeLimitTag", "2", "timelimittag=2\r\n"},
      {"both lines changed", false, "A=1\r\nx=2\r\na=3\r\n", "a", "9", "A=9\r\nx=2\r\na=9\r\n"},
      {"empty file", true, "", "k", "v", "k=v\r\n"},
      // The modulus known: the rule of the scrambled form.
      {"absent key appended plain, the rest scrambled", true, "x=2\r\n\r\n  y=3 \r\n", "TimeLimitTag", "5",
       Lines({S("x=2"), "_", S("y=3"), "TimeLimitTag=5"})},
      {"changed line scrambled too", true, "k=1\r\n" + S("m=2") + "\r\n", "K", "4", Lines({S("k=4"), S("m=2")})},
      {"line that is no setting stays plain", true, "[Circuit]\r\nNo Key=1\r\nk=1\r\n", "k", "2",
       Lines({"[Circuit]", "No Key=1", S("k=2")})},
      {"unsafe shift stays plain", true, "k=\xFF\xFF\r\nm=1\r\n", "m", "2", Lines({"k=\xFF\xFF", S("m=2")})},
      {"blank before _ is scrambled for the writer", true, "  " + S("k=1") + "  \r\n", "k", "2", Lines({S("k=2")})},
      {"copied scrambled line kept as it stood", true, "  " + S(" k=1 ") + "  \r\n", "x", "2",
       Lines({S(" k=1 "), "x=2"})},
      {"a key set to its value keeps its line", true, S(" k=1 ") + "\r\n", "k", "1", Lines({S(" k=1 ")})},
      // The modulus not known: nothing is scrambled anew.
      {"plain lines stay plain", false, "  x=1  \r\n" + S("y=2") + "\r\n", "k", "3", Lines({"x=1", S("y=2"), "k=3"})},
      {"changed scrambled line written plain", false, S("y=2") + "\r\n", "y", "5", "y=5\r\n"},
      {"plain form beginning with _ kept scrambled", false, S("_k=1") + "\r\nx=2\r\n", "x", "3",
       Lines({S("_k=1"), "x=3"})},
      {"lines that read as no setting carried along", false, "_____\r\n_comment line\r\n_x\r\n  _old setting \r\nx=1\r\n",
       "x", "2", Lines({"_____", "_comment line", "_x", "_old setting", "x=2"})},
  };
  for (const Case& c : cases) {
    ResetConfigState();
    ConfigStore().scrambleOnWrite = true;
    // The main folder's file is written in both cases: left over from an earlier case, its
    // scrambled settings would give the modulus away to one that needs it not known.
    if (c.known) KnownModulus();
    else WriteFile(MainFolder() / "zab.cnf", "");
    WriteFile("zab.cnf", c.before);
    WriteConfigKey("zab.cnf", c.key, c.value);
    EXPECT_EQ(ReadFile("zab.cnf"), c.after) << c.name;
  }
}

// The modulus is known but the switch is left as the fixture starts it, off. Even the line that
// was scrambled is written plain once its value changes.
TEST_F(ConfigStoreTest, ScrambleOnWriteOffScramblesNothing) {
  KnownModulus();
  WriteFile("zab.cnf", "  x=1  \r\n" + S("y=2") + "\r\n");
  WriteConfigKey("zab.cnf", "y", "3");
  EXPECT_EQ(ReadFile("zab.cnf"), "x=1\r\ny=3\r\n");
}

TEST_F(ConfigStoreTest, ALineThatReadsAsNoSettingNeverMatches) {
  WriteFile("zab.cnf", "_____\r\n_comment line\r\n_x\r\n  _old setting\r\n");
  // The keys try both the raw text and the text after the mark. None may match, since these lines
  // are neither settings in scrambled form nor read as plain ones.
  for (const char* key : {"_", "comment line", "x", "_old setting", "old setting"})
    EXPECT_EQ(ReadConfigKey("zab.cnf", key), "") << key;
  EXPECT_TRUE(ReadConfigSettings("zab.cnf").empty());
}

TEST_F(ConfigStoreTest, AValueWrittenIsReadBackAndOtherKeysKeepTheirValues) {
  ConfigStore().scrambleOnWrite = true;
  KnownModulus();
  WriteFile("zab.cnf", "MaskSeed=50\r\n   InjurySeed=75  \r\n\r\nHitFactor=3\r\nmaskseed=1\r\n");
  WriteConfigKey("zab.cnf", "MaskSeed", " 60 ");
  EXPECT_EQ(ReadConfigKey("zab.cnf", "MaskSeed"), "60");
  EXPECT_EQ(ReadConfigKey("zab.cnf", "InjurySeed"), "75");
  EXPECT_EQ(ReadConfigKey("zab.cnf", "HitFactor"), "3");
  // Both MaskSeed lines get the new value, each in its own spelling, and the empty line becomes a
  // mark alone.
  EXPECT_EQ(ReadFile("zab.cnf"),
            Lines({S("MaskSeed=60"), S("InjurySeed=75"), "_", S("HitFactor=3"), S("maskseed=60")}));
}

TEST_F(ConfigStoreTest, ReaderAndWriterDifferOnBlanksBeforeTheMark) {
  ConfigStore().scrambleOnWrite = true;
  WriteFile("zab.cnf", "  " + S("k=1") + "\r\n");
  // The scrambled form is "_o>1", which read as plain text has no "=".
  EXPECT_EQ(ReadConfigKey("zab.cnf", "k"), "");  // taken as a plain line
  WriteConfigKey("zab.cnf", "x", "5");
  EXPECT_EQ(ReadFile("zab.cnf"), Lines({S("k=1"), "x=5"}));
  // The rewrite dropped the blanks, so the mark now comes first and the reader sees the setting: a
  // write of another key has made this one readable.
  EXPECT_EQ(ReadConfigKey("zab.cnf", "k"), "1");
}

TEST_F(ConfigStoreTest, WhatStandsAfterACtrlZIsCarriedAlong) {
  // The tail has no line end after its last setting, which shows that it is carried over byte for
  // byte and not tidied like the lines before it.
  const std::string rest = std::string("\x1A") + "LateKey=5\r\nOtherKey=7";
  struct Case {
    const char* name;
    // In the append case the text before the Ctrl+Z lacks a line end, so the store has to close
    // "a=1" before adding "b=9", and put both ahead of the tail.
    std::string file, key, before, after;
  } cases[] = {
      {"circuit, a key changed", "zab.cnf", "a", "a=1\r\n", "a=9\r\n"},
      {"circuit, a key appended", "zab.cnf", "b", "a=1", "a=1\r\nb=9\r\n"},
      {"main folder, a key changed", "..\\zab.cnf", "a", "x=2\r\na=1\r\n", "x=2\r\na=9\r\n"},
  };
  for (const Case& c : cases) {
    // Both files are emptied first, so that a case finds nothing of the previous one in the file
    // it does not write itself.
    WriteFile(MainFolder() / "zab.cnf", "");
    WriteFile("zab.cnf", "");
    const auto path = c.file == "zab.cnf" ? std::filesystem::path("zab.cnf") : MainFolder() / "zab.cnf";
    WriteFile(path, c.before + rest);
    WriteConfigKey(c.file, c.key, "9");
    EXPECT_EQ(ReadFile(path), c.after + rest) << c.name;
    EXPECT_EQ(ReadConfigKey(c.file, "LateKey"), "") << c.name;  // readers still stop there
  }
}

TEST_F(ConfigStoreTest, AChangeRewritesEachFileOnceWithAllItsKeys) {
  ConfigStore().scrambleOnWrite = true;
  KnownModulus();
  WriteFile("zab.cnf", "b=1\r\n");
  const std::string mainBefore = ReadFile(MainFolder() / "zab.cnf");
  ConfigChange change;
  change.Set("zab.cnf", "Zeta", "1");
  change.Set("zab.cnf", "b", "2");
  change.Set("zab.cnf", "Alpha", "3");
  change.Set("..\\zab.cnf", "MaskSeed", "9");
  change.Set("zab.cnf", "ZETA", "4");  // set again: its place and spelling kept
  // Rewriting once per key would show: "Zeta", appended plain by the first rewrite, would be
  // scrambled by the next.
  change.Commit();
  // One rewrite: every appended key is plain, in the order first set.
  EXPECT_EQ(ReadFile("zab.cnf"), Lines({S("b=2"), "Zeta=4", "Alpha=3"}));
  std::vector<std::string> main = ScrambledAll(kSettings, kDefault);
  // Index 1 is the MaskSeed line of kSettings; the other lines must come out exactly as they were.
  main[1] = S("MaskSeed=9");
  EXPECT_EQ(ReadFile(MainFolder() / "zab.cnf"), Lines(main));
  EXPECT_NE(ReadFile(MainFolder() / "zab.cnf"), mainBefore);
}

TEST_F(ConfigStoreTest, AChangeThatCannotBeWrittenWholeLeavesEveryFileAsItWas) {
  WriteFile("zab.cnf", "a=1\r\n");
  WriteFile(MainFolder() / "zab.cnf", "m=1\r\n");
  // The circuit's file can be written and its key is set first, so a commit that replaced files
  // one at a time could leave "a=2" there before failing on this one.
  std::filesystem::permissions(MainFolder() / "zab.cnf", std::filesystem::perms(0444));
  ConfigChange change;
  change.Set("zab.cnf", "a", "2");
  change.Set("..\\zab.cnf", "m", "2");
  change.Set("zab.cnf", "b", "3");
  try {
    change.Commit();
    FAIL() << "no error";
  } catch (const platform::FileError& error) {
    EXPECT_EQ(error.Number(), 70);
    // The error names the file as it was passed to Set, not by its resolved path.
    EXPECT_EQ(error.FileName(), "..\\zab.cnf");
  }
  std::filesystem::permissions(MainFolder() / "zab.cnf", std::filesystem::perms(0644));
  EXPECT_EQ(ReadFile("zab.cnf"), "a=1\r\n");
  EXPECT_EQ(ReadFile(MainFolder() / "zab.cnf"), "m=1\r\n");
  EXPECT_FALSE(std::filesystem::exists("temptemp.cnf"));
  EXPECT_FALSE(std::filesystem::exists(MainFolder() / "temptemp.cnf"));
}

TEST_F(ConfigStoreTest, ALineTooLongToHoldIsMatchedByItsStartAndOtherwiseCopiedAsItStands) {
  ConfigStore().scrambleOnWrite = true;
  KnownModulus();
  // Twice the longest line the store holds, so both long lines exceed the limit whatever its value
  // is.
  const std::string value(2 * kLongestHeldConfigLine, 'v');
  const std::string big = "  Big=" + value + "  ";
  const std::string bigScrambled = S("Huge=" + value);
  WriteFile("zab.cnf", Lines({big, bigScrambled, "k=1"}));
  const std::string read = ReadConfigKey("zab.cnf", "Big");
  // The value comes back cut off, as the start of the real one. The exact length is left open;
  // only more than 1000 characters are asked for.
  EXPECT_EQ(read, value.substr(0, read.size()));
  EXPECT_GT(read.size(), 1000u);
  EXPECT_EQ(ReadConfigKey("zab.cnf", "Huge"), "");  // a scrambled one is never read

  WriteConfigKey("zab.cnf", "k", "2");
  // The long lines keep even their outer blanks and are not scrambled, unlike the short line
  // beside them.
  EXPECT_EQ(ReadFile("zab.cnf"), Lines({big, bigScrambled, S("k=2")}));
  // If this counted as a change, the cut-off value would replace the full one and the rest would
  // be lost. Any other value, as in the next write, replaces the whole long line with an ordinary
  // one.
  WriteConfigKey("zab.cnf", "Big", read);  // the value as read: the line stands for it
  EXPECT_EQ(ReadFile("zab.cnf"), Lines({big, bigScrambled, S("k=2")}));
  WriteConfigKey("zab.cnf", "Big", "1");
  EXPECT_EQ(ReadFile("zab.cnf"), Lines({S("Big=1"), bigScrambled, S("k=2")}));
}

// A missing file counts as an empty one, so the key is simply appended; a missing folder, by
// contrast, is an error.
TEST_F(ConfigStoreTest, WritingAMissingFileCreatesIt) {
  WriteConfigKey("zab.cnf", "StrictPushes", "1");
  EXPECT_EQ(ReadFile("zab.cnf"), "StrictPushes=1\r\n");
}

TEST_F(ConfigStoreTest, TemporaryLiesBesideTheFileAndIsGone) {
  WriteFile("temptemp.cnf", "stale\r\n");
  WriteFile(MainFolder() / "zab.cnf", "a=1\r\n");
  WriteConfigKey("..\\zab.cnf", "b", "2");
  EXPECT_EQ(ReadFile(MainFolder() / "zab.cnf"), "a=1\r\nb=2\r\n");
  EXPECT_FALSE(std::filesystem::exists(MainFolder() / "temptemp.cnf"));
  EXPECT_EQ(ReadFile("temptemp.cnf"), "stale\r\n");  // another folder's temporary is not ours

  // This time the stale file has the very name the store needs in this folder. The write must get
  // past it and leave no temporary behind.
  WriteFile("zab.cnf", "");
  WriteConfigKey("zab.cnf", "c", "3");
  EXPECT_FALSE(std::filesystem::exists("temptemp.cnf"));
}

TEST_F(ConfigStoreTest, FileInAMissingFolderIsAFileError) {
  try {
    WriteConfigKey("nofolder\\zab.cnf", "k", "1");
    FAIL() << "no error";
  } catch (const platform::FileError& error) {
    EXPECT_EQ(error.Number(), platform::kPathNotFound);
  }
  // Reading fails too, because a missing file would be created and there is no folder to create it
  // in.
  EXPECT_THROW(ReadConfigKey("nofolder\\zab.cnf", "k"), platform::FileError);
}

// Stored plain, "_k=2" would be taken for a scrambled line because of its first character. Its
// only form is the scrambled one, which needs a modulus that is certain, so the write is refused
// and the file left alone.
TEST_F(ConfigStoreTest, ALineThatCanOnlyBeStoredScrambledIsRefusedWhileTheModulusIsNotKnown) {
  const std::string bytes = S("_k=1") + "\r\n";
  WriteFile("zab.cnf", bytes);
  EXPECT_EQ(ReadConfigKey("zab.cnf", "_k"), "1");
  EXPECT_THROW(WriteConfigKey("zab.cnf", "_k", "2"), UnstorableConfigLine);
  EXPECT_EQ(ReadFile("zab.cnf"), bytes);
  EXPECT_FALSE(std::filesystem::exists("temptemp.cnf"));
  KnownModulus();
  // The switch was not turned on in this test: a line with no plain form is scrambled regardless
  // of it.
  WriteConfigKey("zab.cnf", "_k", "2");
  EXPECT_EQ(ReadFile("zab.cnf"), Lines({S("_k=2")}));
}

TEST_F(ConfigStoreTest, LineEndsInAKeyOrValueAreRefused) {
  const std::string bytes = "k=1\r\n";
  // Written as given, the first value would become two lines and add a setting of its own, and the
  // Ctrl+Z would hide all that follows from readers. A CR at the end is refused as well, not
  // trimmed away like a blank.
  const std::pair<std::string, std::string> cases[] = {
      {"k", "2\nInjected=1"}, {"k", "2\r"}, {"k", "2\x1A"}, {"a\nb", "1"}};
  for (const auto& [key, value] : cases) {
    WriteFile("zab.cnf", bytes);
    EXPECT_THROW(WriteConfigKey("zab.cnf", key, value), UnstorableConfigLine) << value;
    EXPECT_EQ(ReadFile("zab.cnf"), bytes);
  }
}

}  // namespace
}  // namespace booktune::config
