// The text browser on a generated 200 MB text file: opened (the line index built), End,
// then q, against wc -l of the same file, runs alternating in one session; and the peak
// resident size of the browsing process.
//
// Usage: browse_bench [megabytes] [rounds]      (browse_bench --browse FILE: one browse)
// Limits: the browser's median time at most 1.2 times that of wc -l; peak memory under 8 MB.
// The spread is the range of the rounds' own ratios (each browse against the wc -l after it).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "lists/text_browser.h"
#include "terminal/console.h"
#include "terminal/scripted_console.h"

namespace fs = std::filesystem;
using booktune::bench::Median;
using booktune::bench::Run;
using booktune::bench::Spawn;

namespace {

// Lines of words of different lengths, a few longer than a row.
void WriteText(const fs::path& path, long long bytes) {
  std::ofstream out(path, std::ios::binary);
  std::string line;
  unsigned state = 1;
  for (long long written = 0; written < bytes;) {
    state = state * 1103515245u + 12345u;
    int words = 2 + int((state >> 16) % 24);
    line.clear();
    for (int w = 0; w < words; ++w) line += (w ? " " : "") + std::string(1 + (state >> (w % 16)) % 9, char('a' + w % 26));
    line += "\r\n";
    out << line;
    written += static_cast<long long>(line.size());
  }
}

int Browse(const std::string& file) {
  booktune::terminal::ScriptedConsole console("{End}q", false);
  booktune::terminal::SetActiveConsole(&console);
  std::string key = booktune::lists::BrowseText(file, 1, 24, "q");
  return key == "q" ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--browse") return Browse(argv[2]);
  const long long megabytes = argc > 1 ? std::atoll(argv[1]) : 200;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 11;
  const std::string program = fs::read_symlink("/proc/self/exe").string();

  const fs::path root = booktune::bench::BenchRoot("browse");
  fs::create_directories(root);
  WriteText(root / "big.txt", megabytes * 1000 * 1000);

  auto browse = [&] { return Spawn({program, "--browse", "big.txt"}, root); };
  auto count = [&] { return Spawn({"wc", "-l", "big.txt"}, root); };
  browse();  // warm the page cache for both
  count();
  std::vector<double> browseTimes, countTimes;
  long peak = 0;
  for (int i = 0; i < rounds; ++i) {
    Run b = browse();
    if (b.status != 0) {
      std::fprintf(stderr, "the browser ended with status %d\n", b.status);
      fs::remove_all(root);
      return 1;
    }
    browseTimes.push_back(b.seconds);
    peak = std::max(peak, b.peakKilobytes);
    countTimes.push_back(count().seconds);
  }
  const bool indexLeft = fs::exists(root / "browse.ixf");
  fs::remove_all(root);

  const double ratio = Median(browseTimes) / Median(countTimes);
  std::vector<double> ratios;
  for (size_t i = 0; i < browseTimes.size(); ++i) ratios.push_back(browseTimes[i] / countTimes[i]);
  std::printf("%lld MB text: open, End, q: median %.1f ms; wc -l: median %.1f ms; ratio %.2f "
              "(rounds %.2f to %.2f, %d rounds; limit 1.2)\n",
              megabytes, Median(browseTimes) * 1e3, Median(countTimes) * 1e3, ratio,
              *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()),
              rounds);
  std::printf("peak memory of the browser: %.1f MB (limit 8 MB)\n", peak / 1024.0);
  const bool ok = ratio <= 1.2 && peak < 8 * 1024 && !indexLeft;
  if (indexLeft) std::printf("browse.ixf was left behind\n");
  return booktune::bench::Verdict(ok, true);
}
