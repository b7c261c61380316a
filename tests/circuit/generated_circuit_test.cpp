// The circuit generator's folders load as the simulation's own circuits do.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "../../tools/circuit_generation.h"
#include "circuit/circuit_data.h"
#include "config/config_store.h"
#include "support/toolkit_test.h"

namespace booktune::circuit {
namespace {

using testing::ReadFile;

// Runs the generator into the test's own folders, so that the loaders find its files without being
// given a path. The fixed default seed makes each run repeatable.
class GeneratedCircuitTest : public testing::ToolkitTest {
 protected:
  tools::GeneratedCircuit Generate(int cards, int wrestlers, std::uint64_t seed = 3) {
    tools::CircuitOptions options;
    options.out = MainFolder();
    options.circuit = CircuitFolder().filename().string();
    options.cards = cards;
    options.wrestlers = wrestlers;
    options.titles = 8;
    options.seed = seed;
    return tools::GenerateCircuit(options);
  }
};

TEST_F(GeneratedCircuitTest, LoadsIntoTheTables) {
  const auto made = Generate(61, 120);
  LoadCardList();
  EXPECT_EQ(Circuit().CardCount, 61);
  EXPECT_EQ(Circuit().CardDatabaseCorrupt, 0);
  // The tables count from 1 and the generator's lists from 0, so card 61 is cardNames[60].
  EXPECT_EQ(Circuit().CardList[61], made.cardNames[60]);

  LoadWrestlerData();
  const auto& t = Circuit();
  ASSERT_EQ(t.WrestlerCount, 120);
  // The range leaves out slot 0 and the cancel entry, which is not part of the sorted names.
  EXPECT_TRUE(std::is_sorted(t.WrestlerNames.begin() + 1, t.WrestlerNames.begin() + 121));
  for (int i = 1; i <= 120; ++i) {
    const int r = t.WrestlerRecord[i];
    EXPECT_EQ(t.WrestlerNames[i], made.wrestlerNames[r - 1]);
    EXPECT_EQ(t.WrestlerPush[r], made.push[r - 1]);
    EXPECT_EQ(t.WrestlerContract[r], made.contract[r - 1]);
    EXPECT_EQ(t.WrestlerHeat[r], made.heat[r - 1]);
  }
  // Injury values are not compared one by one; a single positive number shows that some generated
  // key matched a wrestler.
  EXPECT_GT(std::count_if(t.WrestlerInjury.begin(), t.WrestlerInjury.end(), [](int n) { return n > 0; }), 0);
}

TEST_F(GeneratedCircuitTest, ResultRecordsNameTheirTitlesBeforeTheClosingMark) {
  const auto made = Generate(30, 20);
  bool titleMatch = false;
  for (int card = 1; card <= 30 && !titleMatch; ++card) {
    // The record goes through a file, which each card overwrites, so it is read back before the
    // next one. The search ends at the first title found.
    ExtractCardRecord("cardra", card, "cardra.out");
    const std::string preview = ReadFile("cardra.out");
    for (const auto& title : made.titleNames) titleMatch |= preview.find(title + ".)") != std::string::npos;
  }
  EXPECT_TRUE(titleMatch);
}

TEST_F(GeneratedCircuitTest, TheDatabaseSurvivesARewrite) {
  Generate(5, 40);
  LoadWrestlerData();
  // This must be a copy: the second load refills the same shared tables, and a reference would
  // compare them with themselves.
  const CircuitTables before = Circuit();
  WriteWrestlerDatabase();
  LoadWrestlerData();
  EXPECT_EQ(Circuit().WrestlerNames, before.WrestlerNames);
  EXPECT_EQ(Circuit().WrestlerPush, before.WrestlerPush);
  EXPECT_EQ(Circuit().WrestlerContract, before.WrestlerContract);
}

TEST_F(GeneratedCircuitTest, TheSameSeedGivesTheSameFiles) {
  Generate(31, 30, 9);
  const std::string database = ReadFile("circdb.dat");
  const std::string results = ReadFile("cardra.002");
  Generate(31, 30, 9);
  EXPECT_EQ(ReadFile("circdb.dat"), database);
  EXPECT_EQ(ReadFile("cardra.002"), results);
  // Another seed must change the database, or the equal files above would prove nothing about the
  // seed.
  Generate(31, 30, 10);
  EXPECT_NE(ReadFile("circdb.dat"), database);
}

TEST_F(GeneratedCircuitTest, FewerCardsThanBeforeLeaveNoStaleCardFiles) {
  // The larger circuit comes first so that the smaller one has files to clear away, while the .002
  // file that 31 cards still need must remain.
  Generate(95, 10);
  Generate(31, 10);
  EXPECT_FALSE(std::filesystem::exists("cardsa.003"));
  EXPECT_TRUE(std::filesystem::exists("cardta.002"));
}

TEST_F(GeneratedCircuitTest, ConfigurationFilesReadBackThroughTheStore) {
  Generate(1, 1);
  const std::string main = ReadFile(MainFolder() / "zab.cnf");
  EXPECT_NE(main.find("\r\n_"), std::string::npos);  // some lines are scrambled
  // The two files share a name: "..\\zab.cnf" is the one in the main folder and "zab.cnf" the
  // circuit's own. Values are read through the store because a scrambled line would not be found
  // by searching the text.
  EXPECT_EQ(config::ReadConfigKey("..\\zab.cnf", "WinningStreakImportance"), "3");
  EXPECT_EQ(config::ReadConfigKey("..\\zab.cnf", "MaxMatchesPerCard"), "12");
  EXPECT_EQ(config::ReadConfigKey("zab.cnf", "NoInjuries"), "0");
  EXPECT_TRUE(std::filesystem::exists(MainFolder() / "plugins" / "ringmend" / "ringnote.hlp"));
}

}  // namespace
}  // namespace booktune::circuit
