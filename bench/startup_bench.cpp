// Start-up on a large generated circuit, from launch through the menu to OK, against cat of
// every file of the circuit to /dev/null, alternated in one run. Also reports the peak
// resident size of the program.
//
// Usage: startup_bench BOOKTUNE GENERATOR [rounds]
// Limits: at most 1.5 times the time of cat; peak memory under 16 MB.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"

namespace fs = std::filesystem;
using booktune::bench::Median;
using booktune::bench::Run;
using booktune::bench::Spawn;

int main(int argc, char** argv) {
  booktune::bench::ProgramBenchArgs args;
  if (!booktune::bench::ReadProgramBenchArgs(argc, argv, 15, args)) return 2;
  const std::string& booktune = args.booktune;
  const std::string& generator = args.generator;
  const int rounds = args.rounds;

  fs::path root = booktune::bench::BenchRoot("startup");
  fs::path main = root / "main";
  fs::path circuit = main / "big";
  Run made = booktune::bench::GenerateBigCircuit(generator, main);
  if (made.status != 0) {
    std::fprintf(stderr, "the circuit generator failed (status %d)\n", made.status);
    return 1;
  }
  std::ofstream(root / "ok.keys") << "o";

  std::vector<std::string> cat = {"/bin/cat"};
  std::uintmax_t bytes = 0;
  for (const auto& entry : fs::directory_iterator(circuit)) {
    if (!entry.is_regular_file()) continue;
    cat.push_back(entry.path().string());
    bytes += entry.file_size();
  }
  std::vector<std::string> program = {booktune, "--keys", (root / "ok.keys").string(), "zab7", "save", "1"};

  std::vector<double> programTimes, catTimes;
  long peak = 0;
  Spawn(program, circuit, "/dev/null");  // warm the page cache for both
  Spawn(cat, circuit, "/dev/null");
  for (int i = 0; i < rounds; ++i) {
    Run p = Spawn(program, circuit, "/dev/null");
    if (p.status != 0) {
      std::fprintf(stderr, "booktune ended with status %d\n", p.status);
      return 1;
    }
    programTimes.push_back(p.seconds);
    peak = std::max(peak, p.peakKilobytes);
    catTimes.push_back(Spawn(cat, circuit, "/dev/null").seconds);
  }
  fs::remove_all(root);

  double ratio = Median(programTimes) / Median(catTimes);
  std::printf("circuit: 3000 cards, 2000 wrestlers, %zu files, %.1f MB\n", cat.size() - 1, bytes / 1e6);
  std::printf("start-up to OK: median %.2f ms; cat of all files: median %.2f ms; ratio %.2f (limit 1.5)\n",
              Median(programTimes) * 1e3, Median(catTimes) * 1e3, ratio);
  std::printf("peak resident size: %.1f MB (limit 16 MB)\n", peak / 1024.0);
  bool ok = ratio <= 1.5 && peak < 16 * 1024;
  return booktune::bench::Verdict(ok, true);
}
