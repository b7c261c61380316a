// The fixture every component test starts from: the fresh temporary simulation folder of
// FolderTest (folder_test.h), all module state reset, and a scripted console as the active
// console.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "support/folder_test.h"
#include "terminal/scripted_console.h"

namespace booktune::testing {

class ToolkitTest : public FolderTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Replaces the console with a new one that plays the script (key_script.h).
  terminal::ScriptedConsole& Keys(std::string_view script, bool mousePresent = true);
  terminal::ScriptedConsole& Console() { return *console_; }

  // Screen helpers: row r as UTF-8 text; columns from..to of row r; attribute of a cell.
  std::string Row(int r) const;
  std::string Cells(int r, int from, int to) const;
  int Attr(int r, int c) const;

 private:
  std::unique_ptr<terminal::ScriptedConsole> console_;
};

}  // namespace booktune::testing
