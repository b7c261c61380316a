// The help texts' source, as the help file builder reads it: input = its bytes. A source
// that is taken gives a file in which every entry starts at its offset, right after a line
// end, and ends with its "**" line; one that is refused is refused with its reason.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "../tools/help_file.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace booktune::tools;
  const std::string_view source(reinterpret_cast<const char*>(data), size);
  std::string file;
  std::vector<HelpSourceEntry> entries;
  try {
    entries = ParseHelpSource(source);
    file = BuildHelpFile(entries);
  } catch (const std::invalid_argument& refused) {
    FUZZ_CHECK(std::string_view(refused.what()).find("help source line ") == 0);
    return 0;
  }
  for (const HelpSourceEntry& entry : entries) {
    FUZZ_CHECK(entry.context >= 0 && size_t(entry.context) < file.size());
    FUZZ_CHECK(entry.context == 0 || file[size_t(entry.context) - 1] == '\n');
    std::string text;
    for (const std::string& line : entry.lines) text += line + "\r\n";
    const std::string_view at = std::string_view(file).substr(size_t(entry.context));
    // The last line may carry one blank more, put there to fill a single byte.
    FUZZ_CHECK(at.substr(0, text.size() + 4) == text + "**\r\n" ||
               at.substr(0, text.size() + 5) == text.substr(0, text.size() - 2) + " \r\n**\r\n");
  }
  return 0;
}
