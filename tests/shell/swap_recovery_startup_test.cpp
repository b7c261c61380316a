// Start-up finishes a card deletion that was cut off before it loads the card list, and
// tells the user once.
#include <gtest/gtest.h>

#include <filesystem>

#include "../../tools/circuit_generation.h"
#include "circuit/card_deletion.h"
#include "circuit/circuit_data.h"
#include "terminal/scripted_console.h"
#include "shell/main_menu.h"
#include "support/toolkit_test.h"

namespace booktune::shell {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;

class SwapRecoveryStartUpTest : public testing::ToolkitTest {};

TEST_F(SwapRecoveryStartUpTest, ACutDeletionIsCompletedBeforeTheCardListIsLoadedAndToldOnce) {
  tools::CircuitOptions options;
  options.out = MainFolder();
  options.circuit = CircuitFolder().filename().string();
  options.cards = 40;
  options.wrestlers = 12;
  tools::GenerateCircuit(options);
  circuit::LoadCardList();
  circuit::BeginSwap(circuit::CardDeletionBuild());
  for (char family : std::string_view("srfct"))
    circuit::RebuildFamily(circuit::CardFilePrefix(family),
                           circuit::CardFilePrefix(family, circuit::CardFileCopy::kNew), {1});
  circuit::RebuildOverview({1});
  circuit::RebuildCardInfo({1});
  // Cut after card.inf became the backup: no card.inf, the card list cannot be loaded.
  circuit::RunSwapCutOff(circuit::CardDeletionSwap(), 5);
  ASSERT_FALSE(fs::exists("card.inf"));

  Keys("");
  EXPECT_THROW(RunProgram("zab7 save 1"), terminal::ScriptExhausted);
  const std::string screen = Console().ScreenText();
  EXPECT_NE(screen.find("A card deletion was cut off before it had"), std::string::npos) << screen;
  EXPECT_NE(screen.find("finished. It has now been completed: the card is"), std::string::npos) << screen;
  EXPECT_NE(screen.find("OK"), std::string::npos) << screen;
  EXPECT_EQ(ReadFile("card.inf"), " 39\r\n");

  // The next start goes straight to the menu, on the new files.
  Keys("");
  EXPECT_THROW(RunProgram("zab7 save 1"), terminal::ScriptExhausted);
  EXPECT_EQ(Console().ScreenText().find("was cut off"), std::string::npos);
  EXPECT_NE(Console().ScreenText().find("Please make your choice !"), std::string::npos);
  EXPECT_EQ(circuit::Circuit().CardCount, 39);
  EXPECT_EQ(circuit::Circuit().CardDatabaseCorrupt, 0);
}

}  // namespace
}  // namespace booktune::shell
