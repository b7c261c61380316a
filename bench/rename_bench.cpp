// Renaming a title on all cards of generated circuits of 300, 3,000 and 29,970 cards, the whole
// program run in --keys mode (start-up, the renaming, OK), against what a user would type
// for the same change, one process each:
//   cp card[rt]a.* DIR && sed -i 's/OLD/NEW/g' DIR/* && sync DIR/*
// Runs alternate in one session; each program run renames the title back and forth, so that
// every run does the same work. At the end the title and every card that carried it must
// carry the last name given, as many times as the circuit carried the first one.
//
// Usage: rename_bench BOOKTUNE GENERATOR [rounds] [cards ...]
// Limit at each size: the program at most the time of cp, sed and sync (ratio 1.0).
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
using booktune::bench::Median;
using booktune::bench::Fail;
using booktune::bench::Spawn;

namespace {

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

size_t Occurrences(const std::string& text, const std::string& word) {
  size_t n = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size())) ++n;
  return n;
}

// The times of the name in the r and t card files of a folder.
size_t OnCards(const fs::path& folder, const std::vector<std::string>& cardFiles, const std::string& name) {
  size_t n = 0;
  for (const std::string& file : cardFiles) n += Occurrences(ReadAll(folder / file), name);
  return n;
}

// The first title of the generated circuit, renamed and named back in turn.
const std::string kNames[2] = {"World Heavyweight Championship", "World Heavyweight Belt"};

bool Measure(const booktune::bench::ProgramBenchArgs& args, int cards, int rounds) {
  const fs::path root = booktune::bench::BenchRoot("rename-" + std::to_string(cards));
  const fs::path circuit = root / "main" / "big";
  if (booktune::bench::GenerateBigCircuit(args.generator, root / "main", cards).status != 0)
    Fail("the circuit generator failed");

  for (int i = 0; i < 2; ++i)
    std::ofstream(root / ("rename" + std::to_string(i) + ".keys"))
        << "r{Home}{Enter}{Ctrl+Backspace}" << kNames[1 - i] << "{Enter}{Enter}{Enter}o";

  std::vector<std::string> cardFiles;
  for (const auto& entry : fs::directory_iterator(circuit)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("cardra.", 0) == 0 || name.rfind("cardta.", 0) == 0) cardFiles.push_back(name);
  }
  std::sort(cardFiles.begin(), cardFiles.end());
  const size_t carried = OnCards(circuit, cardFiles, kNames[0]);
  if (carried == 0 || OnCards(circuit, cardFiles, kNames[1]) != 0) Fail("the generated cards do not carry the title");

  const fs::path copies = root / "copies";
  fs::create_directories(copies);
  std::vector<std::string> cp = {"cp"}, sed = {"sed", "-i", ""}, sync = {"sync"};
  for (const std::string& name : cardFiles) {
    cp.push_back(name);
    sed.push_back((copies / name).string());
    sync.push_back((copies / name).string());
  }
  cp.push_back(copies.string());

  auto runProgram = [&](int i) {
    const std::string keys = (root / ("rename" + std::to_string(i % 2) + ".keys")).string();
    const auto run = Spawn({args.booktune, "--keys", keys, "zab7", "save", "1"}, circuit);
    if (run.status != 0) Fail("booktune ended with status " + std::to_string(run.status));
    return run.seconds;
  };
  auto runPeer = [&](int i) {
    // The name that the program run before has just put on the cards, replaced.
    sed[2] = "s/" + kNames[1 - i % 2] + "/" + kNames[i % 2] + "/g";
    double seconds = 0;
    for (const auto* command : {&cp, &sed, &sync}) {
      const auto run = Spawn(*command, circuit);
      if (run.status != 0) Fail((*command)[0] + " failed");
      seconds += run.seconds;
    }
    return seconds;
  };

  const auto times = booktune::bench::Alternate(rounds, runProgram, runPeer);
  // Round r gave kNames[(r + 1) % 2]; the last round, `rounds`, is the last name.
  const std::string& last = kNames[(rounds + 1) % 2];
  const std::string& former = kNames[rounds % 2];
  const std::string titles = ReadAll(circuit / "card.ttl");
  const size_t onCards = OnCards(circuit, cardFiles, last), formerOnCards = OnCards(circuit, cardFiles, former);
  // The peer's copies are taken from the cards the program has just renamed, and named back.
  const size_t onCopies = OnCards(copies, cardFiles, former);
  fs::remove_all(root);
  if (titles.find(last) == std::string::npos) Fail("the title was not renamed in card.ttl");
  if (onCards != carried || formerOnCards != 0)
    Fail("the cards carry the new name " + std::to_string(onCards) + " times and the former one " +
         std::to_string(formerOnCards) + " times, instead of " + std::to_string(carried) + " and 0");
  if (onCopies != carried) Fail("sed did not rename the title on the copies");

  std::printf("%d cards, %zu r and t files, the title %zu times on them: program median %.1f ms, "
              "cp + sed + sync median %.1f ms\n",
              cards, cardFiles.size(), carried, Median(times.program) * 1e3, Median(times.peer) * 1e3);
  const std::string what = std::to_string(cards) + " cards";
  return booktune::bench::Judge(what.c_str(),
                                booktune::bench::Grouped(times.program, times.peer, booktune::bench::kGroups), 1.0);
}

}  // namespace

int main(int argc, char** argv) {
  return booktune::bench::RunOverSizes(argc, argv, Measure, [](int cards) { return cards > 3000 ? 15 : 25; });
}
