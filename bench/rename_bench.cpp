// Renaming a title on all cards of a generated 3,000-card circuit, the whole program run in
// --keys mode (start-up, the renaming, OK), against sed making the same replacement into
// new copies of every r and t card file followed by sync of what it wrote. Runs alternate in
// one session; each program run renames the title back and forth, so that every run does
// the same work.
//
// Usage: rename_bench BOOKTUNE GENERATOR [rounds]
// Limit: the program's median time at most the median time of sed and sync (ratio 1.0).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench_support.h"

namespace fs = std::filesystem;
using booktune::bench::Clock;
using booktune::bench::Median;
using booktune::bench::SecondsSince;
using booktune::bench::Spawn;

int main(int argc, char** argv) {
  booktune::bench::ProgramBenchArgs args;
  if (!booktune::bench::ReadProgramBenchArgs(argc, argv, 9, args)) return 2;
  const std::string& booktune = args.booktune;
  const std::string& generator = args.generator;
  const int rounds = args.rounds;

  const fs::path root = booktune::bench::BenchRoot("rename");
  const fs::path circuit = root / "main" / "big";
  if (booktune::bench::GenerateBigCircuit(generator, root / "main").status != 0) {
    std::fprintf(stderr, "the circuit generator failed\n");
    return 1;
  }

  // The first title of the generated circuit, renamed and named back in turn.
  const std::string names[2] = {"World Heavyweight Championship", "World Heavyweight Belt"};
  for (int i = 0; i < 2; ++i)
    std::ofstream(root / ("rename" + std::to_string(i) + ".keys"))
        << "r{Home}{Enter}{Ctrl+Backspace}" << names[1 - i] << "{Enter}{Enter}{Enter}o";

  std::vector<std::string> cardFiles;
  for (const auto& entry : fs::directory_iterator(circuit)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("cardra.", 0) == 0 || name.rfind("cardta.", 0) == 0) cardFiles.push_back(name);
  }
  std::sort(cardFiles.begin(), cardFiles.end());
  const fs::path copies = root / "sed";
  fs::create_directories(copies);

  auto runProgram = [&](int i) {
    auto start = Clock::now();
    const std::string keys = (root / ("rename" + std::to_string(i % 2) + ".keys")).string();
    int status = Spawn({booktune, "--keys", keys, "zab7", "save", "1"}, circuit).status;
    if (status != 0) {
      std::fprintf(stderr, "booktune ended with status %d\n", status);
      std::exit(1);
    }
    return SecondsSince(start);
  };
  auto runSed = [&](int i) {
    auto start = Clock::now();
    // The name that the program run before has just put on the cards, replaced.
    const std::string script = "s/" + names[1 - i % 2] + "/" + names[i % 2] + "/g";
    std::vector<std::string> sync = {"sync"};
    for (const std::string& name : cardFiles) {
      const std::string copy = (copies / name).string();
      Spawn({"sed", script, (circuit / name).string()}, circuit, copy);
      sync.push_back(copy);
    }
    Spawn(sync, circuit);
    return SecondsSince(start);
  };

  const auto times = booktune::bench::Alternate(rounds, runProgram, runSed);
  const std::vector<double>& programTimes = times.program;
  const std::vector<double>& sedTimes = times.peer;
  // The title must have changed hands every time.
  std::ifstream titles(circuit / "card.ttl");
  std::string text((std::istreambuf_iterator<char>(titles)), std::istreambuf_iterator<char>());
  fs::remove_all(root);
  if (text.find(names[(rounds + 1) % 2]) == std::string::npos) {
    std::fprintf(stderr, "the title was not renamed\n");
    return 1;
  }

  const double ratio = Median(programTimes) / Median(sedTimes);
  std::printf("circuit: 3000 cards, %zu r and t files\n", cardFiles.size());
  std::printf(
      "title renamed on all cards, whole run: median %.1f ms; sed + sync: median %.1f ms; "
      "ratio %.2f (limit 1.0)\n",
      Median(programTimes) * 1e3, Median(sedTimes) * 1e3, ratio);
  const bool ok = ratio <= 1.0;
  return booktune::bench::Verdict(ok);
}
