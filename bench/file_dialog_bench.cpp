// Opening the file dialog on a folder of 1000 files may cost at most 2 times what it costs
// on a folder of 10: the lists are built once and only the visible entries are read for a
// drawing. Each run opens the dialog on the scripted console and leaves it at once; both
// folders run in one process, pairs alternated.
//
//   file_dialog_bench [runs per measurement] [pairs]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_support.h"
#include "lists/file_dialog.h"
#include "lists/lists_state.h"
#include "terminal/console.h"
#include "terminal/scripted_console.h"
#include "ui/ui_state.h"

namespace {

namespace fs = std::filesystem;
using booktune::terminal::ScriptedConsole;

constexpr double kLimit = 2.0;

void MakeFolder(const fs::path& folder, int files) {
  fs::create_directories(folder);
  for (int i = 1; i <= files; ++i) {
    std::ofstream(folder / ("f" + std::to_string(10000 + i) + ".htm")) << "<p>\r\n";
  }
  fs::create_directories(folder / "sub");
}

// Seconds for `runs` openings of the dialog on the folder, each left with "c".
double TimeRuns(const std::string& folder, int runs) {
  std::string script(size_t(runs), 'c');
  booktune::ui::ResetUiState();
  booktune::lists::ResetListsState();
  ScriptedConsole console(script, false);
  booktune::terminal::SetActiveConsole(&console);
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < runs; ++i) {
    if (!booktune::lists::FileDialog("*.*", folder).empty()) std::abort();
  }
  auto end = std::chrono::steady_clock::now();
  booktune::terminal::SetActiveConsole(nullptr);
  return std::chrono::duration<double>(end - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  using booktune::bench::Median;
  int runs = argc > 1 ? std::atoi(argv[1]) : 50;
  int pairs = argc > 2 ? std::atoi(argv[2]) : 25;
  if (runs < 1 || pairs < 1) {
    std::fprintf(stderr, "usage: file_dialog_bench [runs per measurement] [pairs]\n");
    return 2;
  }

  // The dialog keeps its lists in the current folder: work in a scratch folder.
  booktune::bench::ScratchFolder scratch("file-dialog-bench");
  if (!scratch.Made()) return 2;
  MakeFolder("small", 10);
  MakeFolder("large", 1000);

  const booktune::bench::PairedTimes times = booktune::bench::TimePairs(
      pairs, [&] { return TimeRuns("small", runs); }, [&] { return TimeRuns("large", runs); });

  std::printf("file dialog, %d openings per run, %d pairs\n", runs, pairs);
  std::printf("    10 files: median %.3f ms per opening\n", Median(times.small) / runs * 1e3);
  std::printf("  1000 files: median %.3f ms per opening\n", Median(times.large) / runs * 1e3);
  const bool ok = booktune::bench::Judge(
      "1000 files against 10", booktune::bench::Grouped(times.large, times.small, booktune::bench::kGroups), kLimit);
  return booktune::bench::Verdict(ok);
}
