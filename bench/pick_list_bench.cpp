// The cost of one key in a pick list must not grow with the list: moving and paging in
// 100,000 entries may cost at most 1.5 times what it costs in 100 entries. Every key of the
// script moves the highlight in both lists (End, Home, Up, Down and the page keys, each
// within 50 entries of an end), so that both do the same work. Both lists run in one
// process on the scripted console, pairs alternated.
//
//   pick_list_bench [keys per run] [pairs]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_support.h"
#include "lists/lists_state.h"
#include "lists/pick_list.h"
#include "terminal/console.h"
#include "terminal/scripted_console.h"
#include "ui/ui_state.h"

namespace {

using booktune::terminal::ScriptedConsole;

constexpr double kLimit = 1.5;

std::vector<std::string> Entries(int n) {
  std::vector<std::string> items(size_t(n) + 2);
  for (int i = 1; i <= n; ++i) items[size_t(i)] = "Wrestler number " + std::to_string(i) + ", Active";
  items[size_t(n) + 1] = booktune::lists::CancelEntry();
  return items;
}

// Rounds of End, Up, PgUp, Down, Home, Down, PgDn, Up: none of them stops at an end of a
// list of 100 entries or more; then Enter.
std::string Script(int keys) {
  std::string round = "{End}";
  for (int i = 0; i < 20; ++i) round += "{Up}";
  round += "{PgUp}";
  for (int i = 0; i < 10; ++i) round += "{Down}";
  round += "{Home}";
  for (int i = 0; i < 20; ++i) round += "{Down}";
  round += "{PgDn}";
  for (int i = 0; i < 10; ++i) round += "{Up}";
  constexpr int kKeysPerRound = 1 + 20 + 1 + 10 + 1 + 20 + 1 + 10;
  std::string script;
  for (int i = 0; i < (keys + kKeysPerRound - 1) / kKeysPerRound; ++i) script += round;
  return script + "{Enter}";
}

// Seconds for one run of the list over the script; the console is made before the clock
// starts, so that reading the script is not counted.
double TimeOneRun(std::vector<std::string>& items, int n, const std::string& script) {
  booktune::ui::ResetUiState();
  booktune::lists::ResetListsState();
  ScriptedConsole console(script, false);
  booktune::terminal::SetActiveConsole(&console);
  auto start = std::chrono::steady_clock::now();
  int chosen = booktune::lists::PickList(items, n + 1, {.title = "Benchmark"});
  auto end = std::chrono::steady_clock::now();
  booktune::terminal::SetActiveConsole(nullptr);
  if (chosen < 1) std::abort();
  return std::chrono::duration<double>(end - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  using booktune::bench::Median;
  int keys = argc > 1 ? std::atoi(argv[1]) : 20000;
  int pairs = argc > 2 ? std::atoi(argv[2]) : 15;
  if (keys < 1 || pairs < 1) {
    std::fprintf(stderr, "usage: pick_list_bench [keys per run] [pairs]\n");
    return 2;
  }

  // The list saves the screen it covers into the current folder: work in a scratch folder.
  booktune::bench::ScratchFolder scratch("pick-list-bench");
  if (!scratch.Made()) return 2;

  const int smallN = 100, largeN = 100000;
  std::vector<std::string> small = Entries(smallN);
  std::vector<std::string> large = Entries(largeN);
  std::string script = Script(keys);

  const booktune::bench::PairedTimes times =
      booktune::bench::TimePairs(pairs, [&] { return TimeOneRun(small, smallN, script); },
                                 [&] { return TimeOneRun(large, largeN, script); });
  const std::vector<double>& smallTimes = times.small;
  const std::vector<double>& largeTimes = times.large;

  std::printf("pick list, %d keys per run, %d pairs\n", keys, pairs);
  std::printf("  %6d entries: median %.3f ms per run, %.2f us per key\n", smallN,
              Median(smallTimes) * 1e3, Median(smallTimes) / keys * 1e6);
  std::printf("  %6d entries: median %.3f ms per run, %.2f us per key\n", largeN,
              Median(largeTimes) * 1e3, Median(largeTimes) / keys * 1e6);
  const bool ok = booktune::bench::Judge(
      "100,000 entries against 100", booktune::bench::Grouped(largeTimes, smallTimes, booktune::bench::kGroups),
      kLimit);
  return booktune::bench::Verdict(ok);
}
