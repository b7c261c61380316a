/*
 * Builds the names of temporary files and reads the process id back out of them, so that a name
 * alone tells which run made it. Both directions must agree on the layout: base A.TXT, process
 * 1234 and counter 7 give .A.TXT.tmp-1234-7, from which 1234 is read.
 */
#include "platform/internal/temporary_names.h"

#include <cstdlib>

namespace booktune::platform {
namespace {

constexpr std::string_view kTempMarker = ".tmp-";
// Leaves room in a 255-character name for the marker, the process id and the counter.
constexpr size_t kTempBaseLimit = 200;

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::string TemporaryName(std::string_view targetBase, unsigned long pid, unsigned counter) {
  return "." + std::string(targetBase.substr(0, kTempBaseLimit)) + std::string(kTempMarker) +
         std::to_string(pid) + "-" + std::to_string(counter);
}

unsigned long TemporaryNameOwner(std::string_view name) {
  if (name.size() < 2 || name[0] != '.') return 0;
  // The base may itself contain the marker, so the last one counts.
  size_t marker = name.rfind(kTempMarker);
  if (marker == std::string_view::npos || marker < 2) return 0;
  std::string_view numbers = name.substr(marker + kTempMarker.size());
  size_t dash = numbers.find('-');
  if (dash == std::string_view::npos) return 0;
  std::string_view pid = numbers.substr(0, dash);
  // Nine digits always fit a 32-bit unsigned long; a longer id counts as no owner, 0.
  if (!AllDigits(pid) || !AllDigits(numbers.substr(dash + 1)) || pid.size() > 9) return 0;
  return std::strtoul(std::string(pid).c_str(), nullptr, 10);
}

}  // namespace booktune::platform
