#include "circuit/renaming.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <filesystem>
#include <map>

#include "circuit/circuit_data.h"
#include "circuit/circuit_test_files.h"
#include "terminal/cp437.h"
#include "platform/file_error.h"
#include "terminal/scripted_console.h"
#include "support/toolkit_test.h"

namespace booktune::circuit {
namespace {

using testing::CrLf;
using testing::FolderNames;
using testing::ReadFile;
using testing::WriteFile;

TEST(ReplaceTextTest, EveryNonOverlappingOccurrenceFromTheLeft) {
  struct Case {
    const char* text;
    const char* from;
    const char* to;
    const char* result;
  } cases[] = {
      {"Television Title and World Television Title", "Television Title", "TV", "TV and World TV"},
      {"aaaa", "aa", "b", "bb"},
      {"aaa", "aa", "b", "ba"},
      {"ab", "ab", "abab", "abab"},      // the text put in is not searched again
      {"Title", "title", "X", "Title"},  // letter case counts
      {"no hit", "zz", "X", "no hit"},
      {"text", "", "X", "text"},
      {"", "a", "X", ""},
      {"a.)b.)", ".)", "!.)", "a!.)b!.)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReplaceText(c.text, c.from, c.to), c.result) << c.text << " / " << c.from;
}

TEST(LastPositionTest, PositionOfTheLastOccurrenceFromOne) {
  struct Case {
    const char* text;
    const char* part;
    int position;
  } cases[] = {
      {"\\sim\\one", "\\", 5}, {"\\", "\\", 1},  {"one", "\\", 0},
      {"", "\\", 0},           {"aaa", "aa", 2},  // searched again from one behind each hit
      {"abcabc", "bc", 5},
  };
  for (const Case& c : cases) EXPECT_EQ(LastPosition(c.text, c.part), c.position) << c.text;
}

class RenamingTest : public testing::ToolkitTest {
 protected:
  // Runs `copy` from `input` written as in.txt into out.txt and returns out.txt.
  template <typename Copy>
  std::string Copied(Copy copy, const std::string& input, std::string_view oldName,
                     std::string_view newName) {
    WriteFile("in.txt", input);
    {
      platform::TextReader in("in.txt");
      platform::TextWriter out("out.txt");
      copy(in, out, oldName, newName);
      out.Commit();
    }
    return ReadFile("out.txt");
  }
};

TEST_F(RenamingTest, ResultsChangeHeadersAnywhereAndResultLinesBeforeTheClosingBracket) {
  const std::string input = CrLf(
      {"7", "2", "Television Title: A vs. B and the World Television Title",
       "The Television Title was on the line.", "A def. B (A wins the Television Title.)", "  1 ",
       "World Television Title: C vs. D", "C def. D (C wins the World Television Title.)", " 3",
       " 1", "Singles Match: E vs. F", "E def. F (Television Title.) Television Title.)"});
  // The counts are copied as they stand ("  1 " too).
  const std::string expected =
      CrLf({"7", "2", "TV Title: A vs. B and the World TV Title",
            "The Television Title was on the line.", "A def. B (A wins the TV Title.)", "  1 ",
            "World TV Title: C vs. D", "C def. D (C wins the World TV Title.)", " 3", " 1",
            "Singles Match: E vs. F", "E def. F (TV Title.) TV Title.)"});
  EXPECT_EQ(Copied(ReplaceTitleInResults, input, "Television Title", "TV Title"), expected);
}

TEST_F(RenamingTest, ResultsFollowTheCountsOfADamagedFileAndKeepEveryLine) {
  struct Case {
    const char* name;
    std::vector<std::string> input, output;
  } cases[] = {
      // A record of count 0 has no blocks: the next line is the next record's count.
      {"empty record", {"0", "1", "0", "T"}, {"0", "1", "0", "X"}},
      // The count is used up after the first block; the second "block" is a new record.
      {"count used up",
       {" 3", " 1", "T", "T.)", " 2", " 0", "T"},
       {" 3", " 1", "X", "X.)", " 2", " 0", "X"}},
      // A negative q adds to the remaining count instead of ending the record.
      {"negative q", {"1", "-2", "T", "1", "T", "T.)"}, {"1", "-2", "X", "1", "X", "X.)"}},
      // A count of -5 or one without a number ends the record at once: the lines that follow
      // are read as counts and headers, but each keeps its text.
      {"count -5",
       {"-5", " 2", "T: A vs. B", "A def. B (T.)", " 1", "T.)"},
       {"-5", " 2", "T: A vs. B", "A def. B (X.)", " 1", "T.)"}},
      {"count xx",
       {"xx", "T: A vs. B", "A def. B (T.)", "12abc", "0", "T"},
       {"xx", "T: A vs. B", "A def. B (T.)", "12abc", "0", "X"}},
      // The file ends inside a block: what was read is copied.
      {"ends in a block", {"9", "5", "T", "T.)"}, {"9", "5", "X", "X.)"}},
      {"ends after q", {"9", "5"}, {"9", "5"}},
      {"huge counts", {"2147483647", "2147483647", "T"}, {"2147483647", "2147483647", "X"}},
      {"most negative q",
       {"5", "-2147483648", "T", "0", "T"},
       {"5", "-2147483648", "X", "0", "X"}},
      {"empty file", {}, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Copied(ReplaceTitleInResults, CrLf(c.input), "T", "X"), CrLf(c.output)) << c.name;
}

TEST_F(RenamingTest, TitleListsChangeOnlyTheNameLine) {
  const std::string input = CrLf({"7", "2", "Champion Television Title", "Television Title",
                                  "Defended Television Title", "C", "World Television Title", "D",
                                  " 1", "", " 4", " 1", "x", "Television Title", "y"});
  const std::string expected =
      CrLf({"7", "2", "Champion Television Title", "TV", "Defended Television Title", "C",
            "World TV", "D", " 1", "", " 4", " 1", "x", "TV", "y"});
  EXPECT_EQ(Copied(ReplaceTitleInTitleLists, input, "Television Title", "TV"), expected);
}

// What stands after a Ctrl+Z is no text to a DOS reader, and the copy carries it along as
// it stands, names and all.
TEST_F(RenamingTest, BothFamiliesCarryAlongWhatStandsAfterACtrlZ) {
  const std::string rest = "\x1A 3\r\n 1\r\nT: C vs. D\r\nC def. D (T.)\r\n\x1A tail";
  struct Case {
    const char* name;
    void (*copy)(platform::TextReader&, platform::TextWriter&, std::string_view,
                 std::string_view);
    std::string input, output;
  } cases[] = {
      {"results", ReplaceTitleInResults, CrLf({" 3", " 1", "T: A vs. B", "A def. B (T.)"}) + rest,
       CrLf({" 3", " 1", "X: A vs. B", "A def. B (X.)"}) + rest},
      {"title lists", ReplaceTitleInTitleLists, CrLf({" 4", " 1", "A", "T", "B"}) + rest,
       CrLf({" 4", " 1", "A", "X", "B"}) + rest},
      // In the middle of a line: the text before it is the last line.
      {"inside a line", ReplaceTitleInResults, CrLf({" 3", " 1"}) + "T: A" + rest,
       CrLf({" 3", " 1", "X: A"}) + rest},
      {"first byte", ReplaceTitleInTitleLists, rest, rest},
  };
  for (const Case& c : cases) EXPECT_EQ(Copied(c.copy, c.input, "T", "X"), c.output) << c.name;
}

// Lines are copied in pieces, so an occurrence may straddle two of them.
TEST_F(RenamingTest, LongLinesChangeAsTheyWouldWhole) {
  std::string spread;  // a title every 997 bytes, across several pieces
  while (spread.size() < 300'000) spread += std::string(997 - 5, 'x') + "Belt.)";
  struct Case {
    const char* name;
    std::string line, oldName, newName;
  } cases[] = {
      {"spread, longer name", spread, "Belt", "Heavyweight Belt"},
      {"spread, shorter name", spread, "Belt", "B"},
      {"run of one letter", std::string(200'001, 'a'), "a", "bb"},
      {"overlapping hits", std::string(200'001, 'a'), "aa", "b"},
      {"no hit", std::string(150'000, 'y'), "Belt", "X"},
  };
  for (const Case& c : cases) {
    // The header line changes anywhere, the result line before ".)".
    const std::string input = CrLf({" 3", " 1", c.line, c.line});
    const std::string expected =
        CrLf({" 3", " 1", ReplaceText(c.line, c.oldName, c.newName),
              ReplaceText(c.line, c.oldName + ".)", c.newName + ".)")});
    EXPECT_TRUE(Copied(ReplaceTitleInResults, input, c.oldName, c.newName) == expected)
        << c.name;
    EXPECT_TRUE(Copied(ReplaceTitleInTitleLists, CrLf({" 4", " 1", c.line, c.line, c.line}),
                       c.oldName, c.newName) ==
                CrLf({" 4", " 1", c.line, ReplaceText(c.line, c.oldName, c.newName), c.line}))
        << c.name;
  }
}

// A circuit of 31 cards (card files .001 and .002) whose titles overlap: "Television Title"
// is part of "World Television Title", and two entries of card.ttl share a name.
class RenameTitleTest : public testing::ToolkitTest {
 protected:
  static constexpr const char* kShort = "Television Title";
  static constexpr const char* kLong = "World Television Title";

  void SetUp() override {
    testing::ToolkitTest::SetUp();
    titles_ = TitleFile(kShort, kLong);
    WriteFile("card.ttl", titles_);
    for (const char* family : {"cardra", "cardta"}) {
      for (int chunk = 1; chunk <= 2; ++chunk) {
        const std::string name = std::string(family) + ".00" + std::to_string(chunk);
        WriteFile(name, CardFile(family[4] == 'r', chunk, kShort, kLong));
      }
    }
    WriteFile("cardsa.001", "s family\r\n");
    WriteFile("cardra.out", "preview\r\n");
    WriteFile("cardo.ttl", "earlier backup\r\n");
    WriteFile("cardrao.001", "earlier backup\r\n");
    WriteFile("cardrao.003", "earlier backup\r\n");
    WriteFile("cardtao.002", "earlier backup\r\n");
    Circuit().CardCount = 31;
  }

  static std::string TitleFile(const std::string& first, const std::string& second) {
    return CrLf({" 3", "Holder A", first, " 5", "Holder B", second, " 7", "Holder C", first, " 2"});
  }

  // The r or t file of one chunk: cards 1 to 30 in .001, card 31 in .002.
  static std::string CardFile(bool results, int chunk, const std::string& shortName,
                              const std::string& longName) {
    std::vector<std::string> lines;
    const int first = chunk == 1 ? 1 : 31, last = chunk == 1 ? 30 : 31;
    for (int card = first; card <= last; ++card) {
      const std::string n = std::to_string(card);
      std::vector<std::string> record =
          results
              ? std::vector<std::string>{" 7",
                                         " 2",
                                         shortName + ": A" + n + " vs. B",
                                         "The Television Title was on the line.",
                                         "A" + n + " def. B (A" + n + " wins the " + shortName +
                                             ".)",
                                         " 1",
                                         longName + ": C vs. D",
                                         "C def. D (C wins the " + longName + ".)"}
              : std::vector<std::string>{" 7",       " 2",         "Champion A" + n, shortName,
                                         "Defended", "Champion C", longName,         "Defended"};
      lines.insert(lines.end(), record.begin(), record.end());
    }
    return CrLf(lines);
  }

  // The folder's files and their bytes, the boxes' screen save files left out.
  static std::map<std::string, std::string> Files() {
    std::map<std::string, std::string> files;
    for (const std::string& name : FolderNames())
      if (name.rfind("tpcopy.", 0) != 0) files[name] = ReadFile(name);
    return files;
  }
  // The names whose bytes differ, or that only one of the two holds.
  static std::vector<std::string> ChangedNames(const std::map<std::string, std::string>& before,
                                               const std::map<std::string, std::string>& after) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : before)
      if (!after.count(name) || after.at(name) != bytes) names.push_back(name);
    for (const auto& [name, bytes] : after)
      if (!before.count(name)) names.push_back(name);
    return names;
  }
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : Files()) names.push_back(name);
    return names;
  }

  void Run(std::string_view script) {
    Keys(script);
    RenameTitle();
  }

  std::string titles_;
};

constexpr std::string_view kChooseFirstAndName = "{Home}{Enter}{Ctrl+Backspace}TV Title{Enter}";

TEST_F(RenameTitleTest, OnAllCardsTheCurrentFilesBecomeBackupsAndTheNewOnesCurrent) {
  Run(std::string(kChooseFirstAndName) + "{Enter}{Enter}");
  // card.ttl names the title exactly; the card files hold it inside the longer name too.
  const std::string renamedLong = "World TV Title";
  EXPECT_EQ(ReadFile("card.ttl"), TitleFile("TV Title", kLong));
  EXPECT_EQ(ReadFile("cardo.ttl"), titles_);
  for (int chunk = 1; chunk <= 2; ++chunk) {
    const std::string ext = ".00" + std::to_string(chunk);
    EXPECT_EQ(ReadFile("cardra" + ext), CardFile(true, chunk, "TV Title", renamedLong)) << chunk;
    EXPECT_EQ(ReadFile("cardta" + ext), CardFile(false, chunk, "TV Title", renamedLong)) << chunk;
    EXPECT_EQ(ReadFile("cardrao" + ext), CardFile(true, chunk, kShort, kLong)) << chunk;
    EXPECT_EQ(ReadFile("cardtao" + ext), CardFile(false, chunk, kShort, kLong)) << chunk;
  }
  // Only the rebuilt files move: the preview keeps its name. The earlier backups are gone,
  // and nothing is left under a working name.
  EXPECT_EQ(ReadFile("cardra.out"), "preview\r\n");
  EXPECT_EQ(Names(),
            (std::vector<std::string>{"card.ttl", "cardo.ttl", "cardra.001", "cardra.002",
                                      "cardra.out", "cardrao.001", "cardrao.002", "cardsa.001",
                                      "cardta.001", "cardta.002", "cardtao.001", "cardtao.002"}));
  EXPECT_EQ(ReadFile("cardsa.001"), "s family\r\n");
}

TEST_F(RenameTitleTest, TheLongerTitleChangesWhereTheShortOneDoesNot) {
  // Renaming the longer name leaves every stand-alone "Television Title" as it was.
  Run("{Home}{Down}{Enter}{Ctrl+Backspace}Global Title{Enter}{Enter}{Enter}");
  EXPECT_EQ(ReadFile("card.ttl"), TitleFile(kShort, "Global Title"));
  EXPECT_EQ(ReadFile("cardra.001"), CardFile(true, 1, kShort, "Global Title"));
  EXPECT_EQ(ReadFile("cardta.002"), CardFile(false, 2, kShort, "Global Title"));
}

TEST_F(RenameTitleTest, WithoutTheCardsOnlyTheTitleFileChangesAndOldCardBackupsGo) {
  const auto before = Files();
  Run(std::string(kChooseFirstAndName) + "n{Enter}");
  auto after = Files();
  EXPECT_EQ(after["card.ttl"], TitleFile("TV Title", kLong));
  EXPECT_EQ(after["cardo.ttl"], titles_);
  for (const char* gone : {"cardrao.001", "cardrao.003", "cardtao.002"})
    EXPECT_EQ(after.count(gone), 0u) << gone;
  for (const char* same :
       {"cardra.001", "cardra.002", "cardta.001", "cardta.002", "cardra.out", "cardsa.001"})
    EXPECT_EQ(after[same], before.at(same)) << same;
}

TEST_F(RenameTitleTest, WithNoCardsTheQuestionIsNotAsked) {
  Circuit().CardCount = 0;
  const auto before = Files();
  // A question would take the message's Enter, and the message would then wait in vain.
  Run(std::string(kChooseFirstAndName) + "{Enter}");
  auto after = Files();
  EXPECT_EQ(after["card.ttl"], TitleFile("TV Title", kLong));
  EXPECT_EQ(after["cardo.ttl"], titles_);
  EXPECT_EQ(after.count("cardrao.001") + after.count("cardrao.003") + after.count("cardtao.002"),
            0u);
  for (const char* same : {"cardra.001", "cardra.002", "cardta.001", "cardta.002", "cardra.out"})
    EXPECT_EQ(after[same], before.at(same)) << same;
}

TEST_F(RenameTitleTest, CancelAnEmptyOrTheSameNameWriteNothing) {
  const auto before = Files();
  for (const char* script : {"{Enter}", "{Home}{Enter}{Ctrl+Backspace}{Enter}",
                             "{Home}{Enter}{Enter}", "{Home}{Enter}{End}   {Enter}"}) {
    Run(script);
    EXPECT_EQ(ChangedNames(before, Files()), std::vector<std::string>{}) << script;
  }
}

TEST_F(RenameTitleTest, TheBoxesSayWhatIsAsked) {
  Keys("{Home}{Down}{Down}{Enter}");
  EXPECT_THROW(RenameTitle(), terminal::ScriptExhausted);
  EXPECT_NE(Row(10).find(" Change Title's Name "), std::string::npos) << Row(10);
  EXPECT_NE(Row(11).find("What shall its new name be ?"), std::string::npos) << Row(11);
  EXPECT_NE(Row(13).find("Television Title"), std::string::npos) << Row(13);

  Keys("{Home}{Enter}{Ctrl+Backspace}TV Title{Enter}");
  EXPECT_THROW(RenameTitle(), terminal::ScriptExhausted);
  EXPECT_NE(Row(11).find("Would you like the title to be renamed on all cards ?"),
            std::string::npos)
      << Row(11);
}

#ifndef _WIN32  // POSIX only: cmake/windows.cmake says why
TEST_F(RenameTitleTest, ADiskThatFillsLeavesEveryFileAsItWas) {
  // Bigger than card.ttl, smaller than a card file of 30 records.
  WriteFile("cardra.001", CardFile(true, 1, kShort, kLong) + std::string(4000, 'x') + "\r\n");
  const auto before = Files();
  struct rlimit saved;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct rlimit small = saved;
  small.rlim_cur = 4 * 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  int number = 0;
  try {
    Run(std::string(kChooseFirstAndName) + "{Enter}");
  } catch (const platform::FileError& error) {
    number = error.Number();
  }
  ::setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_EQ(number, 61);
  EXPECT_EQ(ChangedNames(before, Files()), std::vector<std::string>{});
}
#endif

TEST_F(RenameTitleTest, AMissingCardFileIsAnErrorAndChangesNothing) {
  std::filesystem::remove("cardta.002");
  const auto before = Files();
  int number = 0;
  try {
    Run(std::string(kChooseFirstAndName) + "{Enter}");
  } catch (const platform::FileError& error) {
    number = error.Number();
  }
  EXPECT_EQ(number, 53);
  EXPECT_EQ(ChangedNames(before, Files()), std::vector<std::string>{});
}

TEST_F(RenameTitleTest, NewFilesLeftByAnEarlierRunAreNotPutInPlace) {
  WriteFile("cardran.003", "left behind\r\n");
  WriteFile("cardtan.001", "left behind\r\n");
  Run(std::string(kChooseFirstAndName) + "{Enter}{Enter}");
  EXPECT_FALSE(std::filesystem::exists("cardra.003"));
  EXPECT_FALSE(std::filesystem::exists("cardran.003"));
  EXPECT_EQ(ReadFile("cardta.001"), CardFile(false, 1, "TV Title", "World TV Title"));
}

TEST_F(RenameTitleTest, ADamagedCardDatabaseIsReportedAndOnlyTheTitleFileChanges) {
  Circuit().CardDatabaseCorrupt = 1;
  WriteFile("ringnote.txt", "cardra.002: 3 records instead of 1.\r\n");
  auto before = Files();
  before.erase("card.ttl");
  before.erase("cardo.ttl");
  // The refusal comes where the question would.
  Keys(kChooseFirstAndName);
  EXPECT_THROW(RenameTitle(), terminal::ScriptExhausted);
  EXPECT_NE(Console().ScreenText().find("This circuit's card database seems to be"),
            std::string::npos)
      << Console().ScreenText();
  EXPECT_NE(Console().ScreenText().find("for security reasons."), std::string::npos);
  EXPECT_EQ(Console().ScreenText().find("renamed on all cards ?"), std::string::npos);
  // Then the report.
  Keys(std::string(kChooseFirstAndName) + "{Enter}");
  EXPECT_THROW(RenameTitle(), terminal::ScriptExhausted);
  EXPECT_EQ(Row(2).substr(0, 35), "cardra.002: 3 records instead of 1.");
  EXPECT_EQ(ReadFile("card.ttl"), titles_);

  Run(std::string(kChooseFirstAndName) + "{Enter}q{Enter}");
  auto after = Files();
  EXPECT_EQ(after["card.ttl"], TitleFile("TV Title", kLong));
  EXPECT_EQ(after["cardo.ttl"], titles_);
  // Every card file as it was, the backups of the r and t files too: on a damaged
  // database they may be the only good copy.
  after.erase("card.ttl");
  after.erase("cardo.ttl");
  EXPECT_EQ(ChangedNames(before, after), std::vector<std::string>{});
}

// card.inf says 30 cards while the files hold 31: the chunk .001 is rebuilt, and the .002
// files, which the renaming did not read, keep their names and their cards, however often
// it runs.
TEST_F(RenameTitleTest, OnlyTheFilesOfTheCountedCardsAreRebuiltAndMoved) {
  Circuit().CardCount = 30;
  const auto before = Files();
  Run(std::string(kChooseFirstAndName) + "{Enter}{Enter}");
  Run("{Home}{Enter}{Ctrl+Backspace}Big Belt{Enter}{Enter}{Enter}");
  auto after = Files();
  EXPECT_TRUE(after["cardra.001"] == CardFile(true, 1, "Big Belt", "World Big Belt"));
  EXPECT_TRUE(after["cardtao.001"] == CardFile(false, 1, "TV Title", "World TV Title"));
  for (const char* same : {"cardra.002", "cardta.002", "cardra.out"})
    EXPECT_EQ(after[same], before.at(same)) << same;
  for (const char* none : {"cardrao.002", "cardtao.002", "cardrao.out"})
    EXPECT_EQ(after.count(none), 0u) << none;
}

// A link planted under a name the renaming writes its new files or its backups to: a file
// of its own replaces it, the file it leads to stays as it was (or is never made), and no
// current file becomes a link.
TEST_F(RenameTitleTest, LinksAtTheNewFilesNamesAreReplacedNotWrittenThrough) {
  namespace fs = std::filesystem;
  const fs::path outside = MainFolder() / "outside.txt";
  enum class Link { kSymbolic, kDangling, kHard };
  for (const char* name : {"cardn.ttl", "cardran.001", "cardtan.002", "cardrao.002"}) {
    for (Link link : {Link::kSymbolic, Link::kDangling, Link::kHard}) {
      SCOPED_TRACE(std::string(name) + " link " + std::to_string(int(link)));
      SetUp();
      fs::remove(outside);
      if (link != Link::kDangling) WriteFile(outside, "outside\r\n");
      if (link == Link::kHard)
        fs::create_hard_link(outside, name);
      else
        fs::create_symlink(outside, name);
      Run(std::string(kChooseFirstAndName) + "{Enter}{Enter}");
      if (link == Link::kDangling)
        EXPECT_FALSE(fs::exists(outside));
      else
        EXPECT_EQ(ReadFile(outside), "outside\r\n");
      for (const char* current : {"card.ttl", "cardra.001", "cardta.002"})
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(current))) << current;
      EXPECT_EQ(ReadFile("card.ttl"), TitleFile("TV Title", kLong));
      EXPECT_EQ(ReadFile("cardta.002"), CardFile(false, 2, "TV Title", "World TV Title"));
      if (std::string_view(name) == "cardrao.002")
        EXPECT_TRUE(ReadFile(name) == CardFile(true, 2, kShort, kLong));
      else
        EXPECT_FALSE(fs::exists(fs::symlink_status(name)));
      TearDown();
    }
  }
  SetUp();
}

TEST_F(RenameTitleTest, TheTitleFileChangesOnlyInItsNamesAndKeepsWhatFollowsTheEntries) {
  // The counts stand as they are, lines after the entries and bytes after a Ctrl+Z too.
  const std::string tail = CrLf({"Television Title", "extra"}) + "\x1A" + "Television Title\r\n";
  titles_ = CrLf({"2 ", "Holder A", kShort, "xx", "Holder B", kShort, " 7 "}) + tail;
  WriteFile("card.ttl", titles_);
  Run(std::string(kChooseFirstAndName) + "n{Enter}");
  EXPECT_EQ(ReadFile("card.ttl"),
            CrLf({"2 ", "Holder A", "TV Title", "xx", "Holder B", "TV Title", " 7 "}) + tail);
  EXPECT_EQ(ReadFile("cardo.ttl"), titles_);
}

// Names are held by their start only; a longer name line is copied whole, and cannot be
// chosen for a new name, since its whole text is not at hand to be found on the cards.
TEST_F(RenameTitleTest, ALongNameIsCopiedWholeAndCannotBeRenamed) {
  const std::string longName(5000, 'L');
  titles_ = TitleFile(kShort, longName);
  WriteFile("card.ttl", titles_);
  const auto before = Files();
  Keys("{Home}{Down}{Enter}");
  EXPECT_THROW(RenameTitle(), terminal::ScriptExhausted);
  EXPECT_NE(Console().ScreenText().find("too long to be renamed."), std::string::npos)
      << Console().ScreenText();
  Run("{Home}{Down}{Enter}{Enter}");
  EXPECT_EQ(ChangedNames(before, Files()), std::vector<std::string>{});

  Run(std::string(kChooseFirstAndName) + "n{Enter}");
  EXPECT_EQ(ReadFile("card.ttl"), TitleFile("TV Title", longName));
}

TEST_F(RenameTitleTest, AShortTitleFileIsAnErrorBeforeTheList) {
  WriteFile("card.ttl", CrLf({" 2", "Holder A", "Television Title", " 5", "Holder B"}));
  int number = 0;
  try {
    Run("");
  } catch (const platform::FileError& error) {
    number = error.Number();
  }
  EXPECT_EQ(number, 62);
}

// ..\card.lgs beside the circuit folder "circuit" of the test's simulation folder.
class RenameCircuitTest : public testing::ToolkitTest {
 protected:
  static std::vector<std::string> Circuits(int count, int ours, const std::string& ourName) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) {
      lines.push_back(i == ours ? ourName : "Circuit " + std::to_string(i));
      lines.push_back(i == ours ? "circuit" : "folder" + std::to_string(i));
      lines.push_back(" " + std::to_string(i));
    }
    return lines;
  }
  void Run(std::string_view script) {
    Keys(script);
    RenameCircuit();
  }
};

TEST_F(RenameCircuitTest, FortyCircuitsAreWrittenBackWhole) {
  WriteFile("../card.lgs", CrLf(Circuits(40, 35, "Old Name")));
  Run("{Ctrl+Backspace}  New Name  {Enter}");
  EXPECT_EQ(ReadFile("../card.lgs"), CrLf(Circuits(40, 35, "New Name")));
}

TEST_F(RenameCircuitTest, AnEmptyNameKeepsTheOldOne) {
  const std::string file = CrLf(Circuits(3, 2, "Old Name"));
  for (const char* script : {"{Ctrl+Backspace}", "{Ctrl+Backspace}    "}) {
    WriteFile("../card.lgs", file);
    Keys(std::string(script) + "{Enter}");
    EXPECT_THROW(RenameCircuit(), terminal::ScriptExhausted);
    EXPECT_NE(Console().ScreenText().find("name cannot be empty"), std::string::npos)
        << Console().ScreenText();
    Run(std::string(script) + "{Enter}{Enter}");
    EXPECT_EQ(ReadFile("../card.lgs"), file) << script;
  }
  // An unchanged name is written as it is.
  Run("{Enter}");
  EXPECT_EQ(ReadFile("../card.lgs"), file);
}

// A DOS reader stops at a Ctrl+Z; the circuits after it are kept as they stand.
TEST_F(RenameCircuitTest, WhatStandsAfterACtrlZIsCarriedAlong) {
  const std::string rest = "\x1A" + CrLf(Circuits(3, 0, "")) + "\x1A tail";
  WriteFile("../card.lgs", CrLf(Circuits(2, 2, "Old Name")) + rest);
  Run("{Ctrl+Backspace}New Name{Enter}");
  EXPECT_EQ(ReadFile("../card.lgs"), CrLf(Circuits(2, 2, "New Name")) + rest);
  // A folder listed only after the Ctrl+Z is not found.
  WriteFile("../card.lgs", CrLf(Circuits(1, 0, "")) + "\x1A" + CrLf(Circuits(1, 1, "Ours")));
  Keys("");
  EXPECT_THROW(RenameCircuit(), terminal::ScriptExhausted);
  EXPECT_NE(Row(10).find("Circuit not found."), std::string::npos) << Row(10);
}

// Lines are held by their start only: a long line of another circuit, and the circuit's own
// long name when it is left unchanged, are copied whole.
TEST_F(RenameCircuitTest, LongLinesAreCopiedWhole) {
  const std::string longLine(200'000, 'W');
  std::vector<std::string> lines = Circuits(3, 3, std::string(3000, 'N'));
  lines[0] = longLine;
  lines[2] = longLine;
  WriteFile("../card.lgs", CrLf(lines));
  Run("{Enter}");
  EXPECT_TRUE(ReadFile("../card.lgs") == CrLf(lines));
  Run("{Ctrl+Backspace}Short{Enter}");
  lines[6] = "Short";
  EXPECT_TRUE(ReadFile("../card.lgs") == CrLf(lines));
}

TEST_F(RenameCircuitTest, TheFirstEntryOfTheFolderChangesAndEveryLineIsKept) {
  // Letter case counts; a later entry of the same folder and a partial last entry stay.
  WriteFile("../card.lgs", "Old Name\nCircuit\n 1\n" +
                               CrLf({"Second", "circuit", "2", "Third", "circuit", " 3", "Half"}));
  Run("{Ctrl+Backspace}New{Enter}");
  EXPECT_EQ(ReadFile("../card.lgs"), CrLf({"Old Name", "Circuit", " 1", "New", "circuit", "2",
                                           "Third", "circuit", " 3", "Half"}));
}

TEST_F(RenameCircuitTest, AFolderTheListDoesNotHoldIsNotFound) {
  for (const char* folder : {"other", "Circuit", "circuit "}) {
    const std::string file = CrLf({"Name", folder, " 1"});
    WriteFile("../card.lgs", file);
    Keys("");
    EXPECT_THROW(RenameCircuit(), terminal::ScriptExhausted) << folder;
    EXPECT_NE(Row(10).find("Circuit not found."), std::string::npos) << folder << Row(10);
    Run("{Enter}");
    EXPECT_EQ(ReadFile("../card.lgs"), file) << folder;
  }
}

TEST_F(RenameCircuitTest, TheBoxAsksForTheNewName) {
  WriteFile("../card.lgs", CrLf(Circuits(2, 2, "Northern Grappling Federation")));
  Keys("");
  EXPECT_THROW(RenameCircuit(), terminal::ScriptExhausted);
  EXPECT_NE(Row(10).find(" Change Circuit's Name "), std::string::npos) << Row(10);
  EXPECT_NE(Row(11).find("What shall the circuit's new name be ?"), std::string::npos) << Row(11);
  EXPECT_NE(Row(13).find("Northern Grappling Federation"), std::string::npos) << Row(13);
}

}  // namespace
}  // namespace booktune::circuit
