/*
 * Prepares an end-to-end run in three steps: a circuit is generated on disk, the program starts
 * with that folder as its working directory, and the caller holds back its keys until the menu is
 * drawn.
 */
#include "e2e/program_harness.h"

#include <cstdlib>
#include <utility>

namespace booktune::e2e {

std::string ProgramPath() {
  const char* path = std::getenv("BOOKTUNE_BIN");
  // An empty BOOKTUNE_BIN still counts as set, since only a null pointer selects the path fixed at
  // build time.
  return path != nullptr ? path : BOOKTUNE_PATH;
}

tools::GeneratedCircuit GenerateTestCircuit(const std::filesystem::path& mainFolder, int cards,
                                            int wrestlers, const std::string& name) {
  tools::CircuitOptions options;
  options.out = mainFolder;
  options.circuit = name;
  options.cards = cards;
  options.wrestlers = wrestlers;
  return tools::GenerateCircuit(options);
}

std::unique_ptr<TerminalRun> StartProgram(const std::filesystem::path& circuitFolder,
                                          const std::vector<std::string>& arguments,
                                          std::vector<std::string> environment) {
  TerminalOptions options;
  options.workingDirectory = circuitFolder.string();
  options.environment = std::move(environment);
  return std::make_unique<TerminalRun>(ProgramPath(), arguments, options);
}

::testing::AssertionResult AtMainMenu(TerminalRun& run) {
  if (!run.WaitForText("Please make your choice !"))
    return ::testing::AssertionFailure() << "no main menu on the screen:\n" << run.ScreenText();
  // The question can appear before the rest of the screen is finished, and callers go on to check
  // single cells.
  run.WaitForQuiet();
  return ::testing::AssertionSuccess();
}

}  // namespace booktune::e2e
