// WriteWrestlerDatabase on a generated circuit of 10,000 wrestlers, against cp of circdb.dat
// followed by sync of the copy (the durable peer), alternated in one run.
//
// Usage: wrestler_database_bench [rounds]
// Limit: at most 1.5 times the time of cp + sync.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../tools/circuit_generation.h"
#include "bench_support.h"
#include "circuit/circuit_data.h"

namespace fs = std::filesystem;
using booktune::bench::Median;
using booktune::bench::Seconds;

namespace {

// Runs a peer in the current folder, its output left on the benchmark's own; its status.
int Spawn(const std::vector<std::string>& args) { return booktune::bench::Spawn(args, ".", "").status; }

std::string Tool(const char* name) {
  for (const char* folder : {"/usr/bin/", "/bin/"}) {
    std::string path = std::string(folder) + name;
    if (access(path.c_str(), X_OK) == 0) return path;
  }
  return name;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace booktune;
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 15;
  const int wrestlers = 10000;

  fs::path root = booktune::bench::BenchRoot("database");
  tools::CircuitOptions options;
  options.out = root / "main";
  options.circuit = "big";
  options.cards = 30;
  options.wrestlers = wrestlers;
  const fs::path circuit = tools::GenerateCircuit(options).circuitFolder;
  fs::current_path(circuit);
  circuit::LoadWrestlerData();
  const std::string cp = Tool("cp"), sync = Tool("sync");

  std::vector<double> ours, peer;
  bool failed = false;
  auto peerRun = [&] {
    failed |= Spawn({cp, "circdb.dat", "copy.dat"}) != 0;
    failed |= Spawn({sync, "copy.dat"}) != 0;
  };
  circuit::WriteWrestlerDatabase();  // warm the page cache for both
  peerRun();
  for (int i = 0; i < rounds; ++i) {
    circuit::Circuit().WrestlerPush[size_t(1 + i % wrestlers)] = 1 + i % 100;
    ours.push_back(Seconds([] { circuit::WriteWrestlerDatabase(); }));
    peer.push_back(Seconds(peerRun));
  }
  const auto bytes = fs::file_size("circdb.dat");
  fs::current_path(root);
  fs::remove_all(root);
  if (failed) {
    std::fprintf(stderr, "cp or sync failed\n");
    return 1;
  }

  const double ratio = Median(ours) / Median(peer);
  std::printf("circdb.dat: %d wrestlers, %.1f MB\n", wrestlers, double(bytes) / 1e6);
  std::printf("WriteWrestlerDatabase: median %.2f ms; cp + sync: median %.2f ms; ratio %.2f (limit 1.5)\n",
              Median(ours) * 1e3, Median(peer) * 1e3, ratio);
  const bool ok = ratio <= 1.5;
  return booktune::bench::Verdict(ok);
}
