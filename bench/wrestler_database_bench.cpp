// WriteWrestlerDatabase on a generated circuit of 10,000 wrestlers, against cp of circdb.dat
// followed by sync of the copy (the durable peer), alternated in one run.
//
// Usage: wrestler_database_bench [rounds]
// Limit: at most 1.5 times the time of cp + sync.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../tools/circuit_generation.h"
#include "circuit/circuit_data.h"

namespace fs = std::filesystem;

namespace {

int Spawn(const std::vector<std::string>& args) {
  pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string Tool(const char* name) {
  for (const char* folder : {"/usr/bin/", "/bin/"}) {
    std::string path = std::string(folder) + name;
    if (access(path.c_str(), X_OK) == 0) return path;
  }
  return name;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

template <typename F>
double Seconds(F&& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace booktune;
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 15;
  const int wrestlers = 10000;

  fs::path root = fs::temp_directory_path() / ("booktune-database-bench-" + std::to_string(getpid()));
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
  std::printf("%s\n", ok ? "within the limit" : "LIMIT MISSED");
  return ok ? 0 : 1;
}
