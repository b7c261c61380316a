#include <gtest/gtest.h>

#include <filesystem>

#include "circuit/circuit_data.h"
#include "circuit/circuit_test_files.h"
#include "platform/file_error.h"
#include "support/toolkit_test.h"

namespace booktune::circuit {
namespace {

using namespace std::string_literals;

using testing::CrLf;
using testing::HeatFile;
using testing::ReadFile;
using testing::WriteFile;
using testing::WrestlerRecordLines;

class WriteWrestlerDatabaseTest : public testing::ToolkitTest {
 protected:
  // Two records as the simulation might have left them: a count without its blank, number
  // lines with blanks behind, lines 4 to 18 with blanks and bytes above 127.
  void SetUp() override {
    testing::ToolkitTest::SetUp();
    std::vector<std::string> lines = {"2"};
    for (auto record : {WrestlerRecordLines("Strix", " 80 ", "100"),
                        WrestlerRecordLines("Arv \x84mbleton", "65", " -3")}) {
      record[5] = "  spaced line  ";
      record[9] = "";
      lines.insert(lines.end(), record.begin(), record.end());
    }
    original_ = CrLf(lines);
    WriteFile("circdb.dat", original_);
    WriteFile("card.wht", HeatFile({4, 6}));
    LoadWrestlerData();
  }

  // The expected file: the count as a number line, lines 2 and 3 as plain digits.
  std::string Expected(int push1, int contract1, int push2, int contract2) const {
    std::vector<std::string> lines = {" 2"};
    auto one = WrestlerRecordLines("Strix", std::to_string(push1), std::to_string(contract1));
    auto two = WrestlerRecordLines("Arv \x84mbleton", std::to_string(push2), std::to_string(contract2));
    for (auto* record : {&one, &two}) {
      (*record)[5] = "  spaced line  ";
      (*record)[9] = "";
      lines.insert(lines.end(), record->begin(), record->end());
    }
    return CrLf(lines);
  }

