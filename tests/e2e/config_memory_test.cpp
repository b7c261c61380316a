// The configuration files' readers hold a line at a time, and of a long line only its start:
// a giant line in zab.cnf or ..\zab.cnf costs the key browser and the settings dialogs no
// more memory than a short one.
#include <gtest/gtest.h>

#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>

#include "e2e/program_harness.h"
#include "support/toolkit_test.h"

namespace booktune::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr off_t kGiantLine = off_t(128) << 20;
// What a giant line may cost beyond the same run over short lines. A child's peak counts
// the memory it shared with this process until it started the program (and a sanitizer
// build needs more than a release build), so the run over short lines is the measure.
constexpr long kAllowanceKiB = 16L * 1024;

class ConfigMemoryTest : public testing::ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    circuit_ = GenerateTestCircuit(MainFolder(), 3, 5).circuitFolder;
  }

  // A few settings, then one key whose value runs on for `length` bytes without a line end
  // (a sparse file: no disk).
  static void WriteConfig(const fs::path& path, off_t length) {
    {
      std::ofstream file(path, std::ios::binary | std::ios::trunc);
      file << "MaskSeed=7\r\nStrictPushes=1\r\nGiant=";
    }
    ASSERT_EQ(::truncate(path.c_str(), length), 0);
  }

  // Runs the program on the script and gives its peak resident size in KiB.
  long PeakOf(std::string_view keys) {
    testing::WriteFile(circuit_ / "keys.txt", keys);
    auto run = StartProgram(circuit_, {"--keys", "keys.txt", "zab7", "save", "1"});
    ExitStatus status = run->WaitForExit(120000ms);
    EXPECT_EQ(status.ShellStatus(), 0) << run->Output();
    return status.peakResidentKiB;
  }

  fs::path circuit_;
};

TEST_F(ConfigMemoryTest, AGiantLineCostsTheReadersNoMemory) {
  struct Case {
    const char* name;
    const char* keys;
  } cases[] = {
      // The key browser: the giant entry is listed first; its value set anew.
      {"key browser", "w{Home}{Enter}{Ctrl+Backspace}5{Enter}{Enter}{Alt+O}"},
      // Advanced Options 1 reads and writes keys of both files; Advanced Options 2 and
      // Match Times write the circuit's.
      {"Advanced Options 1", "v{Alt+O}{Alt+O}"},
      {"Advanced Options 2", "n{Alt+O}{Alt+O}"},
      {"Match Times", "h{Alt+O}{Alt+O}"},
  };
  for (const Case& c : cases) {
    WriteConfig(circuit_ / "zab.cnf", 100);
    WriteConfig(MainFolder() / "zab.cnf", 100);
    const long shortLines = PeakOf(c.keys);
    WriteConfig(circuit_ / "zab.cnf", kGiantLine);
    WriteConfig(MainFolder() / "zab.cnf", kGiantLine);
    const long giantLine = PeakOf(c.keys);
    EXPECT_LT(giantLine, shortLines + kAllowanceKiB) << c.name << ": peak resident size in KiB";
    std::cout << c.name << ": " << shortLines << " KiB over short lines, " << giantLine
              << " KiB over a giant one\n";
    // The browser's change took the giant value's place; a dialog keeps it whole.
    if (c.name == std::string_view("key browser"))
      EXPECT_LT(fs::file_size(circuit_ / "zab.cnf"), 4096u);
    else
      EXPECT_GE(fs::file_size(circuit_ / "zab.cnf"), uintmax_t(kGiantLine));
    EXPECT_GE(fs::file_size(MainFolder() / "zab.cnf"), uintmax_t(kGiantLine)) << c.name;
  }
}

}  // namespace
}  // namespace booktune::e2e
