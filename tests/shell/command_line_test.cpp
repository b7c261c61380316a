/*
 * Checks how the program's banner reads and how text is cut into fields and the host's command
 * line into two words and a number. The inputs and expected results stand in tables, and the
 * functions work on text alone, so no fixture is needed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string_view>
#include <tuple>
#include <vector>

#include "shell/command_line.h"
#include "support/table_case.h"

namespace booktune::shell {
namespace {

using testing::ForEachCase;
using testing::TestCase;

TEST(CommandLine, BannerCarriesTheBuildNumber) {
  EXPECT_EQ(BannerText(), "ZAB 7 Booktune - Build 4.108");
}

// Fields count from one, and a leading separator makes the first one empty, so "PVERSION" is field
// 2. A number past the last field also gives an empty text, so a caller cannot tell the two apart.
TEST(CommandLine, FieldOf) {
  using FieldQuery = std::tuple<std::string_view, std::string_view, int>;  // text, separator, n
  const std::vector<TestCase<FieldQuery, std::string_view>> cases = {
      {{"#PVERSION#4.108#", "#", 1}, ""},      {{"#PVERSION#4.108#", "#", 2}, "PVERSION"},
      {{"#PVERSION#4.108#", "#", 3}, "4.108"}, {{"#PVERSION#4.108#", "#", 4}, ""},
      {{"#PVERSION#4.108#", "#", 5}, ""},      {{"a--b--c", "--", 3}, "c"},
      {{"abc", "#", 1}, "abc"},                {{"abc", "#", 2}, ""},
  };
  ForEachCase(cases, [](const FieldQuery& query, std::string_view field) {
    const auto& [text, separator, n] = query;
    EXPECT_EQ(FieldOf(text, separator, n), field);
  });
}

// A word with no blank after it does not count as the first word, so "single" leaves both names at
// "." and the number at 0. In "zab7  save" the second blank closes an empty folder; "save" then
// stands in the number's place and reads as 0.
TEST(CommandLine, SplitsTheHostsWords) {
  using Words = std::tuple<std::string_view, std::string_view, std::int32_t>;  // word1, folder, number
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  const std::vector<TestCase<std::string_view, Words>> cases = {
      {"", {".", ".", 0}},
      {"single", {".", ".", 0}},
      {"   single", {".", ".", 0}},
      {"zab7 save", {"zab7", "save", 0}},
      {"zab7 save 12", {"zab7", "save", 12}},
      {"zab7 save   7 rest", {"zab7", "save", 7}},
      {"  ZAB7 Save\\Dir 3", {"ZAB7", "Save\\Dir", 3}},
      {"zab7 save x", {"zab7", "save", 0}},
      {"zab7 save -4", {"zab7", "save", -4}},
      {"zab7  save", {"zab7", "", 0}},  // the second blank follows at once: the folder is empty
      // held at the limits
      {"zab7 save 99999999999999999999999", {"zab7", "save", kMax}},
      {"zab7 save -99999999999999999999999", {"zab7", "save", kMin}},
  };
  ForEachCase(cases, [](std::string_view text, const Words& words) {
    const HostCommandLine line = SplitCommandLine(text);
    EXPECT_EQ(line.word1, std::get<0>(words));
    EXPECT_EQ(line.folder, std::get<1>(words));
    EXPECT_EQ(line.number, std::get<2>(words));
  });
}

}  // namespace
}  // namespace booktune::shell
