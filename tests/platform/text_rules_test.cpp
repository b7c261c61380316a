/*
 * Pins down the text helpers with literal bytes and numbers: case change, blank trimming, sort
 * order, menu labels, and number parsing and rounding. Where a rule has many inputs, a table pairs
 * each input with its result and ForEachCase hands the rows to a lambda. The tests need no fixture
 * or order; the one process-wide setting touched is the C locale, which the first test sets back
 * to "C".
 */
#include "platform/text_rules.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/table_case.h"

namespace booktune::platform {
namespace {

using testing::ForEachCase;
using testing::TestCase;

TEST(TextRulesTest, CaseChangesOnlyAsciiLettersWhateverTheLocale) {
  std::setlocale(LC_ALL, "C.UTF-8");
  // @ [ ` { stand directly outside A-Z and a-z, so a range check off by one would change them; the
  // bytes above 127 must pass untouched.
  const std::string mixed = "Ad&Vanced \x80\x9a\xa5 Z@[`{";
  EXPECT_EQ(AsciiLower(mixed), "ad&vanced \x80\x9a\xa5 z@[`{");
  EXPECT_EQ(AsciiUpper(mixed), "AD&VANCED \x80\x9a\xa5 Z@[`{");
  std::setlocale(LC_ALL, "C");
}

TEST(TextRulesTest, TrimTakesSpacesOnly) {
  EXPECT_EQ(TrimBlanks("  a b  "), "a b");
  // A tab is no blank here, though Val below skips one before a number.
  EXPECT_EQ(TrimBlanks("\ta\t"), "\ta\t");
  EXPECT_EQ(TrimBlanks("   "), "");
  EXPECT_EQ(TrimLeadingBlanks("  a "), "a ");
  EXPECT_EQ(TrimTrailingBlanks("  a "), "  a");
}

TEST(TextRulesTest, NamesSortByUnsignedByteCodes) {
  using Pair = std::pair<std::string, std::string>;
  // As signed chars, 0x80 would be -128 and sort before 'Z' (90); as unsigned it is 128 and sorts
  // after. Equal names give false, as a strict ordering needs.
  const std::vector<TestCase<Pair, bool>> cases = {
      {{"Abe", "abe"}, true},      // capitals before small letters
      {{"Zed", "\x80ric"}, true},  // a byte above 127 after every ASCII letter
      {{"\x80", "\xff"}, true},
      {{"Ann", "Anna"}, true},     // a text before a longer one it begins
      {{"Anna", "Ann"}, false},
      {{"Ann", "Ann"}, false},
      {{" Ann", "Ann"}, true},     // blanks count as they stand
  };
  ForEachCase(cases, [](const Pair& names, bool before) {
    EXPECT_EQ(SortsBefore(names.first, names.second), before);
  });
}

TEST(TextRulesTest, HotKeyLetterAndShownLabel) {
  using LetterAndText = std::pair<char, std::string_view>;
  // The hot key is the character after the &, in lower case, and '\0' where none follows; the
  // label loses the & either way.
  const std::vector<TestCase<std::string_view, LetterAndText>> cases = {
      {"Ad&vanced Options 1", {'v', "Advanced Options 1"}},
      {"Match Options &2", {'2', "Match Options 2"}},
      {"&OK", {'o', "OK"}},
      {"~&OK", {'o', "~OK"}},
      {"No key", {'\0', "No key"}},
      {"Trailing&", {'\0', "Trailing"}},
  };
  ForEachCase(cases, [](std::string_view label, const LetterAndText& shown) {
    EXPECT_EQ(HotKeyLetter(label), shown.first);
    EXPECT_EQ(LabelText(label), shown.second);
  });
}

TEST(TextRulesTest, ValReadsTheLeadingNumber) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  // Reading stops at the first character that doesn't fit, so "- 5" has no digits and gives 0.
  // Overflow clamps: 2147483648 is one past the maximum and gives kMax. The long run of zeros
  // shows that value, not digit count, decides this.
  const std::vector<TestCase<std::string_view, std::int32_t>> cases = {
      {"", 0},           {"   ", 0},       {"42", 42},          {"  42", 42},
      {"\t-7", -7},      {"+8", 8},        {"12abc", 12},       {"1.5", 1},
      {"abc", 0},        {"- 5", 0},       {"999", 999},        {"2147483647", kMax},
      {"2147483648", kMax}, {"-2147483648", kMin}, {"-99999999999999999999", kMin},
      {"0000000000000000000000012", 12},
  };
  ForEachCase(cases, [](std::string_view text, std::int32_t value) { EXPECT_EQ(Val(text), value); });
}

TEST(TextRulesTest, DecimalValReadsAFraction) {
  // No exponent is read: "1e3" stops at the e and gives 1.
  const std::vector<TestCase<std::string_view, double>> cases = {
      {"1.5", 1.5}, {" -.25", -0.25}, {"2.5x", 2.5}, {"3", 3}, {"x", 0}, {"7.", 7}, {"1e3", 1},
  };
  ForEachCase(cases, [](std::string_view text, double value) { EXPECT_DOUBLE_EQ(DecimalVal(text), value); });
}

TEST(TextRulesTest, NearestTakesHalvesToTheEvenNeighbour) {
  EXPECT_EQ(Nearest(2.5), 2);
  EXPECT_EQ(Nearest(3.5), 4);
  EXPECT_EQ(Nearest(-0.5), 0);
  EXPECT_EQ(Nearest(-1.5), -2);
  EXPECT_EQ(Nearest(8.67), 9);
  EXPECT_EQ(Nearest(8.2), 8);
}

}  // namespace
}  // namespace booktune::platform
