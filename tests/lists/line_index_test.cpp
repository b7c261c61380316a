#include "lists/line_index.h"

#include <gtest/gtest.h>

namespace booktune::lists {
namespace {

TEST(LineIndexTest, RecordsAreFourBytesLittleEndianAndSigned) {
  struct Case {
    long long offset;
    std::string bytes;
  } cases[] = {
      {0, std::string("\0\0\0\0", 4)},
      {0x12345678, "\x78\x56\x34\x12"},
      {258, std::string("\x02\x01\0\0", 4)},
      {kLargestLineOffset, "\xff\xff\xff\x7f"},
  };
  for (const Case& c : cases) {
    std::string records;
    AppendLineIndexRecord(records, c.offset);
    EXPECT_EQ(records, c.bytes) << c.offset;
    EXPECT_EQ(LineIndexOffset(records.data()), c.offset) << c.offset;
  }
  EXPECT_LT(LineIndexOffset("\x00\x00\x00\x80"), 0) << "a damaged record reads negative";
}

}  // namespace
}  // namespace booktune::lists
