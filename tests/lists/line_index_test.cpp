/*
 * Pins the byte layout of a line index record by packing an offset, comparing the bytes and
 * reading the offset back.
 */
#include "lists/line_index.h"
#include "support/table_case.h"

#include <gtest/gtest.h>

namespace booktune::lists {
namespace {

TEST(LineIndexTest, RecordsAreFourBytesLittleEndianAndSigned) {
  const std::vector<testing::TestCase<long long, std::string>> cases = {
      {0, std::string("\0\0\0\0", 4)},
      {0x12345678, "\x78\x56\x34\x12"},
      {258, std::string("\x02\x01\0\0", 4)},
      {kLargestLineOffset, "\xff\xff\xff\x7f"},
  };
  testing::ForEachCase(cases, [&](const long long& offset, const std::string& bytes) {
    std::string records;
    AppendLineIndexRecord(records, offset);
    EXPECT_EQ(records, bytes);
    EXPECT_EQ(LineIndexOffset(records.data()), offset);
  });
  // The last byte is the highest, and its 0x80 sets the sign bit, so these four bytes read as
  // -2147483648.
  EXPECT_LT(LineIndexOffset("\x00\x00\x00\x80"), 0) << "a damaged record reads negative";
}

}  // namespace
}  // namespace booktune::lists
