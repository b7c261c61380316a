// Terminal console benchmarks:
//  (a) bytes written for the first full-screen draw and for an attribute change of one list
//      row (54 cells); the change must cost under 2% of the full draw;
//  (b) the same on the program itself, on a generated circuit: the bytes of one Down in the
//      Contracts list against those of the first full draw of the main menu; a Down changes
//      two rows (the highlight leaves one and enters the next), so under 2% for each: 4%;
//  (c) CPU time the program uses while it waits 5 seconds for a key: under 1% of one core.
// Prints the figures and exits with status 1 when a limit is missed.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "e2e/vterm_harness.h"

using namespace booktune::e2e;
using namespace std::chrono_literals;

namespace {

constexpr double kRowChangeLimit = 0.02;
constexpr double kIdleCpuLimit = 0.01;
constexpr double kDownLimit = 2 * kRowChangeLimit;
constexpr auto kIdleTime = 5s;

// CPU time of a process in seconds: the scheduler's nanosecond count where there is one,
// otherwise user + system clock ticks.
double CpuSeconds(pid_t pid) {
  std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
  unsigned long long ns = 0;
  if (schedstat >> ns) return double(ns) / 1e9;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

bool Report(const char* what, bool passed) {
  std::printf("  %-58s %s\n", what, passed ? "ok" : "LIMIT MISSED");
  return passed;
}

// (b): false when the program did not get where the keys lead.
bool ProgramRowChange(bool& passed) {
  namespace fs = std::filesystem;
  const fs::path main = fs::temp_directory_path() / ("booktune-terminal-bench-" + std::to_string(getpid()));
  const std::string generate = std::string(GENERATOR_PATH) + " --out " + main.string() +
                               " --circuit big --cards 30 --wrestlers 200 --seed 1 >/dev/null";
  if (std::system(generate.c_str()) != 0) return false;
  struct Cleanup {
    fs::path folder;
    ~Cleanup() {
      std::error_code ignored;
      fs::remove_all(folder, ignored);
    }
  } cleanup{main};
  TerminalOptions options;
  options.workingDirectory = (main / "big").string();
  TerminalRun run(BOOKTUNE_PATH, {"zab7", "save", "1"}, options);
  auto lost = [&](const char* where) {
    std::fprintf(stderr, "no %s on the screen:\n%s\n", where, run.ScreenText().c_str());
    return false;
  };
  if (!run.WaitForText("Please make your choice !")) return lost("main menu");
  run.WaitForQuiet(200ms);
  const size_t menuDraw = run.OutputSize();
  run.Send("c");
  if (!run.WaitForText("more than one wrestler ?")) return lost("question");
  run.Send("n");
  if (!run.WaitForText("Please Select A Wrestler")) return lost("wrestler list");
  run.Send(keys::kHome);  // the list opens on its cancel entry, where Down does nothing
  run.WaitForQuiet(200ms);
  const size_t listDrawn = run.OutputSize();
  run.Send(keys::kDown);
  run.WaitForQuiet(200ms);
  const size_t rowChange = run.OutputSize() - listDrawn;
  if (rowChange == 0) return lost("move in the list");
  const double ratio = double(rowChange) / double(menuDraw);
  std::printf("The program (Contracts list, 200 wrestlers)\n");
  std::printf("  first full draw of the main menu: %6zu bytes\n", menuDraw);
  std::printf("  one Down in the list:             %6zu bytes\n", rowChange);
  std::printf("  ratio:                            %6.2f %% (limit %.0f %%)\n", ratio * 100, kDownLimit * 100);
  passed &= Report("one Down under the limit", ratio < kDownLimit);
  run.Kill(SIGTERM);
  run.WaitForExit();
  return true;
}

}  // namespace

int main() {
  bool passed = true;
  TerminalRun run(SCREEN_DEMO_PATH, {});
  if (!run.WaitForText("Wrestler 21") || !run.WaitForText("F1 help")) {
    std::fprintf(stderr, "the screen demo did not show its list:\n%s\n", run.ScreenText().c_str());
    return 2;
  }
  run.WaitForQuiet(200ms);
  size_t fullDraw = run.OutputSize();

  run.Send("x");
  if (!run.WaitUntil([&] { return run.Background(4, 40) == 4 && run.Background(4, 67) == 4; })) {
    std::fprintf(stderr, "the highlight did not move\n");
    return 2;
  }
  run.WaitForQuiet(200ms);
  size_t rowChange = run.OutputSize() - fullDraw;
  double ratio = double(rowChange) / double(fullDraw);

  std::printf("Terminal output (xterm-256color, 80 x 25, UTF-8)\n");
  std::printf("  first full-screen draw:          %6zu bytes\n", fullDraw);
  std::printf("  one row's attributes (54 cells): %6zu bytes\n", rowChange);
  std::printf("  ratio:                           %6.2f %% (limit %.0f %%)\n", ratio * 100, kRowChangeLimit * 100);
  passed &= Report("row change under the limit", ratio < kRowChangeLimit);

  if (!ProgramRowChange(passed)) {
    std::fprintf(stderr, "the program did not show its Contracts list\n");
    return 2;
  }

  double before = CpuSeconds(run.Pid());
  auto start = std::chrono::steady_clock::now();
  run.WaitForQuiet(kIdleTime, kIdleTime);  // keeps reading; the program writes nothing
  double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  double used = CpuSeconds(run.Pid()) - before;
  double share = used / elapsed;
  std::printf("Waiting for a key\n");
  std::printf("  CPU time in %.1f s:               %6.1f ms\n", elapsed, used * 1000);
  std::printf("  share of one core:               %6.2f %% (limit %.0f %%)\n", share * 100, kIdleCpuLimit * 100);
  passed &= Report("idle CPU under the limit", share < kIdleCpuLimit);

  run.Send("q");
  ExitStatus status = run.WaitForExit();
  if (status.ShellStatus() != 0) {
    std::fprintf(stderr, "the screen demo ended with status %d\n", status.ShellStatus());
    return 2;
  }
  return passed ? 0 : 1;
}
