#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "shell/command_line.h"

namespace booktune::shell {
namespace {

TEST(CommandLine, BannerCarriesTheBuildNumber) {
  EXPECT_EQ(BannerText(), "ZAB 7 Booktune - Build 4.108");
}

TEST(CommandLine, FieldOf) {
  struct Case {
    const char* text;
    const char* separator;
    int n;
    const char* field;
  } cases[] = {
      {"#PVERSION#4.108#", "#", 1, ""},      {"#PVERSION#4.108#", "#", 2, "PVERSION"},
      {"#PVERSION#4.108#", "#", 3, "4.108"}, {"#PVERSION#4.108#", "#", 4, ""},
      {"#PVERSION#4.108#", "#", 5, ""},      {"a--b--c", "--", 3, "c"},
      {"abc", "#", 1, "abc"},                {"abc", "#", 2, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FieldOf(c.text, c.separator, c.n), c.field) << c.text << " field " << c.n;
  }
}

TEST(CommandLine, SplitsTheHostsWords) {
  struct Case {
    const char* text;
    const char* word1;
    const char* folder;
    std::int32_t number;
  } cases[] = {
      {"", ".", ".", 0},
      {"single", ".", ".", 0},
      {"   single", ".", ".", 0},
      {"zab7 save", "zab7", "save", 0},
      {"zab7 save 12", "zab7", "save", 12},
      {"zab7 save   7 rest", "zab7", "save", 7},
      {"  ZAB7 Save\\Dir 3", "ZAB7", "Save\\Dir", 3},
      {"zab7 save x", "zab7", "save", 0},
      {"zab7 save -4", "zab7", "save", -4},
      {"zab7  save", "zab7", "", 0},  // the second blank follows at once: the folder is empty
      // held at the limits
      {"zab7 save 99999999999999999999999", "zab7", "save", std::numeric_limits<std::int32_t>::max()},
      {"zab7 save -99999999999999999999999", "zab7", "save", std::numeric_limits<std::int32_t>::min()},
  };
  for (const Case& c : cases) {
    HostCommandLine line = SplitCommandLine(c.text);
    EXPECT_EQ(line.word1, c.word1) << "'" << c.text << "'";
    EXPECT_EQ(line.folder, c.folder) << "'" << c.text << "'";
    EXPECT_EQ(line.number, c.number) << "'" << c.text << "'";
  }
}

}  // namespace
}  // namespace booktune::shell
