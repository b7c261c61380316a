// Opening the file dialog on a folder of 1000 files may cost at most 3 times what it costs
// on a folder of 10: the lists are built once and only the visible entries are read for a
// drawing. Each run opens the dialog on the scripted console and leaves it at once; both
// folders run in one process, pairs alternated; the median ratio is reported.
//
//   file_dialog_bench [runs per measurement] [pairs]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "lists/file_dialog.h"
#include "lists/lists_state.h"
#include "platform/console.h"
#include "platform/scripted_console.h"
#include "ui/ui_state.h"

namespace {

namespace fs = std::filesystem;
using booktune::platform::ScriptedConsole;

constexpr double kLimit = 3.0;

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
  booktune::platform::SetActiveConsole(&console);
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < runs; ++i) {
    if (!booktune::lists::FileDialog("*.*", folder).empty()) std::abort();
  }
  auto end = std::chrono::steady_clock::now();
  booktune::platform::SetActiveConsole(nullptr);
  return std::chrono::duration<double>(end - start).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::atoi(argv[1]) : 50;
  int pairs = argc > 2 ? std::atoi(argv[2]) : 7;
  if (runs < 1 || pairs < 1) {
    std::fprintf(stderr, "usage: file_dialog_bench [runs per measurement] [pairs]\n");
    return 2;
  }

  // The dialog keeps its lists in the current folder: work in a scratch folder.
  std::string pattern = (fs::temp_directory_path() / "file-dialog-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    return 2;
  }
  fs::path previous = fs::current_path();
  fs::current_path(pattern);
  MakeFolder("small", 10);
  MakeFolder("large", 1000);

  TimeRuns("small", runs);  // warm-up
  TimeRuns("large", runs);
  std::vector<double> small, large, ratios;
  for (int p = 0; p < pairs; ++p) {
    double s, l;
    if (p % 2 == 0) {
      s = TimeRuns("small", runs);
      l = TimeRuns("large", runs);
    } else {
      l = TimeRuns("large", runs);
      s = TimeRuns("small", runs);
    }
    small.push_back(s);
    large.push_back(l);
    ratios.push_back(l / s);
  }

  fs::current_path(previous);
  std::error_code ignored;
  fs::remove_all(pattern, ignored);

  double ratio = Median(ratios);
  std::printf("file dialog, %d openings per run, %d pairs\n", runs, pairs);
  std::printf("    10 files: median %.3f ms per opening\n", Median(small) / runs * 1e3);
  std::printf("  1000 files: median %.3f ms per opening\n", Median(large) / runs * 1e3);
  std::printf("  ratio large/small: %.3f (limit %.1f) %s\n", ratio, kLimit,
              ratio <= kLimit ? "PASS" : "FAIL");
  return ratio <= kLimit ? 0 : 1;
}
