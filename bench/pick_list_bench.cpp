// The cost of one key in a pick list must not grow with the list: moving and paging through
// 100,000 entries may cost at most 1.5 times what it costs in 100 entries. Both lists run in
// one process on the scripted console, pairs alternated; the median ratio is reported.
//
//   pick_list_bench [keys per run] [pairs]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "lists/lists_state.h"
#include "lists/pick_list.h"
#include "platform/console.h"
#include "platform/scripted_console.h"
#include "ui/ui_state.h"

namespace {

using booktune::platform::ScriptedConsole;

constexpr double kLimit = 1.5;

std::vector<std::string> Entries(int n) {
  std::vector<std::string> items(size_t(n) + 2);
  for (int i = 1; i <= n; ++i) items[size_t(i)] = "Wrestler number " + std::to_string(i) + ", Active";
  items[size_t(n) + 1] = booktune::lists::CancelEntry();
  return items;
}

// Down and PgDn keys, mostly Down, then Enter.
std::string Script(int keys) {
  std::string script;
  script.reserve(size_t(keys) * 7 + 8);
  for (int i = 0; i < keys; ++i) script += i % 8 == 7 ? "{PgDn}" : "{Down}";
  return script + "{Enter}";
}

// Seconds for one run of the list over the script; the console is made before the clock
// starts, so that reading the script is not counted.
double TimeOneRun(std::vector<std::string>& items, int n, const std::string& script) {
  booktune::ui::ResetUiState();
  booktune::lists::ResetListsState();
  ScriptedConsole console(script, false);
  booktune::platform::SetActiveConsole(&console);
  auto start = std::chrono::steady_clock::now();
  int chosen = booktune::lists::PickList(items, n + 1, {.title = "Benchmark"});
  auto end = std::chrono::steady_clock::now();
  booktune::platform::SetActiveConsole(nullptr);
  if (chosen < 1) std::abort();
  return std::chrono::duration<double>(end - start).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int keys = argc > 1 ? std::atoi(argv[1]) : 20000;
  int pairs = argc > 2 ? std::atoi(argv[2]) : 7;
  if (keys < 1 || pairs < 1) {
    std::fprintf(stderr, "usage: pick_list_bench [keys per run] [pairs]\n");
    return 2;
  }

  // The list saves the screen it covers into the current folder: work in a scratch folder.
  std::string pattern = (std::filesystem::temp_directory_path() / "pick-list-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    return 2;
  }
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(pattern);

  const int smallN = 100, largeN = 100000;
  std::vector<std::string> small = Entries(smallN);
  std::vector<std::string> large = Entries(largeN);
  std::string script = Script(keys);

  TimeOneRun(small, smallN, script);  // warm-up
  TimeOneRun(large, largeN, script);
  std::vector<double> smallTimes, largeTimes, ratios;
  for (int p = 0; p < pairs; ++p) {
    double s, l;
    if (p % 2 == 0) {
      s = TimeOneRun(small, smallN, script);
      l = TimeOneRun(large, largeN, script);
    } else {
      l = TimeOneRun(large, largeN, script);
      s = TimeOneRun(small, smallN, script);
    }
    smallTimes.push_back(s);
    largeTimes.push_back(l);
    ratios.push_back(l / s);
  }

  std::filesystem::current_path(previous);
  std::error_code ignored;
  std::filesystem::remove_all(pattern, ignored);

  double ratio = Median(ratios);
  std::printf("pick list, %d keys per run, %d pairs\n", keys, pairs);
  std::printf("  %6d entries: median %.3f ms per run, %.2f us per key\n", smallN,
              Median(smallTimes) * 1e3, Median(smallTimes) / keys * 1e6);
  std::printf("  %6d entries: median %.3f ms per run, %.2f us per key\n", largeN,
              Median(largeTimes) * 1e3, Median(largeTimes) / keys * 1e6);
  std::printf("  ratio large/small: %.3f (limit %.1f) %s\n", ratio, kLimit,
              ratio <= kLimit ? "PASS" : "FAIL");
  return ratio <= kLimit ? 0 : 1;
}