  std::string original_;
};

TEST_F(WriteWrestlerDatabaseTest, WritesPushAndContractAndKeepsThePreviousDatabase) {
  Circuit().WrestlerPush[1] = 55;
  Circuit().WrestlerContract[2] = 999;
  Circuit().WrestlerContract[1] = -12;
  WriteWrestlerDatabase();
  EXPECT_EQ(ReadFile("circdb.dat"), Expected(55, -12, 65, 999));
  EXPECT_EQ(ReadFile("circdb.old"), original_);
  EXPECT_FALSE(std::filesystem::exists("circdb.new"));
}

TEST_F(WriteWrestlerDatabaseTest, WhatStandsAfterACtrlZIsCarriedAlong) {
  const std::string rest = "\x1a 3\r\nLate Record\r\n\x1a\x00 end"s;
  struct Case {
    const char* name;
    std::string between;  // after the records, before the Ctrl+Z
  } cases[] = {
      {"right after the records", ""},
      {"after lines beyond the count", "extra\r\nlines\r\n"},
  };
  for (const Case& c : cases) {
    WriteFile("circdb.dat", original_ + c.between + rest);
    Circuit().WrestlerPush[1] = 55;
    WriteWrestlerDatabase();
    EXPECT_EQ(ReadFile("circdb.dat"), Expected(55, 100, 65, -3) + rest) << c.name;
  }
}

TEST_F(WriteWrestlerDatabaseTest, ReplacesAnEarlierBackup) {
  WriteFile("circdb.old", "an earlier backup\r\n");
  WriteWrestlerDatabase();
  EXPECT_EQ(ReadFile("circdb.dat"), Expected(80, 100, 65, -3));
  EXPECT_EQ(ReadFile("circdb.old"), original_);

  // The next change keeps the state before it.
  const std::string before = ReadFile("circdb.dat");
  Circuit().WrestlerPush[2] = 1;
  WriteWrestlerDatabase();
  EXPECT_EQ(ReadFile("circdb.dat"), Expected(80, 100, 1, -3));
  EXPECT_EQ(ReadFile("circdb.old"), before);
}

TEST_F(WriteWrestlerDatabaseTest, AStaleNewFileIsReplaced) {
  WriteFile("circdb.new", "left from an interrupted run\r\n");
  WriteWrestlerDatabase();
  EXPECT_EQ(ReadFile("circdb.dat"), Expected(80, 100, 65, -3));
  EXPECT_FALSE(std::filesystem::exists("circdb.new"));
}

TEST_F(WriteWrestlerDatabaseTest, ADatabaseThatEndsEarlyChangesNoFile) {
  // The last line of the last record is missing.
  const std::string shortened = original_.substr(0, original_.rfind("\r\n", original_.size() - 3) + 2);
  WriteFile("circdb.dat", shortened);
  WriteFile("circdb.old", "backup\r\n");
  try {
    WriteWrestlerDatabase();
    FAIL() << "no error";
  } catch (const platform::FileError& error) {
    EXPECT_EQ(error.Number(), 62);
  }
  EXPECT_EQ(ReadFile("circdb.dat"), shortened);
  EXPECT_EQ(ReadFile("circdb.old"), "backup\r\n");
  EXPECT_FALSE(std::filesystem::exists("circdb.new"));
}

TEST_F(WriteWrestlerDatabaseTest, RecordsBeyondTheTablesAreCopiedUnchanged) {
  // The file gained a third record after the tables were loaded.
  std::vector<std::string> lines = {" 3"};
  for (auto record : {WrestlerRecordLines("Strix", "80", "100"), WrestlerRecordLines("Arv", "65", "-3"),
                      WrestlerRecordLines("Vanta", " 70", " 5")})
    lines.insert(lines.end(), record.begin(), record.end());
  WriteFile("circdb.dat", CrLf(lines));
  Circuit().WrestlerPush[2] = 11;
  WriteWrestlerDatabase();
  lines[1 + 18 + 1] = "11";
  EXPECT_EQ(ReadFile("circdb.dat"), CrLf(lines));
}

// A database many reads long: records that lie whole in a read and records that run across
// its end, lines that end in CR LF and lines that end in a line feed alone, in whole records
// and in part of one; records whose push changes and runs of records that stay as they are.
// Every record is read into the tables, and written back with CR LF and every line as it
// was but the numbers; card.wht of as many lines is read whole too.
TEST_F(WriteWrestlerDatabaseTest, ADatabaseOfManyReadsIsReadAndWrittenWhole) {
  const int count = 3000;
  auto NewPush = [](int r) { return r % 90 + (r % 3 == 0 ? 1 : 0); };
  std::string bytes = std::to_string(count) + "\r\n";
  std::vector<std::string> expected = {" " + std::to_string(count)};
  for (int r = 1; r <= count; ++r) {
    // A push written as the rewrite writes it (no blank before it) on most records.
    const std::string pushLine = (r % 4 == 0 ? " " : "") + std::to_string(r % 90);
    auto record = WrestlerRecordLines("W" + std::to_string(r * 7919 % count), pushLine, std::to_string(-r));
    record[6] = std::string(size_t(r % 61), 'x');
    for (size_t k = 0; k < record.size(); ++k)
      bytes += record[k] + (r % 7 == 0 || (r % 5 == 0 && k == 9) ? "\n" : "\r\n");
    record[1] = std::to_string(NewPush(r));
    record[2] = std::to_string(-r);
    expected.insert(expected.end(), record.begin(), record.end());
  }
  WriteFile("circdb.dat", bytes);
  std::vector<int> heat;
  for (int r = 1; r <= count; ++r) heat.push_back(r % 10 + 1);
  WriteFile("card.wht", HeatFile(heat));
  LoadWrestlerData();

  CircuitTables& tables = Circuit();
  ASSERT_EQ(tables.WrestlerCount, count);
  for (int i = 1; i <= count; ++i) {
    const int r = tables.WrestlerRecord[size_t(i)];
    EXPECT_EQ(tables.WrestlerNames[size_t(i)], "W" + std::to_string(r * 7919 % count)) << "position " << i;
    if (i > 1) {
      EXPECT_LT(tables.WrestlerNames[size_t(i) - 1], tables.WrestlerNames[size_t(i)]);
    }
  }
  for (int r = 1; r <= count; ++r) {
    EXPECT_EQ(tables.WrestlerPush[size_t(r)], r % 90) << "record " << r;
    EXPECT_EQ(tables.WrestlerContract[size_t(r)], -r) << "record " << r;
    EXPECT_EQ(tables.WrestlerHeat[size_t(r)], r % 10 + 1) << "record " << r;
    tables.WrestlerPush[size_t(r)] = NewPush(r);
  }
  WriteWrestlerDatabase();
  EXPECT_EQ(ReadFile("circdb.dat"), CrLf(expected));
}

// Records that stay as they are go out many at a time from the read buffer; one that ends
// exactly where the first read (64 KiB) ends is the last of its run, and the records of the
// next read follow it unchanged.
TEST_F(WriteWrestlerDatabaseTest, RecordsThatEndWithARead) {
  const std::string header = "1000\r\n";
  auto record = [](int r, size_t pad) {
    auto lines = WrestlerRecordLines("W" + std::to_string(r), std::to_string(r % 50), std::to_string(r % 9));
    lines[6] = std::string(pad, 'p');
    return lines;
  };
  auto bytesOf = [](const std::vector<std::string>& lines) { return CrLf(lines).size(); };
  std::vector<std::vector<std::string>> records;
  size_t total = header.size();
  while (records.size() < 1000) {
    const int r = int(records.size()) + 1;
    size_t pad = 40;
    if (total < 65536 && total + 2 * bytesOf(record(r, 40)) >= 65536) pad = 65536 - total - bytesOf(record(r, 0));
    records.push_back(record(r, pad));
    total += bytesOf(records.back());
  }
  std::vector<std::string> lines;
  for (const auto& one : records) lines.insert(lines.end(), one.begin(), one.end());
  WriteFile("circdb.dat", header + CrLf(lines));
  WriteFile("card.wht", HeatFile(std::vector<int>(1000, 1)));
  LoadWrestlerData();
  ASSERT_EQ(Circuit().WrestlerCount, 1000);

  // A push changed in the first read and one in the third.
  for (int r : {3, 900}) {
    Circuit().WrestlerPush[size_t(r)] = 77;
    lines[size_t(r - 1) * 18 + 1] = "77";
  }
  WriteWrestlerDatabase();
  EXPECT_EQ(ReadFile("circdb.dat"), " 1000\r\n" + CrLf(lines));
}

TEST_F(WriteWrestlerDatabaseTest, AMissingDatabaseIsError53) {
  std::filesystem::remove("circdb.dat");
  try {
    WriteWrestlerDatabase();
    FAIL() << "no error";
  } catch (const platform::FileError& error) {
    EXPECT_EQ(error.Number(), 53);
  }
}

}  // namespace
}  // namespace booktune::circuit
