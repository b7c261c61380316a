#include "config/config_store.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "config/scramble.h"
#include "platform/file_error.h"
#include "support/toolkit_test.h"

namespace booktune::config {
namespace {

using testing::ReadFile;
using testing::WriteFile;

constexpr int kDefault = kDefaultScrambleModulus;

std::string S(std::string_view plain, int modulus = kDefault) {
  return ScrambleText(plain, modulus);
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// The moduli under which every body reads as a configuration line.
std::vector<int> Candidates(const std::vector<std::string>& scrambledLines) {
  std::vector<int> found;
  for (int m = 1; m <= kLargestScrambleModulus; ++m) {
    bool all = true;
    for (const std::string& line : scrambledLines) {
      auto plain = UnscrambleText(std::string_view(line).substr(1), m);
      all = all && plain && IsPlainConfigLine(*plain);
    }
    if (all) found.push_back(m);
  }
  return found;
}

class ConfigStoreTest : public testing::ToolkitTest {};

// ---- scrambling ------------------------------------------------------------------------

TEST(ScrambleTest, ScrambleLineTable) {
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

TEST(ScrambleTest, UnscrambleLineLeavesPlainTextAlone) {
  EXPECT_EQ(UnscrambleLine("abc=1"), "abc=1");
  EXPECT_EQ(UnscrambleLine(" _db"), " _db");
  EXPECT_EQ(UnscrambleLine("_"), "");
  EXPECT_EQ(UnscrambleLine("_db"), "ab");
}

TEST(ScrambleTest, RoundTripUnderSeveralModuli) {
  // The shift of character i of n is (i * i + i - 1 + n) mod M. A line stays plain under
  // the moduli that would push a code past 255 or onto CR, LF or Ctrl+Z.
  struct Case {
    std::string text;
    std::vector<int> keptPlainUnder;
  } cases[] = {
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
  for (const Case& c : cases) {
    for (int m : {1, 2, kDefault, 13, 200, 255}) {
      const std::string scrambled = ScrambleLine(c.text, m);
      const bool keptPlain =
          std::find(c.keptPlainUnder.begin(), c.keptPlainUnder.end(), m) != c.keptPlainUnder.end();
      if (keptPlain) {
        EXPECT_EQ(scrambled, c.text) << c.text << " M=" << m;
        continue;
      }
      ASSERT_EQ(scrambled.size(), c.text.size() + 1) << c.text << " M=" << m;
      EXPECT_EQ(scrambled[0], '_') << c.text << " M=" << m;
      EXPECT_EQ(UnscrambleLine(scrambled, m), c.text) << c.text << " M=" << m;
    }
  }
}

TEST(ScrambleTest, ModulusOneShiftsNothing) {
  EXPECT_EQ(ScrambleLine("Key=Value", 1), "_Key=Value");
}

// ---- reading -----------------------------------------------------------------------------

TEST_F(ConfigStoreTest, ReadTable) {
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
    WriteFile("zab.cnf", c.file);
    EXPECT_EQ(ReadConfigKey("zab.cnf", c.key), c.expected) << c.name;
  }
}

TEST_F(ConfigStoreTest, ReadingAMissingFileCreatesItEmpty) {
  EXPECT_EQ(ReadConfigKey("..\\zab.cnf", "MaxMatchesPerCard"), "");
  ASSERT_TRUE(std::filesystem::exists(MainFolder() / "zab.cnf"));
  EXPECT_EQ(std::filesystem::file_size(MainFolder() / "zab.cnf"), 0u);
}

TEST_F(ConfigStoreTest, PlainLinesForTheBrowser) {
  WriteFile("zab.cnf", S("b=2") + "\r\nnote\r\n  " + S("a=1") + "\r\n" + S("") + "\r\n");
  std::vector<std::string> expected = {"b=2", "note", "  " + S("a=1"), ""};
  EXPECT_EQ(ReadPlainConfigLines("zab.cnf"), expected);
}

// ---- writing -----------------------------------------------------------------------------

TEST_F(ConfigStoreTest, WriteTable) {
  struct Case {
    const char* name;
    bool scramble;
    std::string before, key, value, after;
  } cases[] = {
      {"value trimmed", false, "k=1\r\n", "k", "  7  ", "k=7\r\n"},
      {"file's spelling kept", false, "timelimittag=1\r\n", "TimeLimitTag", "2",
       "timelimittag=2\r\n"},
      {"both lines changed", false, "A=1\r\nx=2\r\na=3\r\n", "a", "9", "A=9\r\nx=2\r\na=9\r\n"},
      {"lines trimmed, scrambled lines unscrambled", false,
       "  x=1  \r\n" + S("y=2") + "\r\n", "k", "3", "x=1\r\ny=2\r\nk=3\r\n"},
      {"absent key appended plain, the rest scrambled", true, "x=2\r\n\r\n  y=3 \r\n",
       "TimeLimitTag", "5", Lines({S("x=2"), "_", S("y=3"), "TimeLimitTag=5"})},
      {"changed line scrambled too", true, "k=1\r\n" + S("m=2") + "\r\n", "K", "4",
       Lines({S("k=4"), S("m=2")})},
      {"line that is no setting stays plain", true, "[Circuit]\r\nk=1\r\n", "k", "2",
       Lines({"[Circuit]", S("k=2")})},
      {"unsafe shift stays plain", true, "k=\xFF\xFF\r\nm=1\r\n", "m", "2",
       Lines({"k=\xFF\xFF", S("m=2")})},
      {"blank before _ is scrambled for the writer", true, "  " + S("k=1") + "  \r\n", "k", "2",
       Lines({S("k=2")})},
      {"plain form beginning with _ stays scrambled", false, S("_k=1") + "\r\nx=2\r\n", "x", "3",
       Lines({S("_k=1"), "x=3"})},
      {"empty file", true, "", "k", "v", "k=v\r\n"},
      {"blanks inside a scrambled line trimmed too", false, S("  k=1  ") + "\r\n", "k", "2",
       "k=2\r\n"},
  };
  for (const Case& c : cases) {
    ConfigStore().scrambleOnWrite = c.scramble;
    WriteFile("zab.cnf", c.before);
    WriteConfigKey("zab.cnf", c.key, c.value);
    EXPECT_EQ(ReadFile("zab.cnf"), c.after) << c.name;
  }
}

TEST_F(ConfigStoreTest, AValueWrittenIsReadBackAndOtherKeysKeepTheirValues) {
  ConfigStore().scrambleOnWrite = true;
  WriteFile("zab.cnf", "MaskSeed=50\r\n   InjurySeed=75  \r\n\r\nHitFactor=3\r\nmaskseed=1\r\n");
  WriteConfigKey("zab.cnf", "MaskSeed", " 60 ");
  EXPECT_EQ(ReadConfigKey("zab.cnf", "MaskSeed"), "60");
  EXPECT_EQ(ReadConfigKey("zab.cnf", "InjurySeed"), "75");
  EXPECT_EQ(ReadConfigKey("zab.cnf", "HitFactor"), "3");
  std::vector<std::string> expected = {"MaskSeed=60", "InjurySeed=75", "", "HitFactor=3",
                                       "maskseed=60"};
  EXPECT_EQ(ReadPlainConfigLines("zab.cnf"), expected);
}

TEST_F(ConfigStoreTest, ReaderAndWriterDifferOnBlanksBeforeTheMark) {
  ConfigStore().scrambleOnWrite = true;
  WriteFile("zab.cnf", "  " + S("k=1") + "\r\n");
  EXPECT_EQ(ReadConfigKey("zab.cnf", "k"), "");  // taken as a plain line
  WriteConfigKey("zab.cnf", "x", "5");
  EXPECT_EQ(ReadFile("zab.cnf"), Lines({S("k=1"), "x=5"}));
  EXPECT_EQ(ReadConfigKey("zab.cnf", "k"), "1");
}

// A short file whose one unusual line would, scrambled, make the file read under another
// modulus: that line stays plain, and the ordinary lines (the blank one here) are still
// stored scrambled.
TEST_F(ConfigStoreTest, AnUnusualLineStaysPlainAndTheOrdinaryLinesAreStillScrambled) {
  ConfigStore().scrambleOnWrite = true;
  const std::string unusual = "sqr=\xC0\x9D$p\xAB";
  {
    std::vector<std::string> all = {S(unusual), S("")};
    std::vector<std::string_view> bodies;
    for (const std::string& line : all) bodies.push_back(std::string_view(line).substr(1));
    ASSERT_NE(LearnScrambleModulus(bodies), kDefault);
  }
  WriteFile("zab.cnf", Lines({unusual, ""}));
  WriteConfigKey("zab.cnf", "sqr", "\xC0\x9D$p\xAB");
  EXPECT_EQ(ReadFile("zab.cnf"), Lines({unusual, "_"}));
  WriteConfigKey("zab.cnf", "MaskSeed", "5");
  EXPECT_EQ(ReadFile("zab.cnf"), Lines({unusual, "_", "MaskSeed=5"}));
  // With a setting more, the file scrambled whole reads under the default again.
  WriteConfigKey("zab.cnf", "MaskSeed", "6");
  EXPECT_EQ(ReadFile("zab.cnf"), Lines({S(unusual), "_", S("MaskSeed=6")}));
  EXPECT_EQ(ReadConfigKey("zab.cnf", "sqr"), "\xC0\x9D$p\xAB");
  EXPECT_EQ(ReadConfigKey("zab.cnf", "MaskSeed"), "6");
}

TEST_F(ConfigStoreTest, WritingAMissingFileCreatesIt) {
  WriteConfigKey("zab.cnf", "StrictPushes", "1");
  EXPECT_EQ(ReadFile("zab.cnf"), "StrictPushes=1\r\n");
}

TEST_F(ConfigStoreTest, TemporaryLiesBesideTheFileAndIsGone) {
  ConfigStore().scrambleOnWrite = true;
  WriteFile("temptemp.cnf", "stale\r\n");
  WriteFile(MainFolder() / "zab.cnf", "a=1\r\n");
  WriteConfigKey("..\\zab.cnf", "b", "2");
  EXPECT_EQ(ReadFile(MainFolder() / "zab.cnf"), Lines({S("a=1"), "b=2"}));
  EXPECT_FALSE(std::filesystem::exists(MainFolder() / "temptemp.cnf"));
  EXPECT_EQ(ReadFile("temptemp.cnf"), "stale\r\n");  // another folder's temporary is not ours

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
  EXPECT_THROW(ReadConfigKey("nofolder\\zab.cnf", "k"), platform::FileError);
}

// ---- the modulus learned from the file ---------------------------------------------------

const std::vector<std::string> kSettings = {
    "RandomInterferenceSeed=50", "MaskSeed=50",        "InjurySeed=75",
    "TimeLimitTag=Time Limit",   "HTMLHeadTemplate=c:\\zab\\head.htm", "NoRandomInterference=0",
};

std::vector<std::string> ScrambledAll(const std::vector<std::string>& plain, int modulus) {
  std::vector<std::string> lines;
  for (const std::string& line : plain) lines.push_back(S(line, modulus));
  return lines;
}

TEST_F(ConfigStoreTest, ModulusLearnedFromTheLines) {
  for (int modulus : {kDefault, 2, 13, 20, 31}) {
    std::vector<std::string> lines = ScrambledAll(kSettings, modulus);
    std::vector<std::string_view> bodies;
    for (const std::string& line : lines) bodies.push_back(std::string_view(line).substr(1));
    EXPECT_EQ(LearnScrambleModulus(bodies), modulus);
  }
  EXPECT_EQ(LearnScrambleModulus({}), kDefault);
}

TEST_F(ConfigStoreTest, FileScrambledWithAnotherModulusIsReadAndKeptInIt) {
  ConfigStore().scrambleOnWrite = true;
  std::vector<std::string> lines = ScrambledAll(kSettings, 13);
  WriteFile("zab.cnf", Lines(lines));
  EXPECT_EQ(ReadConfigKey("zab.cnf", "TimeLimitTag"), "Time Limit");
  EXPECT_EQ(ReadConfigKey("zab.cnf", "HTMLHeadTemplate"), "c:\\zab\\head.htm");

  WriteConfigKey("zab.cnf", "MaskSeed", "9");
  lines[1] = S("MaskSeed=9", 13);
  lines.push_back("Extra=1");
  WriteConfigKey("zab.cnf", "Extra", "1");
  EXPECT_EQ(ReadFile("zab.cnf"), Lines(lines));
}

TEST_F(ConfigStoreTest, AmbiguousShortLinesPreferTheDefault) {
  std::vector<std::string> lines = {S("NoInjuries=1"), S("Seed=5")};
  ASSERT_GT(Candidates(lines).size(), 1u);
  WriteFile("zab.cnf", Lines(lines));
  EXPECT_EQ(ReadConfigKey("zab.cnf", "Seed"), "5");
  EXPECT_EQ(ReadConfigKey("zab.cnf", "NoInjuries"), "1");
}

TEST_F(ConfigStoreTest, LinesNoModulusExplainsAreRefusedAndTheFileIsUntouched) {
  ConfigStore().scrambleOnWrite = true;
  const std::string bytes = "k=1\r\n_this is a comment\r\n" + S("m=2") + "\r\n";
  ASSERT_TRUE(Candidates({"_this is a comment", S("m=2")}).empty());
  WriteFile("zab.cnf", bytes);
  try {
    ReadConfigKey("zab.cnf", "k");
    FAIL() << "no error";
  } catch (const UnreadableConfigFile& error) {
    EXPECT_EQ(error.FileName(), "zab.cnf");
    EXPECT_EQ(error.Number(), 75);
    EXPECT_STREQ(error.what(),
                 "error 75 (Path/File access error) on zab.cnf: it holds scrambled lines that cannot be read");
  }
  EXPECT_THROW(WriteConfigKey("zab.cnf", "k", "2"), UnreadableConfigFile);
  EXPECT_EQ(ReadFile("zab.cnf"), bytes);
  EXPECT_FALSE(std::filesystem::exists("temptemp.cnf"));
}

TEST_F(ConfigStoreTest, WriterRefusesWhatOnlyItTakesAsScrambled) {
  ConfigStore().scrambleOnWrite = true;
  const std::string bytes = "k=1\r\n  _this is a comment\r\n";
  WriteFile("zab.cnf", bytes);
  EXPECT_EQ(ReadConfigKey("zab.cnf", "k"), "1");
  EXPECT_THROW(WriteConfigKey("zab.cnf", "k", "2"), UnreadableConfigFile);
  EXPECT_EQ(ReadFile("zab.cnf"), bytes);
}

TEST_F(ConfigStoreTest, LineThatMustBeScrambledButCannotIsRefused) {
  const std::string bytes = S("_k=1") + "\r\n";
  WriteFile("zab.cnf", bytes);
  EXPECT_EQ(ReadConfigKey("zab.cnf", "_k"), "1");
  EXPECT_THROW(WriteConfigKey("zab.cnf", "_k", "\xFF"), UnstorableConfigLine);
  EXPECT_EQ(ReadFile("zab.cnf"), bytes);
  EXPECT_FALSE(std::filesystem::exists("temptemp.cnf"));
}

TEST_F(ConfigStoreTest, LineEndsInAKeyOrValueAreRefused) {
  const std::string bytes = "k=1\r\n";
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
