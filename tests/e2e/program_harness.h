// The real program in an emulated terminal (vterm_harness.h) on a generated circuit: what
// every end-to-end test of the program sets up before its first key.
//
//   made_ = GenerateTestCircuit(MainFolder(), 45, 30);
//   run_ = StartProgram(made_.circuitFolder);            // "zab7 save 1" in the circuit folder
//   ASSERT_TRUE(AtMainMenu(*run_));
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../../tools/circuit_generation.h"
#include "e2e/vterm_harness.h"

namespace booktune::e2e {

// The program under test: BOOKTUNE_BIN when it is set, else the one this build made.
std::string ProgramPath();

// A circuit of `cards` cards and `wrestlers` wrestlers, folder `name`, in the main folder.
tools::GeneratedCircuit GenerateTestCircuit(const std::filesystem::path& mainFolder, int cards,
                                            int wrestlers, const std::string& name = "demo");

// The program started in the circuit's folder with these arguments and extra environment
// ("NAME=value" entries).
std::unique_ptr<TerminalRun> StartProgram(const std::filesystem::path& circuitFolder,
                                          const std::vector<std::string>& arguments = {"zab7", "save", "1"},
                                          std::vector<std::string> environment = {});

// Waits for the main menu's question, then for the output to settle; a failure shows the
// screen.
::testing::AssertionResult AtMainMenu(TerminalRun& run);

}  // namespace booktune::e2e
