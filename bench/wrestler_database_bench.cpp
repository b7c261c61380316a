// The wrestler database of a generated circuit of 10,000 wrestlers rewritten by the whole
// program, as a user does it (start-up, Pushes, the first wrestler's push changed, OK), against
// cp of circdb.dat followed by sync of the copy (the durable peer), both whole processes,
// alternated in one run. Each program run gives a push other than the one before, and the
// last one given must stand in circdb.dat at the end.
//
// Usage: wrestler_database_bench BOOKTUNE GENERATOR [rounds]
// Limit: the program at most the time of cp + sync (ratio 1.0).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench_support.h"

namespace fs = std::filesystem;
using booktune::bench::Median;
using booktune::bench::Fail;
using booktune::bench::Spawn;

namespace {

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
  booktune::bench::ProgramBenchArgs args;
  if (!booktune::bench::ReadProgramBenchArgs(argc, argv, 35, args)) return 2;
  const int wrestlers = 10000;

  const fs::path root = booktune::bench::BenchRoot("database");
  const fs::path circuit = root / "main" / "big";
  if (Spawn({args.generator, "--out", (root / "main").string(), "--circuit", "big", "--cards", "30",
             "--wrestlers", std::to_string(wrestlers), "--seed", "1"},
            fs::current_path())
          .status != 0)
    Fail("the circuit generator failed");

  // Pushes, one wrestler, the first in the list, a new push, then OK in the menu.
  auto keys = [&](int round) { return (root / ("push" + std::to_string(round % 2) + ".keys")).string(); };
  auto push = [](int round) { return std::to_string(40 + round % 2); };
  for (int i = 0; i < 2; ++i)
    std::ofstream(keys(i)) << "pn{Home}{Enter}{Ctrl+Backspace}" << push(i) << "{Enter}o";

  auto runProgram = [&](int round) {
    const auto run = Spawn({args.booktune, "--keys", keys(round), "zab7", "save", "1"}, circuit);
    if (run.status != 0) Fail("booktune ended with status " + std::to_string(run.status));
    return run.seconds;
  };
  auto runPeer = [&](int) {
    double seconds = 0;
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"cp", "circdb.dat", "copy.dat"}, std::vector<std::string>{"sync", "copy.dat"}}) {
      const auto run = Spawn(command, circuit);
      if (run.status != 0) Fail(command[0] + " failed");
      seconds += run.seconds;
    }
    return seconds;
  };
  const auto times = booktune::bench::Alternate(args.rounds, runProgram, runPeer);

  const std::string database = ReadAll(circuit / "circdb.dat");
  const bool changed = fs::exists(circuit / "circdb.old") && ReadAll(circuit / "circdb.old") != database;
  const bool lastPush = database.find("\r\n" + push(args.rounds) + "\r\n") != std::string::npos;
  fs::remove_all(root);
  if (!changed || !lastPush) Fail("the program did not write the new push into circdb.dat");

  std::printf("circdb.dat: %d wrestlers, %.1f MB; whole program (start-up, Pushes, OK) median %.2f ms, "
              "cp + sync median %.2f ms\n",
              wrestlers, double(database.size()) / 1e6, Median(times.program) * 1e3, Median(times.peer) * 1e3);
  const bool ok = booktune::bench::Judge(
      "the database rewritten", booktune::bench::Grouped(times.program, times.peer, booktune::bench::kGroups), 1.0);
  return booktune::bench::Verdict(ok);
}
