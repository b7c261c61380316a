// The record of a card-file swap and the start-up recovery that acts on it: input = the
// record's bytes, then a byte choosing its stage and the names of the files in the circuit
// folder (one a line). A record
// that reads as a plan is written back as the same bytes; the recovery ends, touches no file
// outside the circuit folder, and a state it leaves alone keeps every name.
#include <cstdint>
#include <filesystem>
#include <set>

#include "circuit/card_swap.h"
#include "fuzz_check.h"
#include "fuzz_folder.h"
#include "platform/file_error.h"

namespace fs = std::filesystem;

namespace {

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace booktune;
  fuzzing::Parts parts = fuzzing::SplitInput(data, size, 2);
  const std::string& record = parts.texts[0];
  if (std::optional<circuit::SwapPlan> plan = circuit::ParseSwapMarker(record))
    FUZZ_CHECK(circuit::SwapMarkerText(*plan) == record);

  fuzzing::FreshCircuitFolder();
  fuzzing::PutFile("../outside.txt", "outside");
  // The record under the stage chosen, and the files named.
  const std::string& folder = parts.texts[1];
  const char* markers[] = {"ringswap.0", "ringswap.1", "ringswap.2"};
  fuzzing::PutFile(markers[folder.empty() ? 2 : uint8_t(folder[0]) % 3], record);
  size_t files = 0;
  for (size_t at = 1; at < folder.size() && files < 64;) {
    size_t end = folder.find('\n', at);
    if (end == std::string::npos) end = folder.size();
    std::string name = folder.substr(at, end - at);
    at = end + 1;
    if (name.empty() || name.size() > 12 || name == "." || name == ".." ||
        name.find('/') != std::string::npos)
      continue;
    fuzzing::PutFile(name, name);
    ++files;
  }
  const std::set<std::string> before = Names(".");
  try {
    const circuit::SwapRecovery recovery = circuit::RecoverInterruptedSwap();
    if (recovery.outcome == circuit::SwapRecovery::Outcome::kLeftAlone) FUZZ_CHECK(Names(".") == before);
    FUZZ_CHECK(recovery.outcome == circuit::SwapRecovery::Outcome::kNothing || !recovery.message.empty());
  } catch (const platform::FileError&) {
  }
  FUZZ_CHECK(Names("..") == std::set<std::string>({"circuit", "outside.txt"}));
  return 0;
}
