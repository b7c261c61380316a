/*
 * Pins down how numbers become lines of text and are read back, how text is padded, and how a card
 * number leads to the name of its file. Val and NumberLine have to fit each other, so that a
 * number written as a line is read back unchanged.
 */
#include "circuit/number_lines.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "circuit/circuit_data.h"
#include "platform/text_rules.h"
#include "support/table_case.h"

namespace booktune::circuit {
namespace {

// A number line reads as Val reads its text.
TEST(NumberLine, ReadsTheNumberALineHolds) {
  // A text that does not start with a number gives 0, not an error. Blanks and tabs may stand
  // before the sign but not behind it, so "- 5" is 0.
  const std::vector<testing::TestCase<std::string, std::int32_t>> cases = {
      {"", 0},
      {"   ", 0},
      {" 42", 42},
      {"42 ", 42},
      {"\t-7\t", -7},
      {"+5", 5},
      {"007", 7},
      {"-0", 0},
      {"abc", 0},
      {"- 5", 0},
      {"12abc", 12},     // leading digits, the rest ignored
      {"1.5", 1},
      {"3 4", 3},
      {"2147483647", INT_MAX},
      {"2147483648", INT_MAX},  // beyond 32 bits: clamped
      {"99999999999999999999999999", INT_MAX},
      {"-2147483648", INT_MIN},
      {"-2147483649", INT_MIN},
      {"-99999999999999999999999999", INT_MIN},
  };
  testing::ForEachCase(cases, [](const std::string& line, std::int32_t number) {
    EXPECT_EQ(platform::Val(line), number);
  });
}

TEST(NumberLine, BlankOrMinusInFront) {
  EXPECT_EQ(NumberLine(5), " 5");
  EXPECT_EQ(NumberLine(0), " 0");
  EXPECT_EQ(NumberLine(-5), "-5");
  EXPECT_EQ(NumberLine(INT_MIN), "-2147483648");
  EXPECT_EQ(NumberLine(INT_MAX), " 2147483647");
  EXPECT_EQ(PlainNumber(5), "5");
  EXPECT_EQ(PlainNumber(-5), "-5");
  for (int value : {0, 1, -1, 17, INT_MAX, INT_MIN}) EXPECT_EQ(platform::Val(NumberLine(value)), value);
}

// One copy of the fill text goes in for each missing character, whatever its length: "7" lacks two
// for width 3, so "ab" is put in twice and the result is five long.
TEST(PadLeft, PadsButNeverCuts) {
  EXPECT_EQ(PadLeft("1", 3, "0"), "001");
  EXPECT_EQ(PadLeft("12", 3, "0"), "012");
  EXPECT_EQ(PadLeft("123", 3, "0"), "123");
  EXPECT_EQ(PadLeft("1000", 3, "0"), "1000");
  EXPECT_EQ(PadLeft("", 2, " "), "  ");
  EXPECT_EQ(PadLeft("7", 3, "ab"), "abab7");
  EXPECT_EQ(PadLeft("7", -4, "0"), "7");
}

// The chunk is (card - 1) / 30 + 1 in whole numbers: card 30 gives 1, card 31 gives 2. Card 29971
// gives 1000, and the extension grows to four digits.
TEST(ChunkFileName, ThirtyCardsToAFile) {
  const std::vector<testing::TestCase<int, std::string>> cases = {
      {1, "cardra.001"},    {30, "cardra.001"},    {31, "cardra.002"},
      {60, "cardra.002"},   {61, "cardra.003"},    {1000, "cardra.034"},
      {29970, "cardra.999"}, {29971, "cardra.1000"},
  };
  testing::ForEachCase(cases, [&](int card, const std::string& file) { EXPECT_EQ(ChunkFileName("cardra", card), file) << "card "; });
  EXPECT_EQ(ChunkNumberText(1), "001");
  EXPECT_EQ(ChunkNumberText(34), "034");
  EXPECT_EQ(ChunkNumberText(999), "999");
  EXPECT_EQ(ChunkNumberText(1000), "1000");
}

}  // namespace
}  // namespace booktune::circuit
