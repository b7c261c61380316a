// A small circuit for the wrestler editors' tests: five wrestlers whose sorted order differs
// from their record order, with heat, an injury file and the lines the editors must never
// touch.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "circuit/circuit_data.h"
#include "circuit/circuit_test_files.h"
#include "terminal/scripted_console.h"
#include "shell/program_state.h"
#include "support/toolkit_test.h"

namespace booktune::testing {

class WrestlerEditorTest : public ToolkitTest {
 public:
  using Editor = void (*)();

 protected:
  // Record order; sorted: Arv (2), Brom (4), Lev (5), Strix (1), Vanta (3).
  static std::vector<TestWrestler> Wrestlers() {
    return {{"Strix", 80, 100}, {"Arv", 65, -5}, {"Vanta", 70, 150}, {"Brom", 3, 12}, {"Lev", 40, 999}};
  }

  void SetUp() override {
    ToolkitTest::SetUp();
    Fresh();
  }

  // The circuit as it was at the start, for the next case of a table: files written again,
  // backups removed, every module's state reset and the tables loaded.
  void Fresh() {
    for (const char* name : {"circdb.old", "circdb.new", "card.fdw", "cardfdw.new"})
      std::filesystem::remove(name);
    shell::ResetProgramState();
    database_ = WrestlerDatabase(Wrestlers());
    WriteFile("circdb.dat", database_);
    WriteFile("card.wht", HeatFile({4, 6, 10, 1, 7}));
    WriteFile("card.inj", CrLf({"Vanta", " 3", " 4", " 12"}));
    circuit::LoadWrestlerData();
  }

  // Keys that move the highlight of a freshly opened wrestler list (on its cancel entry)
  // to sorted position i and confirm it.
  static std::string Pick(int i) {
    std::string keys = "{Home}";
    for (int k = 1; k < i; ++k) keys += "{Down}";
    return keys + "{Enter}";
  }

  // Line k (1 to 18) of record r of circdb.dat as it is on disk now.
  static std::string RecordLine(int r, int k) {
    std::string text = ReadFile("circdb.dat");
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
      lines.push_back(text.substr(from, at - from));
    return lines.at(size_t(1 + (r - 1) * 18 + k - 1));
  }

  // Plays the script to the editor's end: every key of it must be used.
  void Run(Editor editor, const std::string& script) {
    Keys(script);
    editor();
    EXPECT_EQ(Console().Pending(), 0u) << "keys left over";
  }
  // Plays the script until it is used up while the editor still waits for a key.
  void RunUntilIdle(Editor editor, const std::string& script) {
    Keys(script);
    EXPECT_THROW(editor(), terminal::ScriptExhausted);
  }

  // circdb.dat as SetUp wrote it, and neither a backup nor a new database beside it.
  bool DatabaseUnchanged() const {
    return ReadFile("circdb.dat") == database_ && !std::filesystem::exists("circdb.old") &&
           !std::filesystem::exists("circdb.new");
  }

  std::string database_;  // circdb.dat as written by SetUp
};

// The fixture of a test of one editor: Run and RunUntilIdle play their script to it.
template <WrestlerEditorTest::Editor kEditor>
class OneEditorTest : public WrestlerEditorTest {
 protected:
  void Run(const std::string& script) { WrestlerEditorTest::Run(kEditor, script); }
  void RunUntilIdle(const std::string& script) { WrestlerEditorTest::RunUntilIdle(kEditor, script); }

  // A way out of the editor that must change nothing.
  struct NoChange {
    const char* name;
    std::string script;
  };
  // Each case from a fresh circuit: its script is played to the editor's end, and neither
  // circdb.dat nor the editor's table (as the circuit loaded it) has changed.
  void ExpectNoChange(std::vector<int> circuit::CircuitTables::*table, const std::vector<NoChange>& cases) {
    for (const NoChange& c : cases) {
      Fresh();
      const std::vector<int> loaded = circuit::Circuit().*table;
      Run(c.script);
      EXPECT_TRUE(DatabaseUnchanged()) << c.name;
      EXPECT_EQ(circuit::Circuit().*table, loaded) << c.name;
    }
  }
};

}  // namespace booktune::testing
