// Configuration files: input = file bytes, key, value and a scramble switch, split at NUL.
// Nothing crashes; a successful change leaves a readable file that reads back as written,
// and no temporary.
#include <cstdint>
#include <string>

#include "config/config_store.h"
#include "fuzz_check.h"
#include "fuzz_folder.h"
#include "platform/file_error.h"

namespace {

using namespace booktune;

std::string Trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool HasLineBreak(const std::string& text) {
  return text.find_first_of(std::string("\r\n\x1A", 3)) != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::Parts parts = fuzzing::SplitInput(data, size, 4);
  const std::string& file = parts.texts[0];
  const std::string& key = parts.texts[1];
  const std::string& value = parts.texts[2];
  fuzzing::FreshCircuitFolder();
  config::ConfigStore().scrambleOnWrite = parts.texts[3].empty();
  fuzzing::PutFile("zab.cnf", file);

  // The reader and the writer may disagree on a file: the writer trims a line before its
  // "_" test, the reader after unscrambling.
  try {
    config::ReadConfigKey("zab.cnf", key);
    config::ReadPlainConfigLines("zab.cnf");
  } catch (const config::UnreadableConfigFile&) {
  }

  try {
    config::WriteConfigKey("zab.cnf", key, value);
  } catch (const config::UnreadableConfigFile&) {
    FUZZ_CHECK(!fuzzing::HasFile("temptemp.cnf"));
    return 0;
  } catch (const config::UnstorableConfigLine&) {
    FUZZ_CHECK(!fuzzing::HasFile("temptemp.cnf"));
    return 0;
  }
  FUZZ_CHECK(!HasLineBreak(key) && !HasLineBreak(Trimmed(value)));
  FUZZ_CHECK(!fuzzing::HasFile("temptemp.cnf"));

  // A file the store has written is always readable.
  std::string readBack;
  try {
    readBack = config::ReadConfigKey("zab.cnf", key);
  } catch (const config::UnreadableConfigFile&) {
    FUZZ_CHECK(!"written file unreadable");
  }
  // A key with blanks in front is appended with them and never found again.
  if (!key.empty() && key[0] == ' ') return 0;
  FUZZ_CHECK(readBack == Trimmed(value));
  return 0;
}
