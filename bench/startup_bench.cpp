// Start-up to the main menu on generated circuits, against cat of the files start-up reads
// (card.inf, card.ovv, every card file of the five checked families, circdb.dat, card.wht,
// card.inj, the colour file and the help file), alternated in one run:
//  - scripted: the program run with --keys "o" (to the menu and out), 3,000 cards and 300;
//  - in a terminal: the program in a pseudo-terminal drawing its menu, timed from the start
//    to the first frame that shows the whole menu (as the scripted run leaves it), 3,000 cards.
// Also reports the peak resident size of the program.
//
// Usage: startup_bench BOOKTUNE GENERATOR [rounds]
// Limits: 3,000 cards, scripted and in a terminal: at most the time of cat (ratio 1.0);
// 300 cards, scripted: at most 1 ms above cat; peak memory under 16 MB.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench_support.h"
#include "e2e/vterm_harness.h"

namespace fs = std::filesystem;
using booktune::bench::Clock;
using booktune::bench::Compare;
using booktune::bench::Run;
using booktune::bench::SecondsSince;
using booktune::bench::Spawn;

namespace {

struct Circuit {
  fs::path root, folder;
  std::vector<std::string> cat;  // cat and the files start-up reads
  std::uintmax_t bytes = 0;
};

bool MakeCircuit(const std::string& generator, int cards, Circuit& c) {
  c.root = booktune::bench::BenchRoot("startup-" + std::to_string(cards));
  c.folder = c.root / "main" / "big";
  if (booktune::bench::GenerateBigCircuit(generator, c.root / "main", cards).status != 0) {
    std::fprintf(stderr, "the circuit generator failed\n");
    return false;
  }
  c.cat = {"/bin/cat"};
  std::vector<std::string> cardFiles;
  for (const auto& entry : fs::directory_iterator(c.folder)) {
    const std::string name = entry.path().filename().string();
    if (name.size() == 10 && name.rfind("card", 0) == 0 && name.substr(5, 2) == "a." &&
        std::string("srcft").find(name[4]) != std::string::npos)
      cardFiles.push_back(name);
  }
  std::sort(cardFiles.begin(), cardFiles.end());
  for (const char* name : {"card.inf", "card.ovv", "circdb.dat", "card.wht", "card.inj", "../zab.ccn",
                           "../plugins/ringmend/ringnote.hlp"})
    cardFiles.push_back(name);
  for (const std::string& name : cardFiles) {
    std::error_code error;
    const auto size = fs::file_size(c.folder / name, error);
    if (error) continue;
    c.cat.push_back(name);
    c.bytes += size;
  }
  std::ofstream(c.root / "ok.keys") << "o";
  std::ofstream(c.root / "none.keys");
  return true;
}

std::vector<std::string> Program(const std::string& booktune, const Circuit& c, const char* keys,
                                 const std::string& screen = "") {
  std::vector<std::string> args = {booktune, "--keys", (c.root / keys).string()};
  if (!screen.empty()) args.insert(args.end(), {"--screen", screen});
  args.insert(args.end(), {"zab7", "save", "1"});
  return args;
}

[[noreturn]] void Fail(const char* what, int status) {
  std::fprintf(stderr, "%s (status %d)\n", what, status);
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  booktune::bench::ProgramBenchArgs args;
  if (!booktune::bench::ReadProgramBenchArgs(argc, argv, 35, args)) return 2;
  const int rounds = args.rounds;

  Circuit big, small;
  if (!MakeCircuit(args.generator, 3000, big) || !MakeCircuit(args.generator, 300, small)) return 1;

  // The menu as the scripted run leaves it: the frame the terminal run waits for.
  const std::string screenFile = (big.root / "menu.txt").string();
  Spawn(Program(args.booktune, big, "none.keys", screenFile), big.folder);
  std::ifstream screenIn(screenFile);
  std::string menu((std::istreambuf_iterator<char>(screenIn)), std::istreambuf_iterator<char>());
  while (!menu.empty() && menu.back() == '\n') menu.pop_back();
  if (menu.find("Please make your choice !") == std::string::npos) Fail("no menu in the scripted run", 0);

  long peak = 0;
  auto scripted = [&](const Circuit& c) {
    return [&](int) {
      const Run p = Spawn(Program(args.booktune, c, "ok.keys"), c.folder);
      if (p.status != 0) Fail("booktune failed", p.status);
      peak = std::max(peak, p.peakKilobytes);
      return p.seconds;
    };
  };
  auto cat = [&](const Circuit& c) {
    return [&](int) {
      const Run p = Spawn(c.cat, c.folder);
      if (p.status != 0) Fail("cat failed", p.status);
      return p.seconds;
    };
  };
  booktune::e2e::TerminalOptions inFolder;
  inFolder.workingDirectory = big.folder.string();
  auto terminal = [&](int) {
    const auto start = Clock::now();
    booktune::e2e::TerminalRun run(args.booktune, {"zab7", "save", "1"}, inFolder);
    if (!run.WaitUntil([&] { return run.ScreenText() == menu; }))
      Fail("the terminal run did not show the menu", run.Running() ? -1 : 0);
    const double seconds = SecondsSince(start);
    run.Send("o");
    const auto status = run.WaitForExit();
    if (status.ShellStatus() != 0) Fail("booktune in the terminal failed", status.ShellStatus());
    return seconds;
  };

  const auto bigScripted = booktune::bench::Alternate(rounds, scripted(big), cat(big));
  const auto bigTerminal = booktune::bench::Alternate(rounds, terminal, cat(big));
  const auto smallScripted = booktune::bench::Alternate(rounds, scripted(small), cat(small));
  fs::remove_all(big.root);
  fs::remove_all(small.root);

  using booktune::bench::Median;
  std::printf("3000 cards: cat of %zu files, %.1f MB; 300 cards: %zu files, %.1f MB\n", big.cat.size() - 1,
              double(big.bytes) / 1e6, small.cat.size() - 1, double(small.bytes) / 1e6);
  std::printf("  medians: 3000 cards scripted %.2f ms, in a terminal %.2f ms, cat %.2f ms; "
              "300 cards scripted %.2f ms, cat %.2f ms\n",
              Median(bigScripted.program) * 1e3, Median(bigTerminal.program) * 1e3,
              Median(bigScripted.peer) * 1e3, Median(smallScripted.program) * 1e3,
              Median(smallScripted.peer) * 1e3);
  const int groups = booktune::bench::kGroups;
  bool ok = booktune::bench::Judge("3000 cards, scripted, against cat",
                                   booktune::bench::Grouped(bigScripted.program, bigScripted.peer, groups), 1.0);
  ok &= booktune::bench::Judge("3000 cards, in a terminal to the menu's first frame, against cat",
                               booktune::bench::Grouped(bigTerminal.program, bigTerminal.peer, groups), 1.0);
  ok &= booktune::bench::Judge(
      "300 cards, scripted, fixed cost",
      booktune::bench::Grouped(smallScripted.program, smallScripted.peer, groups, Compare::kDifference),
      1e-3, "ms", 1e3);
  std::printf("  peak resident size: %.1f MB (limit 16 MB) %s\n", double(peak) / 1024.0,
              peak < 16 * 1024 ? "ok" : "LIMIT MISSED");
  ok &= peak < 16 * 1024;
  return booktune::bench::Verdict(ok, true);
}
