// The fixture every component test starts from: a fresh temporary simulation folder
// (main/ with a circuit folder main/circuit/ as the current directory, so that "..\" names
// reach main/), all module state reset, and a scripted console as the active console.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/scripted_console.h"

namespace booktune::testing {

class ToolkitTest : public ::testing::Test {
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

  const std::filesystem::path& MainFolder() const { return main_; }
  const std::filesystem::path& CircuitFolder() const { return circuit_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path root_;
  std::filesystem::path main_;
  std::filesystem::path circuit_;
  std::unique_ptr<terminal::ScriptedConsole> console_;
};

// File helpers (POSIX paths, relative to the current directory or absolute).
void WriteFile(const std::filesystem::path& path, std::string_view bytes);
std::string ReadFile(const std::filesystem::path& path);
// Names in a folder, sorted, hidden ones included.
std::vector<std::string> FolderNames(const std::filesystem::path& folder = ".");

// The DOS error number of the FileError that the action throws; 0 when it throws none.
int FileErrorNumberOf(const std::function<void()>& action);

}  // namespace booktune::testing
