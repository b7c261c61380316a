/*
 * Runs the card file check over files written into the circuit folder and compares the report it
 * leaves in ringnote.txt. Cards lie in chunks of 30, so the card count decides which chunks are
 * expected and how many records the last one must hold, in each of five file families. The check
 * returns 1 when its report has lines and 0 when it has none. The count is either set directly
 * through `Check` or read by `LoadCardList`, which has to run after card.inf and card.ovv are
 * written and before the check.
 */
#include "shell/card_check.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "../../tools/circuit_generation.h"
#include "circuit/circuit_data.h"
#include "circuit/circuit_test_files.h"
#include "support/table_case.h"
#include "support/toolkit_test.h"

namespace booktune::shell {
namespace {

using testing::CardFile;
using testing::CardRecord;
using testing::CrLf;
using testing::ReadFile;
using testing::WriteFile;

class CardCheckTest : public testing::ToolkitTest {
 protected:
  // Every family's file of chunk `ext` with `records` records.
  void WriteChunk(const std::string& ext, int records) {
    // The letters stand in the order in which the report lists the families within a chunk.
    for (char family : std::string("srcft"))
      WriteFile(std::string("card") + family + "a." + ext, CardFile(records));
  }
  // Sets the count in the shared circuit data without `LoadCardList`, so the reports expected from
  // it have no lines about card.inf or card.ovv.
  int Check(int cards) {
    circuit::Circuit().CardCount = cards;
    return CheckCardFiles();
  }
};

TEST_F(CardCheckTest, ThirtyCardsFillOneChunk) {
  WriteChunk("001", 30);
  EXPECT_EQ(Check(30), 0);
  EXPECT_EQ(ReadFile("ringnote.txt"), "");
  // A check that finds nothing wrong still leaves an empty report behind, unlike one with no
  // cards, which creates no file.
  EXPECT_TRUE(std::filesystem::exists("ringnote.txt"));
}

TEST_F(CardCheckTest, ThirtyOneCardsNeedASecondChunkOfOne) {
  WriteChunk("001", 30);
  WriteChunk("002", 1);
  EXPECT_EQ(Check(31), 0);
  EXPECT_EQ(ReadFile("ringnote.txt"), "");

  // A missing file counts as one with 0 records. Only the family that lacks it is reported.
  std::filesystem::remove("cardra.002");
  EXPECT_EQ(Check(31), 1);
  EXPECT_EQ(ReadFile("ringnote.txt"), CrLf({"cardra.002: 0 records instead of 1."}));
}

// Extra names in card.ovv are accepted, while too few are reported. A count of 40000 is held at
// 999 chunks of 30, that is 29970, and both list files are then measured against that figure.
TEST_F(CardCheckTest, TheReportNamesTheCardListFilesWhenTheyAreShortOrBeyondTheCardFiles) {
  struct Case {
    const char* name;
    std::string info, overview;
    std::vector<std::string> report;
    bool cardFilesFollow = false;  // the card files are short too and reported after these lines
  } cases[] = {
      {"two names missing", " 3\r\n", CrLf({"One"}), {"card.ovv: 1 records instead of 3."}},
      {"no names at all", " 3\r\n", "", {"card.ovv: 0 records instead of 3."}},
      {"more names than cards", " 3\r\n", CrLf({"One", "Two", "Three", "Four"}), {}},
      {"a count beyond the card files", " 40000\r\n", CrLf({"One"}),
       {"card.inf: 40000 records instead of 29970.", "card.ovv: 1 records instead of 29970."}, true},
  };
  for (const Case& c : cases) {
    WriteFile("card.inf", c.info);
    WriteFile("card.ovv", c.overview);
    WriteChunk("001", 3);
    circuit::LoadCardList();
    const int fault = CheckCardFiles();
    std::string report = ReadFile("ringnote.txt");
    // With 29970 cards expected and 3 present, lines for the card files follow; only as many
    // characters as the expected lines take are compared.
    if (c.cardFilesFollow) report = report.substr(0, CrLf(c.report).size());
    EXPECT_EQ(report, CrLf(c.report)) << c.name;
    EXPECT_EQ(fault, c.report.empty() ? 0 : 1) << c.name;
  }
}

#ifndef _WIN32  // POSIX only: cmake/windows.cmake says why
// The same report as before is left as it stands (no new file, no flush); a different one,
// or one that is a link, gets a new file of its own, and the file the link named stays.
TEST_F(CardCheckTest, AnUnchangedReportIsLeftAsItStands) {
  namespace fs = std::filesystem;
  // The inode number tells a kept file from a replaced one where the bytes are equal. `lstat`
  // looks at the name itself, so a symbolic link gives its own number and not its target's.
  auto inode = [](const char* name) {
    struct stat info {};
    return ::lstat(name, &info) == 0 ? info.st_ino : 0;
  };
  WriteChunk("001", 29);
  const std::string report = CrLf({"cardsa.001: 29 records instead of 30.", "cardra.001: 29 records instead of 30.",
                                   "cardca.001: 29 records instead of 30.", "cardfa.001: 29 records instead of 30.",
                                   "cardta.001: 29 records instead of 30."});
  EXPECT_EQ(Check(30), 1);
  EXPECT_EQ(ReadFile("ringnote.txt"), report);
  const auto first = inode("ringnote.txt");
  EXPECT_EQ(Check(30), 1);
  EXPECT_EQ(inode("ringnote.txt"), first) << "an unchanged report was written again";

  WriteChunk("001", 30);
  EXPECT_EQ(Check(30), 0);
  EXPECT_EQ(ReadFile("ringnote.txt"), "");

  // A link to a file that holds the same (empty) report is not taken for the report.
  WriteFile("elsewhere.txt", "");
  // The name has to be free before a link can be created under it.
  fs::remove("ringnote.txt");
  fs::create_symlink("elsewhere.txt", "ringnote.txt");
  EXPECT_EQ(Check(30), 0);
  EXPECT_FALSE(fs::is_symlink("ringnote.txt"));
  fs::remove("ringnote.txt");
  fs::create_hard_link("elsewhere.txt", "ringnote.txt");
  // This time the report differs from the linked file's content. Both names share one file, so
  // writing in place would also change elsewhere.txt, which must stay empty.
  WriteChunk("001", 29);
  EXPECT_EQ(Check(30), 1);
  EXPECT_EQ(ReadFile("ringnote.txt"), report);
  EXPECT_EQ(ReadFile("elsewhere.txt"), "");
  fs::remove("ringnote.txt");
  fs::create_hard_link("elsewhere.txt", "ringnote.txt");
  WriteChunk("001", 30);
  EXPECT_EQ(Check(30), 0);
  // Here the content is the same on both sides, so only the link count, down from 2 to 1, shows
  // that the report became a file of its own.
  EXPECT_EQ(fs::hard_link_count("elsewhere.txt"), 1u) << "a second hard link was kept as the report";
}
#endif

// A count of 0 leaves ringnote.txt alone: it is neither created nor emptied, and an earlier report
// survives.
TEST_F(CardCheckTest, NoCardsNoCheckNoReport) {
  EXPECT_EQ(Check(0), 0);
  EXPECT_FALSE(std::filesystem::exists("ringnote.txt"));
  WriteFile("ringnote.txt", "an earlier report\r\n");
  EXPECT_EQ(Check(0), 0);
  EXPECT_EQ(ReadFile("ringnote.txt"), "an earlier report\r\n");
}

// 35 cards need 30 records in chunk 001 and 5 in chunk 002. The report goes chunk by chunk, and by
// family within each, so cardta.001 comes before cardca.002.
TEST_F(CardCheckTest, ShortSurplusAndMissingFilesAreReportedInFamilyOrder) {
  WriteChunk("001", 30);
  WriteChunk("002", 5);
  WriteFile("cardta.001", CardFile(31));                       // surplus
  // The 30th record announces 2 lines and has one, so it does not count and the file holds 29.
  WriteFile("cardsa.001", CardFile(29) + " 2\r\ncard 30 1\r\n");  // last record lacks a line
  std::filesystem::remove("cardfa.002");
  WriteFile("cardca.002", CardFile(4));
  WriteFile("ringnote.txt", "an earlier report that must go\r\n");
  EXPECT_EQ(Check(35), 1);
  EXPECT_EQ(ReadFile("ringnote.txt"), CrLf({
                                          "cardsa.001: 29 records instead of 30.",
                                          "cardta.001: 31 records instead of 30.",
                                          "cardca.002: 4 records instead of 5.",
                                          "cardfa.002: 0 records instead of 5.",
                                      }));
}

TEST_F(CardCheckTest, ChunkNumbersAboveNineHundredNinetyNineKeepAllTheirDigits) {
  const auto start = std::chrono::steady_clock::now();
  // 29972 cards fill 999 chunks and leave 2 for chunk 1000. No card file exists, so each of the
  // 1000 chunks adds five lines to the report.
  EXPECT_EQ(Check(999 * 30 + 2), 1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  const std::string report = ReadFile("ringnote.txt");
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1000 * 5);
  EXPECT_NE(report.find("cardfa.999: 0 records instead of 30.\r\n"), std::string::npos);
  const std::string tail = CrLf({"cardsa.1000: 0 records instead of 2.", "cardra.1000: 0 records instead of 2.",
                                 "cardca.1000: 0 records instead of 2.", "cardfa.1000: 0 records instead of 2.",
                                 "cardta.1000: 0 records instead of 2."});
  EXPECT_EQ(report.substr(report.size() - tail.size()), tail);
}

TEST_F(CardCheckTest, CountRecordsCountsCompleteRecordsOnly) {
  // A record is a line with a count followed by that many lines. One whose lines run out before
  // its count is met is not counted.
  const std::vector<testing::TestCase<std::string, int>> cases = {
      {"", 0},                              // an empty file
      {CardRecord(2), 1},
      {" 2\r\nline 1\r\n", 0},              // the last line missing
      {" 0\r\n 0\r\n", 2},                  // empty records
      {CardRecord(1) + "\r\n", 2},          // a blank line reads as an empty record
      {"-3\r\n" + CardRecord(1), 2},        // a negative count: a record without lines
      {"2000000000\r\na\r\nb\r\n", 0},      // a count past the end
      {" 1\nx\n 1\ny\n", 2},                // LF line ends
      {" 1\r\nx", 1},                       // no line end after the last line
  };
  testing::ForEachCase(cases, [&](const std::string& content, int records) {
    WriteFile("cardsa.001", content);
    EXPECT_EQ(CountRecords("cardsa.001"), records);
  });
  EXPECT_EQ(CountRecords("cardsa.002"), 0);  // missing
}

TEST_F(CardCheckTest, AGeneratedCircuitPassesTheCheck) {
  // 100 cards make three full chunks and one of 10. The numbers rise because every circuit is
  // generated into the same folder, so no chunk of a larger one is left over.
  for (int cards : {1, 30, 31, 100}) {
    tools::CircuitOptions options;
    // The generator takes the parent folder and the circuit's name separately, so the fixture's
    // circuit folder is handed over in two parts.
    options.out = MainFolder();
    options.circuit = CircuitFolder().filename().string();
    options.cards = cards;
    options.wrestlers = 25;
    tools::GenerateCircuit(options);
    circuit::LoadCardList();
    EXPECT_EQ(CheckCardFiles(), 0) << cards << " cards";
    EXPECT_EQ(ReadFile("ringnote.txt"), "") << cards << " cards";
  }
}

}  // namespace
}  // namespace booktune::shell
