// Writes the help file ringnote.hlp from the help texts:
//   help_file_builder --out FILE [--source TEXTS]
// Without --source it uses the texts built into the program (tools/ringnote_help.txt).
// Prints one summary line on success; a text that does not fit its place is reported with
// its source line.
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "help_file.h"

namespace {

void Usage() { std::fprintf(stderr, "usage: help_file_builder --out FILE [--source TEXTS]\n"); }

}  // namespace

int main(int argc, char** argv) {
  std::string out, sourcePath;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view option = argv[i];
    if (option == "--out") out = argv[i + 1];
    else if (option == "--source") sourcePath = argv[i + 1];
    else {
      Usage();
      return 2;
    }
  }
  if (out.empty() || argc % 2 == 0) {
    Usage();
    return 2;
  }
  try {
    std::string source(booktune::tools::HelpSource());
    if (!sourcePath.empty()) {
      std::ifstream in(sourcePath, std::ios::binary);
      if (!in) throw std::runtime_error("cannot read " + sourcePath);
      source.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const auto entries = booktune::tools::ParseHelpSource(source);
    const std::string file = booktune::tools::BuildHelpFile(entries);
    std::ofstream target(out, std::ios::binary | std::ios::trunc);
    target.write(file.data(), std::streamsize(file.size()));
    target.close();
    if (!target) throw std::runtime_error("cannot write " + out);
    std::printf("%s: %zu entries, %zu bytes\n", out.c_str(), entries.size(), file.size());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "help_file_builder: %s\n", error.what());
    return 1;
  }
  return 0;
}
