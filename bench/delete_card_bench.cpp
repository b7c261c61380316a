// Deleting card 1 of generated circuits of 300, 3,000 and 29,970 cards, the whole program run
// in --keys mode (start-up, the deletion with every family file rebuilt, the fresh start, OK),
// against cp -r of the circuit's card files into a new folder followed by sync of the copies.
// Runs alternate in one session, each on a fresh copy of the same circuit; at the end
// card.inf must count one card less. The circuit is one the program has opened before, as
// a user's circuit is: its first start's one-time files (the colour file, the help file
// beside the simulation, the card check's report, the save folder) are start-up's work,
// which the start-up and renaming benchmarks leave out too.
//
// Usage: delete_card_bench BOOKTUNE GENERATOR [rounds] [cards ...]
// Limit at each size: at most the time of cp -r and sync (a ratio of 1.0).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"

namespace fs = std::filesystem;
using booktune::bench::Clock;
using booktune::bench::Median;
using booktune::bench::SecondsSince;
using booktune::bench::Spawn;

namespace {

bool Measure(const booktune::bench::ProgramBenchArgs& args, int cards, int rounds) {
  const std::string& booktune = args.booktune;
  const fs::path root = booktune::bench::BenchRoot("delete-" + std::to_string(cards));
  const fs::path pristine = root / "pristine";
  if (booktune::bench::GenerateBigCircuit(args.generator, pristine, cards).status != 0) {
    std::fprintf(stderr, "the circuit generator failed\n");
    std::exit(1);
  }
  const std::string quit = (root / "quit.keys").string();
  std::ofstream(quit) << "o";
  if (Spawn({booktune, "--keys", quit, "zab7", "save", "1"}, pristine / "big").status != 0) {
    std::fprintf(stderr, "booktune did not open the circuit\n");
    std::exit(1);
  }
  const std::string keys = (root / "delete.keys").string();
  std::ofstream(keys) << "d{Home}{Enter}ny{Enter}o";
  char left[16];
  std::snprintf(left, sizeof left, " %d", cards - 1);

  std::vector<std::string> cardFiles;
  for (const auto& entry : fs::directory_iterator(pristine / "big")) {
    const std::string name = entry.path().filename().string();
    if (name.size() == 10 && name.rfind("card", 0) == 0 && name[5] == 'a' && name[6] == '.')
      cardFiles.push_back(name);
  }
  std::sort(cardFiles.begin(), cardFiles.end());

  // Each run gets the same circuit afresh; copying it is not timed.
  auto fresh = [&](const std::string& name) {
    const fs::path work = root / name;
    fs::remove_all(work);
    fs::copy(pristine, work, fs::copy_options::recursive);
    Spawn({"sync"}, root);
    return work / "big";
  };
  auto runProgram = [&](int) {
    const fs::path circuit = fresh("program");
    auto start = Clock::now();
    int status = Spawn({booktune, "--keys", keys, "zab7", "save", "1"}, circuit).status;
    double seconds = SecondsSince(start);
    std::ifstream info(circuit / "card.inf");
    std::string count;
    std::getline(info, count);
    if (status != 0 || count.rfind(left, 0) != 0) {
      std::fprintf(stderr, "booktune ended with status %d, card.inf \"%s\"\n", status, count.c_str());
      std::exit(1);
    }
    return seconds;
  };
  auto runCopy = [&](int) {
    const fs::path circuit = fresh("copy");
    const fs::path target = root / "copy" / "cards";
    auto start = Clock::now();
    std::vector<std::string> cp = {"cp", "-r"};
    for (const std::string& name : cardFiles) cp.push_back((circuit / name).string());
    cp.push_back(target.string());
    fs::create_directories(target);
    Spawn(cp, circuit);
    std::vector<std::string> sync = {"sync"};
    for (const std::string& name : cardFiles) sync.push_back((target / name).string());
    Spawn(sync, circuit);
    return SecondsSince(start);
  };

  const auto times = booktune::bench::Alternate(rounds, runProgram, runCopy);
  fs::remove_all(root);

  std::printf("%d cards, %zu card files; card 1 deleted, whole run: median %.1f ms; cp -r + sync: median %.1f ms\n",
              cards, cardFiles.size(), Median(times.program) * 1e3, Median(times.peer) * 1e3);
  const std::string what = std::to_string(cards) + " cards";
  return booktune::bench::Judge(what.c_str(),
                                booktune::bench::Grouped(times.program, times.peer, booktune::bench::kGroups), 1.0);
}

}  // namespace

int main(int argc, char** argv) {
  // A small circuit's run is short and its ratio the closest to the limit: more rounds there.
  return booktune::bench::RunOverSizes(argc, argv, Measure,
                                       [](int cards) { return cards > 3000 ? 10 : cards > 300 ? 15 : 50; });
}
