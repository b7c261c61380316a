// The fixture of the settings dialogs' tests: the circuit's zab.cnf and the main folder's
// ..\zab.cnf written and read back as bytes, with the store as the program sets it
// (scrambling on, the modulus as the files show it).
#pragma once

#include <string>
#include <string_view>

#include "config/config_store.h"
#include "terminal/scripted_console.h"
#include "support/toolkit_test.h"

namespace booktune::settings {

class SettingsTest : public testing::ToolkitTest {
 protected:
  void SetUp() override {
    testing::ToolkitTest::SetUp();
    config::ConfigStore().scrambleOnWrite = true;
  }
  // Settings as the simulation scrambles them, enough of them to show the modulus.
  static std::string Scrambled(std::initializer_list<std::string_view> plain,
                               int modulus = config::kDefaultScrambleModulus) {
    std::string text;
    for (std::string_view line : plain) (text += config::ScrambleText(line, modulus)) += "\r\n";
    return text;
  }
  // Lines joined with CR LF, each one ended by it.
  static std::string Lines(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (std::string_view line : lines) (text += line) += "\r\n";
    return text;
  }
  void SetCircuitConfig(std::string_view bytes) { testing::WriteFile("zab.cnf", bytes); }
  void SetMainConfig(std::string_view bytes) { testing::WriteFile(MainFolder() / "zab.cnf", bytes); }
  std::string CircuitConfig() const { return testing::ReadFile("zab.cnf"); }
  std::string MainConfig() const { return testing::ReadFile(MainFolder() / "zab.cnf"); }

  // Runs the editor until the script is used up, to look at the dialog while it is open.
  template <typename Editor>
  void RunUntilIdle(Editor editor, std::string_view script) {
    Keys(script);
    EXPECT_THROW(editor(), terminal::ScriptExhausted);
  }
};

}  // namespace booktune::settings
