// One giant line in a file the program reads costs it no memory: each reader holds only the
// start of a line it uses, and a rewrite copies such a line piece by piece.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/program_harness.h"
#include "support/toolkit_test.h"

namespace booktune::e2e {
namespace {

namespace fs = std::filesystem;

// The giant line: far more than the limit below, written as a hole (no disk, no time).
constexpr off_t kGiantLine = off_t(320) << 20;
constexpr long kPeakLimitKiB = 64L * 1024;  // the program needs about 30 MB, sanitizers included

long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// `before`, then kGiantLine bytes of code 0 without a line end, then `after`.
void WriteWithGiantLine(const fs::path& file, const std::string& before, const std::string& after) {
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0) << file;
  ASSERT_EQ(::write(fd, before.data(), before.size()), ssize_t(before.size()));
  ASSERT_EQ(::ftruncate(fd, off_t(before.size()) + kGiantLine), 0);
  ASSERT_EQ(::pwrite(fd, after.data(), after.size(), off_t(before.size()) + kGiantLine), ssize_t(after.size()));
  ::close(fd);
}

// The file's lines up to and including line `n` (1-based), and the rest after it.
struct Split {
  std::string head, tail;
};
Split SplitAfterLine(const std::string& text, int n) {
  size_t at = 0;
  for (int k = 0; k < n; ++k) at = text.find("\r\n", at) + 2;
  return {text.substr(0, at), text.substr(at)};
}

struct GiantCase {
  std::string what;
  std::string file;      // relative to the circuit folder
  int linesBefore;       // the giant line is put after this many lines of the file
  std::string keys;      // from the main menu to its end
  std::string expected;  // a line the program must still have written (checked below)
  std::string before = "", after = "";  // around the giant line
};

class GiantLinesTest : public testing::ToolkitTest {};

TEST_F(GiantLinesTest, AGiantLineInAnyFileTheEditorsReadCostsNoMemory) {
  const GiantCase cases[] = {
      // Record 1's name in circdb.dat, read at start-up; the contract list shows it.
      {"a wrestler's name", "circdb.dat", 1, "cn{Home}{Enter}c", ""},
      // A card's name in card.ovv, read at start-up.
      {"a card's name", "card.ovv", 2, "", ""},
      // A key of card.inj, read at start-up.
      {"an injury key", "card.inj", 0, "", "", "", "\r\n 3\r\n"},
      // The colour file's first line.
      {"a colour line", "../zab.ccn", 0, "", ""},
      // A slot of an entry of nobody, copied whole when the queues are written again.
      {"a queue slot", "card.fdw", 0, "qe{Home}{Enter}4{Ctrl+Backspace}Ric Flair{Enter}oyo", "Ric Flair",
       "Nobody Known\r\n", "\r\n\r\n\r\n\r\n"},
  };
  // A child's peak counts the memory it shared with this process until it started the
  // program, so the figure says something only while this process is small.
  if (ResidentKiB() > 64L * 1024)
    GTEST_SKIP() << "this test process holds " << ResidentKiB() << " KiB; run the test alone";
  for (const GiantCase& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(MainFolder() / "giant");
    fs::create_directories(MainFolder() / "giant");
    const fs::path circuit = GenerateTestCircuit(MainFolder() / "giant", 5, 10).circuitFolder;
    const fs::path file = circuit / c.file;
    if (c.file == "../zab.ccn") testing::WriteFile(file, " 15 \r\n 9 \r\n 12 \r\n");
    const Split split = SplitAfterLine(testing::ReadFile(file), c.linesBefore);
    WriteWithGiantLine(file, split.head + c.before, c.after + split.tail);
    testing::WriteFile(circuit / "keys.txt", c.keys + "o");

    auto run = StartProgram(circuit, {"--keys", "keys.txt", "zab7", "save", "1"});
    ExitStatus status = run->WaitForExit(120000ms);
    ASSERT_EQ(status.ShellStatus(), 0) << run->Output();
    EXPECT_LT(status.peakResidentKiB, kPeakLimitKiB) << "peak resident size in KiB";
    EXPECT_GT(fs::file_size(file), uintmax_t(kGiantLine)) << "the giant line was kept";
    if (!c.expected.empty()) {
      std::ifstream in(file, std::ios::binary);
      in.seekg(-4096, std::ios::end);
      std::string end(4096, '\0');
      in.read(end.data(), 4096);
      EXPECT_NE(end.find(c.expected), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace booktune::e2e
