/*
 * Checks how the card list and the wrestler tables are built from files in the circuit folder. A
 * test writes small files, calls a loader that takes no arguments and then reads the shared tables
 * through Circuit(). Lists count from 1: slot 0 is empty and the cancel entry follows the last
 * item, so a list of n items has n + 2 entries. Bad counts and short files are tried too, since a
 * loader may cap the count, mark the database corrupt or raise a numbered file error.
 */
#include "circuit/circuit_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "circuit/circuit_test_files.h"
#include "platform/file_error.h"
#include "platform/text_rules.h"
#include "support/table_case.h"
#include "support/toolkit_test.h"

namespace booktune::circuit {
namespace {

using testing::CrLf;
using testing::FileErrorNumberOf;
using testing::HeatFile;
using testing::TestWrestler;
using testing::WrestlerDatabase;
using testing::WriteFile;

// The entry is 54 bytes long, 23 + 8 + 23, and is compared whole, so a change in its padding fails
// these tests.
const std::string kCancel = std::string(23, '\xC4') + " Cancel " + std::string(23, '\xC4');

// ---------------------------------------------------------------------------------------
// LoadCardList

class LoadCardListTest : public testing::ToolkitTest {};

TEST_F(LoadCardListTest, ReadsTheCountAndTheNames) {
  WriteFile("card.inf", CrLf({" 3", "ignored"}));
  // The empty second line is a name like the others and does not end the list. The fourth line
  // lies past the count of 3 and must not be read.
  WriteFile("card.ovv", CrLf({"Starburst", "", "Harvest Hoedown", "not read"}));
  LoadCardList();
  const auto& t = Circuit();
  EXPECT_EQ(t.CardCount, 3);
  EXPECT_EQ(t.CardList, (std::vector<std::string>{"", "Starburst", "", "Harvest Hoedown", kCancel}));
  EXPECT_EQ(t.CardDatabaseCorrupt, 0);
}

TEST_F(LoadCardListTest, CountsAsTheNumberLinesRead) {
  // Blanks around the number and text after it are ignored, an empty line counts as 0, and a
  // negative count becomes 0 instead of giving a negative size.
  const std::vector<testing::TestCase<std::string, int>> cases = {
      {" 0\r\n", 0}, {"\r\n", 0}, {"  2  \r\n", 2}, {"2 cards\r\n", 2}, {"-4\r\n", 0}, {"2\n", 2}};
  testing::ForEachCase(cases, [&](const std::string& info, int count) {
    WriteFile("card.inf", info);
    WriteFile("card.ovv", CrLf({"one", "two"}));
    LoadCardList();
    EXPECT_EQ(Circuit().CardCount, count);
    // The size is asserted because the next line indexes count + 1, which would be outside a
    // shorter list.
    ASSERT_EQ(Circuit().CardList.size(), size_t(count) + 2);
    EXPECT_EQ(Circuit().CardList[count + 1], kCancel);
    // Names left over in card.ovv are no corruption: with a count of 0 both lines stay unread and
    // the mark stays 0.
    EXPECT_EQ(Circuit().CardDatabaseCorrupt, 0);
  });
}

TEST_F(LoadCardListTest, AShortOverviewLeavesEmptyNamesAndMarksTheDatabaseCorrupt) {
  WriteFile("card.inf", CrLf({" 4"}));
  WriteFile("card.ovv", CrLf({"Starburst", "Clash"}));
  // Cleared first so that the 1 expected below can only come from this load.
  Circuit().CardDatabaseCorrupt = 0;
  LoadCardList();
  EXPECT_EQ(Circuit().CardList, (std::vector<std::string>{"", "Starburst", "Clash", "", "", kCancel}));
  EXPECT_EQ(Circuit().CardDatabaseCorrupt, 1);
}

TEST_F(LoadCardListTest, AHugeClaimIsHeldAtTheAddressableCards) {
  WriteFile("card.inf", CrLf({" 2000000000"}));
  WriteFile("card.ovv", CrLf({"Starburst"}));
  LoadCardList();
  // The list is sized by the capped count, not by the claimed 2000000000, and the names that
  // card.ovv lacks only set the corrupt mark.
  EXPECT_EQ(Circuit().CardCount, kMaxCards);
  EXPECT_EQ(Circuit().CardList.size(), size_t(kMaxCards) + 2);
  EXPECT_EQ(Circuit().CardList[1], "Starburst");
  EXPECT_EQ(Circuit().CardList[kMaxCards + 1], kCancel);
  EXPECT_EQ(Circuit().CardDatabaseCorrupt, 1);
}

TEST_F(LoadCardListTest, MissingOrEmptyFilesAreFileErrors) {
  // The steps build on each other: each call must get past the file written before it to reach the
  // next error.
  EXPECT_EQ(FileErrorNumberOf(LoadCardList), 53);  // no card.inf
  WriteFile("card.inf", CrLf({" 1"}));
  EXPECT_EQ(FileErrorNumberOf(LoadCardList), 53);  // no card.ovv
  WriteFile("card.ovv", "");
  // A card.inf without any line is an error, while one with an empty first line reads as a count
  // of 0.
  WriteFile("card.inf", "");
  EXPECT_EQ(FileErrorNumberOf(LoadCardList), 62);  // card.inf without its count line
}

// ---------------------------------------------------------------------------------------
// LoadWrestlerData

class LoadWrestlerDataTest : public testing::ToolkitTest {
 protected:
  // Heat number n belongs to record n, so the two lists must be equally long. No card.inj is
  // written here; a test about injuries adds its own.
  void Write(const std::vector<TestWrestler>& wrestlers, const std::vector<int>& heat) {
    WriteFile("circdb.dat", WrestlerDatabase(wrestlers));
    WriteFile("card.wht", HeatFile(heat));
  }
  // Thirteen wrestlers; record 5 is called "12" and record 12 "Lev Lurko".
  void WriteThirteen() {
    std::vector<TestWrestler> wrestlers;
    // Adding 100 gives every number three digits. With plain numbers "Wrestler 10" would sort
    // before "Wrestler 2".
    for (int r = 1; r <= 13; ++r) wrestlers.push_back({"Wrestler " + std::to_string(100 + r), r, 100});
    wrestlers[4].name = "12";
    wrestlers[11].name = "Lev Lurko";
    Write(wrestlers, std::vector<int>(13, 5));
  }
};

TEST_F(LoadWrestlerDataTest, FillsTheTablesByRecordNumberAndSortsTheNames) {
  Write({{"Strix", 80, 100}, {"Arv Ambleton", 65, -3}, {"strix", 10, 999}, {"Strix", 20, 42},
         {"\x8E" "ric Flume", 90, 300}},
        {7, 3, 1, 10, 9});
  LoadWrestlerData();
  const auto& t = Circuit();
  EXPECT_EQ(t.WrestlerCount, 5);
  // Byte order; the two equal names keep their record order.
  EXPECT_EQ(t.WrestlerNames, (std::vector<std::string>{"", "Arv Ambleton", "Strix", "Strix", "strix",
                                                       "\x8E" "ric Flume", kCancel}));
  // Maps a sorted position to its record; push, contract, heat and injury are indexed by record.
  // Position 3 is the second "Strix", record 4, so its push is WrestlerPush[4] = 20.
  EXPECT_EQ(t.WrestlerRecord, (std::vector<int>{0, 2, 1, 4, 3, 5}));
  EXPECT_EQ(t.WrestlerPush, (std::vector<int>{0, 80, 65, 10, 20, 90}));
  EXPECT_EQ(t.WrestlerContract, (std::vector<int>{0, 100, -3, 999, 42, 300}));
  EXPECT_EQ(t.WrestlerHeat, (std::vector<int>{0, 7, 3, 1, 10, 9}));
  EXPECT_EQ(t.WrestlerInjury, (std::vector<int>{0, 0, 0, 0, 0, 0}));
  ASSERT_EQ(t.WrestlerListText.size(), 7u);
  EXPECT_EQ(t.WrestlerListText[6], kCancel);
}

// Names alike in their first eight or sixteen bytes and beyond, names that are the start
// of others, zero bytes, bytes above 127 and equal long names: the order is that of a
// stable sort of the names by their bytes.
TEST_F(LoadWrestlerDataTest, NamesAlikeInTheirFirstBytesSortByAllTheirBytes) {
  // Seven starts, seven ends and two copies give 98 records. "Hamish K" is exactly 8 bytes and
  // "Hamish Kilbarron" exactly 16. The explicit lengths keep the zero bytes, at which a string
  // built from a plain literal would stop.
  const std::vector<std::string> starts = {"Hamish Kilbarron", "Hamish K", "Hamish Kilbarro", "Ham", "",
                                           std::string("Ham\0", 4), "\xE9mile Kilbarron"};
  const std::vector<std::string> ends = {"", " II", " III", std::string("\0", 1), std::string("\0a", 2), "a", "\xFF"};
  std::vector<TestWrestler> wrestlers;
  // The second copy repeats each name 49 records later, so a sort that is not stable shows up in
  // WrestlerRecord.
  for (int copy = 0; copy < 2; ++copy)
    for (const std::string& end : ends)
      for (const std::string& start : starts) wrestlers.push_back({start + end, int(wrestlers.size()) + 1, 100});
  Write(wrestlers, std::vector<int>(wrestlers.size(), 5));
  LoadWrestlerData();

  std::vector<int> order(wrestlers.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = int(i) + 1;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return platform::SortsBefore(wrestlers[size_t(a) - 1].name, wrestlers[size_t(b) - 1].name);
  });
  const auto& t = Circuit();
  ASSERT_EQ(t.WrestlerCount, int(wrestlers.size()));
  for (size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(t.WrestlerRecord[i + 1], order[i]) << "position " << i + 1;
    EXPECT_EQ(t.WrestlerNames[i + 1], wrestlers[size_t(order[i]) - 1].name) << "position " << i + 1;
  }
}

TEST_F(LoadWrestlerDataTest, InjuryKeysByNameOrRecordNumber) {
  WriteThirteen();
  // A key is looked up as a name before it is read as a number, so "12" means record 5 although a
  // record 12 exists.
  WriteFile("card.inj", CrLf({
                            "Lev Lurko", " 4",        // by name: record 12
                            " 2", " 3",               // by number: record 2
                            "12", " 6",               // digits that are a name: record 5
                            "Hank Holloway", " 9",    // matches nobody: ignored
                            " 14", " 8",              // no record 14: ignored
                            "0", " 8",                // no record 0: ignored
                            " 2", " 11",              // a later pair for record 2 wins
                            "-1", " 5",               // no record -1: ignored
                            "Wrestler 113", " 1",     // by name: record 13
                            "Wrestler 101",           // the file ends before its number
                        }));
  LoadWrestlerData();
  // Slots 0 to 13. Comparing the whole table also proves that the ignored pairs changed no other
  // record.
  std::vector<int> expected(14, 0);
  expected[12] = 4;
  expected[2] = 11;
  expected[5] = 6;
  expected[13] = 1;
  EXPECT_EQ(Circuit().WrestlerInjury, expected);
}

TEST_F(LoadWrestlerDataTest, ANumericKeyThatIsNoNameRefersToTheRecord) {
  WriteThirteen();
  WriteFile("card.inj", CrLf({"13", " 2", "7", " 24"}));
  LoadWrestlerData();
  EXPECT_EQ(Circuit().WrestlerInjury[13], 2);
  EXPECT_EQ(Circuit().WrestlerInjury[7], 24);
}

TEST_F(LoadWrestlerDataTest, AnInjuryByNameGoesToTheFirstOfEqualNames) {
  Write({{"Strix", 1, 100}, {"Strix", 2, 100}}, {1, 1});
  WriteFile("card.inj", CrLf({"Strix", " 3"}));
  LoadWrestlerData();
  EXPECT_EQ(Circuit().WrestlerInjury, (std::vector<int>{0, 3, 0}));
}

TEST_F(LoadWrestlerDataTest, NoDatabaseRecordsAndANegativeCount) {
  // All three counts give empty tables, and the empty card.wht is no error because no heat is due.
  for (const std::string& count : {std::string(" 0"), std::string("-7"), std::string("")}) {
    WriteFile("circdb.dat", CrLf({count}));
    WriteFile("card.wht", "");
    LoadWrestlerData();
    EXPECT_EQ(Circuit().WrestlerCount, 0);
    EXPECT_EQ(Circuit().WrestlerNames, (std::vector<std::string>{"", kCancel}));
    EXPECT_EQ(Circuit().WrestlerListText, (std::vector<std::string>{"", kCancel}));
  }
}

TEST_F(LoadWrestlerDataTest, MissingAndShortFilesAreFileErrors) {
  EXPECT_EQ(FileErrorNumberOf(LoadWrestlerData), 53);  // no circdb.dat
  WriteFile("circdb.dat", WrestlerDatabase({{"Strix", 1, 100}, {"Vanta", 2, 100}}));
  EXPECT_EQ(FileErrorNumberOf(LoadWrestlerData), 53);  // no card.wht
  WriteFile("card.wht", HeatFile({5}));
  EXPECT_EQ(FileErrorNumberOf(LoadWrestlerData), 62);  // card.wht ends before the count
  WriteFile("card.wht", HeatFile({5, 6}));
  std::string database = WrestlerDatabase({{"Strix", 1, 100}, {"Vanta", 2, 100}});
  // The search starts before the final CR LF and so finds the one ending the line before. Erasing
  // after it leaves the second wrestler 17 of 18 lines.
  database.erase(database.rfind("\r\n", database.size() - 3) + 2);  // last line missing
  WriteFile("circdb.dat", database);
  EXPECT_EQ(FileErrorNumberOf(LoadWrestlerData), 62);
}

TEST_F(LoadWrestlerDataTest, AHugeClaimedCountFailsAtTheEndOfTheFileWithoutSizingByIt) {
  std::string database = WrestlerDatabase({{"Strix", 1, 100}, {"Vanta", 2, 100}, {"Flume", 3, 100}});
  database.replace(0, 2, " 2000000000");
  WriteFile("circdb.dat", database);
  WriteFile("card.wht", HeatFile({1, 2, 3}));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(FileErrorNumberOf(LoadWrestlerData), 62);
  // A table of 2000000000 four-byte numbers would take 8 GB, so sizing by the claim would show
  // here as time or a failed allocation.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(Circuit().WrestlerCount, 0);  // the tables were left as they were
}

TEST_F(LoadWrestlerDataTest, LineEndsOfLfAloneReadAlike) {
  std::string database = WrestlerDatabase({{"Strix", 44, -2}});
  std::string lf;
  for (char ch : database)
    if (ch != '\r') lf += ch;
  // A reader that ended lines at CR LF only would see the count and the 18 record lines as one
  // line.
  WriteFile("circdb.dat", lf);
  WriteFile("card.wht", "8\n");
  LoadWrestlerData();
  EXPECT_EQ(Circuit().WrestlerNames[1], "Strix");
  EXPECT_EQ(Circuit().WrestlerPush[1], 44);
  EXPECT_EQ(Circuit().WrestlerContract[1], -2);
  EXPECT_EQ(Circuit().WrestlerHeat[1], 8);
}

}  // namespace
}  // namespace booktune::circuit
