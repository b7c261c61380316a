/*
 * Checks how card files are named and divided into chunks of 30, and how one card's record is
 * copied out of its file. The first tests only compute names and numbers. The others write small
 * card files into the test folder, call ExtractCardRecord and read the output file back, including
 * for files that are short, damaged or not there.
 */
#include <gtest/gtest.h>

#include "circuit/card_files.h"
#include "circuit/circuit_test_files.h"
#include "platform/file_error.h"
#include "support/toolkit_test.h"

namespace booktune::circuit {
namespace {

using testing::CardFile;
using testing::CardRecord;
using testing::CrLf;
using testing::ReadFile;
using testing::WriteFile;

// Chunk numbers are padded to three digits, and 1000 simply grows to four instead of being cut.
TEST(CardFileNames, FamiliesCopiesAndChunks) {
  using enum CardFileCopy;
  struct Case {
    char family;
    int chunk;
    CardFileCopy copy;
    const char* file;
  } cases[] = {
      {'s', 1, kCurrent, "cardsa.001"}, {'r', 2, kNew, "cardran.002"},
      {'c', 34, kBackup, "cardcao.034"}, {'t', 999, kCurrent, "cardta.999"},
      {'f', 1000, kNew, "cardfan.1000"},
  };
  for (const Case& c : cases) EXPECT_EQ(CardFileName(c.family, c.chunk, c.copy), c.file) << c.file;
  EXPECT_EQ(CardFamilyBase('t'), "cardta");
  EXPECT_EQ(CardFilePrefix('f', kBackup), "cardfao.");
  EXPECT_EQ(std::string(kCardFamilies), "srcft") << "the order in which the card check reads them";
  EXPECT_EQ(CardFilePattern(kCurrent), "card?a.*");
  EXPECT_EQ(CardFilePattern(kNew), "card?an.*");
  EXPECT_EQ(CardFilePattern(kBackup), "card?ao.*");
}

TEST(CardFileNames, ChunksOfACircuit) {
  struct Case {
    int cards, chunks, lastChunkSize;
  } cases[] = {{1, 1, 1}, {29, 1, 29}, {30, 1, 30}, {31, 2, 1}, {60, 2, 30}, {61, 3, 1}, {29971, 1000, 1}};
  // A full last chunk counts as 30 and not 0: 60 cards are two chunks of 30. 29971 is 999 * 30 +
  // 1, the first card to need chunk 1000.
  for (const Case& c : cases) {
    EXPECT_EQ(ChunkCount(c.cards), c.chunks) << c.cards;
    EXPECT_EQ(LastChunkSize(c.cards), c.lastChunkSize) << c.cards;
  }
  // 999 / 30 is 33 with 9 left over; counting both from 1 gives chunk 34, position 10.
  EXPECT_EQ(ChunkOfCard(1000), 34);
  EXPECT_EQ(PositionInChunk(1000), 10);
}

class ExtractCardRecordTest : public testing::ToolkitTest {};

TEST_F(ExtractCardRecordTest, CopiesTheContentLinesOfTheCardsPosition) {
  struct Case {
    int card;
    std::string file;
    int position;
  } cases[] = {{1, "cardra.001", 1}, {30, "cardra.001", 30}, {31, "cardra.002", 1},
               {1000, "cardra.034", 10}};
  for (const auto& c : cases) {
    // The number of the first card in the file: card 1000 at position 10 makes it 991, so the file
    // holds 991 to 1020.
    const int first = c.card - c.position + 1;
    WriteFile(c.file, CardFile(30, first));
    ExtractCardRecord("cardra", c.card, "cardra.out");
    const std::string name = "card " + std::to_string(c.card);
    EXPECT_EQ(ReadFile("cardra.out"), CrLf({name + " 1", name + " 2"})) << "card " << c.card;
  }
}

TEST_F(ExtractCardRecordTest, RecordsOfDifferentLengthsAndAnEmptyOne) {
  // The middle record is a number line with no content, so reaching card 3 means stepping over it
  // without taking a line of the next record.
  WriteFile("cardsa.001", CardRecord(3, "a") + CardRecord(0) + CardRecord(1, "c"));
  ExtractCardRecord("cardsa", 2, "out.txt");
  EXPECT_EQ(ReadFile("out.txt"), "");
  ExtractCardRecord("cardsa", 3, "out.txt");
  EXPECT_EQ(ReadFile("out.txt"), CrLf({"c 1"}));
}

TEST_F(ExtractCardRecordTest, ReplacesAnExistingOutputFile) {
  WriteFile("cardra.001", CardFile(2));
  // The longer old text would leave a tail behind if the file were written over in place.
  WriteFile("cardra.out", "an older preview that is much longer than the new one\r\n");
  ExtractCardRecord("cardra", 1, "cardra.out");
  EXPECT_EQ(ReadFile("cardra.out"), CrLf({"card 1 1", "card 1 2"}));
}

TEST_F(ExtractCardRecordTest, AShortFileGivesWhatWasRead) {
  // Card 3's record claims five lines but the file ends after two.
  WriteFile("cardra.001", CardFile(2) + " 5\r\nfirst\r\nsecond\r\n");
  ExtractCardRecord("cardra", 3, "cardra.out");
  EXPECT_EQ(ReadFile("cardra.out"), CrLf({"first", "second"}));
  // The file ends before card 4's record begins.
  ExtractCardRecord("cardra", 4, "cardra.out");
  // The output is still written, empty, and no longer holds the two lines of the call before.
  EXPECT_EQ(ReadFile("cardra.out"), "");
}

TEST_F(ExtractCardRecordTest, AHugeLineCountReadsOnlyToTheEnd) {
  // The count fits in 32 bits but is far beyond the file, so it must not decide how much is read
  // or reserved.
  WriteFile("cardra.001", "2000000000\r\nonly line\r\n");
  ExtractCardRecord("cardra", 1, "cardra.out");
  EXPECT_EQ(ReadFile("cardra.out"), CrLf({"only line"}));
}

TEST_F(ExtractCardRecordTest, AMissingCardFileIsError53) {
  try {
    // Card 31 belongs to cardra.002, and the test has written no card file.
    ExtractCardRecord("cardra", 31, "cardra.out");
    FAIL() << "no error";
  } catch (const platform::FileError& error) {
    EXPECT_EQ(error.Number(), 53);
  }
}

}  // namespace
}  // namespace booktune::circuit
