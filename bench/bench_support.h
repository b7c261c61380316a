// What the benchmarks share: running a program and timing it, medians, the large generated
// circuit of the whole-program benchmarks, measurements alternated with their peer's, and
// scratch folders.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace booktune::bench {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A finished program: its time from start to end, its peak resident size and its exit
// status (128 + the signal when a signal ended it).
struct Run {
  double seconds = 0;
  long peakKilobytes = 0;
  int status = 0;
};

// Runs a program (looked for in PATH when its name has no slash) in a folder, with its
// standard output going to a file; "" leaves it on the benchmark's own.
inline Run Spawn(const std::vector<std::string>& args, const fs::path& cwd,
                 const std::string& stdoutPath = "/dev/null") {
  std::fflush(nullptr);  // or the child's freopen would write out the buffered lines again
  const auto start = Clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(cwd.c_str()) != 0) _exit(127);
    if (!stdoutPath.empty() && std::freopen(stdoutPath.c_str(), "w", stdout) == nullptr) _exit(127);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  Run run;
  run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  run.peakKilobytes = usage.ru_maxrss;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t middle = v.size() / 2;
  return v.size() % 2 == 1 ? v[middle] : (v[middle - 1] + v[middle]) / 2;
}

inline double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Prints whether the benchmark kept its limit (or each of its limits) and gives its exit
// status: 0 when it did, 1 when not.
inline int Verdict(bool ok, bool severalLimits = false) {
  std::printf("%s\n", ok ? (severalLimits ? "within the limits" : "within the limit") : "LIMIT MISSED");
  return ok ? 0 : 1;
}

// How every benchmark turns paired timings into one figure that one noisy run cannot move:
// the rounds are cut into groups of consecutive rounds, each group gives its figure from
// the medians of its own rounds (the program's median over the peer's, or their
// difference), and the figure judged is the median of the group figures. Their lowest and
// highest are printed beside it as the spread.
struct GroupedFigure {
  double value = 0;          // median of the group figures
  double low = 0, high = 0;  // lowest and highest group figure
  int groups = 0, perGroup = 0;
};

enum class Compare { kRatio, kDifference };

// `groups` groups of the rounds (the rounds left over join the last group).
inline GroupedFigure Grouped(const std::vector<double>& ours, const std::vector<double>& peer,
                             int groups, Compare compare = Compare::kRatio) {
  GroupedFigure figure;
  const size_t rounds = std::min(ours.size(), peer.size());
  if (rounds == 0) return figure;
  groups = std::max(1, std::min(groups, int(rounds)));
  const size_t perGroup = rounds / size_t(groups);
  std::vector<double> figures;
  for (int g = 0; g < groups; ++g) {
    const size_t begin = size_t(g) * perGroup;
    const size_t end = g + 1 == groups ? rounds : begin + perGroup;
    const double a = Median({ours.begin() + long(begin), ours.begin() + long(end)});
    const double b = Median({peer.begin() + long(begin), peer.begin() + long(end)});
    figures.push_back(compare == Compare::kRatio ? a / b : a - b);
  }
  figure.value = Median(figures);
  figure.low = *std::min_element(figures.begin(), figures.end());
  figure.high = *std::max_element(figures.begin(), figures.end());
  figure.groups = groups;
  figure.perGroup = int(perGroup);
  return figure;
}

// One limit judged: prints "<what>: ratio 0.93 (groups 0.90-0.97, 5 x 5 rounds; limit 1.00) ok"
// and says whether the median of the group figures keeps the limit. `unit` scales and names a
// difference ("ms" with 1e3); a ratio has none.
inline bool Judge(const char* what, const GroupedFigure& figure, double limit,
                  const char* unit = "", double scale = 1) {
  const bool ok = figure.value <= limit;
  const char* kind = *unit ? "above the peer" : "ratio";
  std::printf("  %s: %s %.3f%s%s (groups %.3f to %.3f, %d x %d rounds; limit %.3f%s%s) %s\n", what,
              kind, figure.value * scale, *unit ? " " : "", unit, figure.low * scale,
              figure.high * scale, figure.groups, figure.perGroup, limit * scale, *unit ? " " : "",
              unit, ok ? "ok" : "LIMIT MISSED");
  return ok;
}

// The number of groups the rounds of a benchmark are cut into.
inline constexpr int kGroups = 5;

// The seconds the work takes.
template <typename Work>
double Seconds(Work&& work) {
  const auto start = Clock::now();
  work();
  return SecondsSince(start);
}

