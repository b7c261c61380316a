// Writes a simulation folder with one generated circuit, for the demo, the tests and the
// benchmarks:
//   circuit_generator --out DIR [--cards N] [--wrestlers N] [--titles N] [--seed S]
//                     [--circuit NAME]
// The same options give the same files. Prints one summary line on success.
#include <charconv>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "circuit/circuit_data.h"
#include "circuit_generation.h"

namespace {

// Turns command-line options into a CircuitOptions, has GenerateCircuit write the folder and
// reports the outcome. Options come in name and value pairs, and numbers pass through ParseNumber,
// which checks them against a range. Exit status 2 means a bad command line, 1 an exception during
// generation, and 0 success.
void Usage() {
  std::fprintf(stderr,
               "usage: circuit_generator --out DIR [--cards N] [--wrestlers N] [--titles N]"
               " [--seed S] [--circuit NAME]\n");
}

// Accepts the text only if all of it is one number from low to high. On failure value keeps what
// it held, so "12x" leaves the default alone.
template <typename T>
bool ParseNumber(std::string_view text, T& value, T low, T high) {
  T parsed{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // The end check refuses trailing characters; empty text and overflow already come back as an
  // error.
  if (error != std::errc() || end != text.data() + text.size() || parsed < low || parsed > high)
    return false;
  value = parsed;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  using booktune::tools::CircuitOptions;
  CircuitOptions options;
  bool haveOut = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    // Each option needs a value, so a name standing last is a usage error.
    if (i + 1 >= argc) {
      Usage();
      return 2;
    }
    const std::string_view value = argv[++i];
    bool ok = true;
    if (option == "--out") {
      options.out = std::string(value);
      // The last --out decides: an empty one cancels an earlier folder.
      haveOut = !value.empty();
    } else if (option == "--cards") {
      ok = ParseNumber(value, options.cards, 0, booktune::circuit::kMaxCards);
    } else if (option == "--wrestlers") {
      ok = ParseNumber(value, options.wrestlers, 0, 1000000);
    } else if (option == "--titles") {
      ok = ParseNumber(value, options.titles, 0, 10000);
    } else if (option == "--seed") {
      // The type is spelled out because the literal 0 and UINT64_MAX would deduce different types
      // for T.
      ok = ParseNumber<std::uint64_t>(value, options.seed, 0, UINT64_MAX);
    } else if (option == "--circuit") {
      options.circuit = std::string(value);
    } else {
      ok = false;
    }
    if (!ok) {
      // i already points at the value here, so the option name is one place back.
      std::fprintf(stderr, "circuit_generator: bad option %s %s\n", argv[i - 1], argv[i]);
      Usage();
      return 2;
    }
  }
  if (!haveOut) {
    Usage();
    return 2;
  }
  try {
    auto made = booktune::tools::GenerateCircuit(options);
    std::printf("%s: %d cards, %d wrestlers, %d titles (seed %llu)\n",
                made.circuitFolder.string().c_str(), options.cards, options.wrestlers,
                options.titles, static_cast<unsigned long long>(options.seed));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "circuit_generator: %s\n", error.what());
    return 1;
  }
  return 0;
}
