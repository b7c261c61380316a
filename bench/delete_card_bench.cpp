// Deleting card 1 of a generated 3,000-card circuit, the whole program run in --keys mode
// (start-up, the deletion with every family file rebuilt, the fresh start, OK), against
// cp -r of the circuit's card files into a new folder followed by sync of the copies. Runs
// alternate in one session, each on a fresh copy of the same circuit.
//
// Usage: delete_card_bench BOOKTUNE GENERATOR [rounds]
// Limit: the program's median time at most 1.5 times that of cp -r and sync.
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

int main(int argc, char** argv) {
  booktune::bench::ProgramBenchArgs args;
  if (!booktune::bench::ReadProgramBenchArgs(argc, argv, 15, args)) return 2;
  const std::string& booktune = args.booktune;
  const std::string& generator = args.generator;
  const int rounds = args.rounds;

  const fs::path root = booktune::bench::BenchRoot("delete");
  const fs::path pristine = root / "pristine";
  if (booktune::bench::GenerateBigCircuit(generator, pristine).status != 0) {
    std::fprintf(stderr, "the circuit generator failed\n");
    return 1;
  }
  const std::string keys = (root / "delete.keys").string();
  std::ofstream(keys) << "d{Home}{Enter}ny{Enter}o";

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
    if (status != 0 || count.rfind(" 2999", 0) != 0) {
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
  const std::vector<double>& programTimes = times.program;
  const std::vector<double>& copyTimes = times.peer;
  fs::remove_all(root);

  std::printf("circuit: 3000 cards, %zu card files; card 1 deleted, whole run: median %.1f ms; "
              "cp -r + sync: median %.1f ms\n",
              cardFiles.size(), Median(programTimes) * 1e3, Median(copyTimes) * 1e3);
  const bool ok = booktune::bench::Judge(
      "card 1 of 3000 deleted", booktune::bench::Grouped(programTimes, copyTimes, booktune::bench::kGroups), 1.5);
  return booktune::bench::Verdict(ok);
}
