/*
 * Checks at which sizes a terminal counts as too small for the 80 x 25 screen, and how the notice
 * is wrapped and cut to the columns and rows given.
 */
#include "terminal/internal/small_notice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace booktune::terminal {
namespace {

TEST(SmallNotice, OnlyASmallerTerminalIsTooSmall) {
  EXPECT_FALSE(TooSmallForScreen(80, 25));
  EXPECT_FALSE(TooSmallForScreen(200, 60));
  EXPECT_TRUE(TooSmallForScreen(79, 25));
  EXPECT_TRUE(TooSmallForScreen(80, 24));
  EXPECT_TRUE(TooSmallForScreen(0, 0));
}

TEST(SmallNotice, IsWrappedAtWordsToTheWidthThereIs) {
  std::vector<std::string> lines = SmallTerminalNotice(40, 10);
  const std::vector<std::string> expected = {
      "Booktune needs a terminal of at least 80",
      "x 25 characters; this one is 40 x 10.",
      "Make it larger, or press Ctrl+C to end",
      "Booktune.",
  };
  EXPECT_EQ(lines, expected);
}

TEST(SmallNotice, KeepsToTheRowsAndCutsWordsLongerThanARow) {
  // The whole notice takes four rows at this width, so a limit of two cuts it.
  EXPECT_EQ(SmallTerminalNotice(40, 2).size(), 2u);
  std::vector<std::string> narrow = SmallTerminalNotice(5, 30);
  ASSERT_FALSE(narrow.empty());
  // The first word has eight letters and is cut after five.
  EXPECT_EQ(narrow[0], "Bookt");
  for (const std::string& line : narrow) EXPECT_LE(line.size(), 5u);
  EXPECT_TRUE(SmallTerminalNotice(0, 5).empty());
  EXPECT_TRUE(SmallTerminalNotice(5, 0).empty());
}

}  // namespace
}  // namespace booktune::terminal