// The command line of a whole-program benchmark, BOOKTUNE GENERATOR [rounds]: the program
// and the circuit generator, made absolute, and the number of rounds (the default when it
// is not given). False, with the usage printed, when a program is missing.
struct ProgramBenchArgs {
  std::string booktune, generator;
  int rounds = 0;
};
inline bool ReadProgramBenchArgs(int argc, char** argv, int defaultRounds, ProgramBenchArgs& args) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s BOOKTUNE GENERATOR [rounds]\n", argv[0]);
    return false;
  }
  args.booktune = fs::absolute(argv[1]).string();
  args.generator = fs::absolute(argv[2]).string();
  args.rounds = argc > 3 ? std::atoi(argv[3]) : defaultRounds;
  return true;
}

// Ends a benchmark whose work went wrong: a figure of wrong work is no figure.
[[noreturn]] inline void Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::exit(1);
}

// A whole-program benchmark over circuit sizes: BOOKTUNE GENERATOR [rounds] [cards...],
// 300, 3,000 and 29,970 cards unless sizes are given; `measure(args, cards, rounds)` judges
// one size, with the rounds given or `roundsFor(cards)`.
template <typename Measure, typename RoundsFor>
int RunOverSizes(int argc, char** argv, Measure&& measure, RoundsFor&& roundsFor) {
  ProgramBenchArgs args;
  if (!ReadProgramBenchArgs(argc, argv, 0, args)) return 2;
  std::vector<int> sizes;
  for (int i = 4; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty()) sizes = {300, 3000, 29970};
  bool ok = true;
  for (int cards : sizes) ok &= measure(args, cards, args.rounds > 0 ? args.rounds : roundsFor(cards));
  return Verdict(ok, sizes.size() > 1);
}

// A folder of this run's own under the system's temporary folder (not made):
// booktune-<name>-bench-<process id>.
inline fs::path BenchRoot(const std::string& name) {
  return fs::temp_directory_path() / ("booktune-" + name + "-bench-" + std::to_string(getpid()));
}

// The circuit the whole-program benchmarks run on, made by the circuit generator program:
// 3,000 cards (or `cards`) and 2,000 wrestlers from seed 1, in the folder "big" of the main
// folder.
inline Run GenerateBigCircuit(const std::string& generator, const fs::path& mainFolder,
                              int cards = 3000) {
  return Spawn({generator, "--out", mainFolder.string(), "--circuit", "big", "--cards",
                std::to_string(cards), "--wrestlers", "2000", "--seed", "1"},
               fs::current_path());
}

// The program's run and its peer's, alternated: one of each to warm the page cache for
// both (round 0), then rounds 1 to `rounds`, the program first in each. Each is given the
// round number and returns its seconds.
struct AlternatedTimes {
  std::vector<double> program, peer;
};
template <typename Program, typename Peer>
AlternatedTimes Alternate(int rounds, Program&& program, Peer&& peer) {
  program(0);
  peer(0);
  AlternatedTimes times;
  for (int i = 1; i <= rounds; ++i) {
    times.program.push_back(program(i));
    times.peer.push_back(peer(i));
  }
  return times;
}

// A small case against a large one, in pairs: one of each to warm up, then `pairs` pairs
// whose order alternates (small first in the even ones), so that neither side always runs
// second. Each returns its seconds; ratios are large / small, pair by pair.
struct PairedTimes {
  std::vector<double> small, large, ratios;
};
template <typename Small, typename Large>
PairedTimes TimePairs(int pairs, Small&& small, Large&& large) {
  small();
  large();
  PairedTimes times;
  for (int p = 0; p < pairs; ++p) {
    double s, l;
    if (p % 2 == 0) {
      s = small();
      l = large();
    } else {
      l = large();
      s = small();
    }
    times.small.push_back(s);
    times.large.push_back(l);
    times.ratios.push_back(l / s);
  }
  return times;
}

// A new folder under the system's temporary folder, made the current folder for the
// benchmark's lifetime; the previous current folder comes back and the folder is removed
// at the end. Made() is false when the folder could not be made (the reason is printed).
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix) {
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      return;
    }
    path_ = pattern;
    previous_ = fs::current_path();
    fs::current_path(path_);
  }
  ~ScratchFolder() {
    if (path_.empty()) return;
    fs::current_path(previous_);
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  bool Made() const { return !path_.empty(); }

 private:
  fs::path path_;
  fs::path previous_;
};

}  // namespace booktune::bench
