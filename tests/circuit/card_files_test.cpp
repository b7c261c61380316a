#include <gtest/gtest.h>

#include "circuit/circuit_data.h"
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

class ExtractCardRecordTest : public testing::ToolkitTest {};

TEST_F(ExtractCardRecordTest, CopiesTheContentLinesOfTheCardsPosition) {
  struct Case {
    int card;
    std::string file;
    int position;
  } cases[] = {{1, "cardra.001", 1}, {30, "cardra.001", 30}, {31, "cardra.002", 1},
               {1000, "cardra.034", 10}};
  for (const auto& c : cases) {
    const int first = c.card - c.position + 1;
    WriteFile(c.file, CardFile(30, first));
    ExtractCardRecord("cardra", c.card, "cardra.out");
    const std::string name = "card " + std::to_string(c.card);
    EXPECT_EQ(ReadFile("cardra.out"), CrLf({name + " 1", name + " 2"})) << "card " << c.card;
  }
}

TEST_F(ExtractCardRecordTest, RecordsOfDifferentLengthsAndAnEmptyOne) {
  WriteFile("cardsa.001", CardRecord(3, "a") + CardRecord(0) + CardRecord(1, "c"));
  ExtractCardRecord("cardsa", 2, "out.txt");
  EXPECT_EQ(ReadFile("out.txt"), "");
  ExtractCardRecord("cardsa", 3, "out.txt");
  EXPECT_EQ(ReadFile("out.txt"), CrLf({"c 1"}));
}

TEST_F(ExtractCardRecordTest, ReplacesAnExistingOutputFile) {
  WriteFile("cardra.001", CardFile(2));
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
  EXPECT_EQ(ReadFile("cardra.out"), "");
}

TEST_F(ExtractCardRecordTest, AHugeLineCountReadsOnlyToTheEnd) {
  WriteFile("cardra.001", "2000000000\r\nonly line\r\n");
  ExtractCardRecord("cardra", 1, "cardra.out");
  EXPECT_EQ(ReadFile("cardra.out"), CrLf({"only line"}));
}

TEST_F(ExtractCardRecordTest, AMissingCardFileIsError53) {
  try {
    ExtractCardRecord("cardra", 31, "cardra.out");
    FAIL() << "no error";
  } catch (const platform::FileError& error) {
    EXPECT_EQ(error.Number(), 53);
  }
}

}  // namespace
}  // namespace booktune::circuit
