// Configuration files: input = the circuit's file, key, value, a scramble switch and the main
// folder's file, split at NUL. Nothing crashes; a change either is refused with both files
// as they were, or leaves no temporary, carries along what stands after a Ctrl+Z, and reads
// back as written.
#include <cstdint>
#include <string>

#include "config/config_store.h"
#include "fuzz_check.h"
#include "fuzz_folder.h"
#include "platform/dos_files.h"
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

// What stands after the first Ctrl+Z, which no rewrite may change.
std::string AfterCtrlZ(const std::string& bytes) {
  size_t stop = bytes.find('\x1A');
  return stop == std::string::npos ? "" : bytes.substr(stop);
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::Parts parts = fuzzing::SplitInput(data, size, 5);
  const std::string& file = parts.texts[0];
  const std::string& key = parts.texts[1];
  const std::string& value = parts.texts[2];
  const std::string& mainFile = parts.texts[4];
  fuzzing::FreshCircuitFolder();
  config::ConfigStore().scrambleOnWrite = parts.texts[3].empty();
  fuzzing::PutFile("zab.cnf", file);
  fuzzing::PutFile("../zab.cnf", mainFile);

  // Lines that read as no setting are carried along: reading never refuses a file.
  config::ReadConfigKey("zab.cnf", key);
  config::ReadConfigSettings("zab.cnf");
  const int readingBefore = config::CurrentScrambleKnowledge().reading;

  try {
    config::ConfigChange change;
    change.Set("zab.cnf", key, value);
    change.Set("..\\zab.cnf", key, value);
    change.Commit();
  } catch (const config::UnstorableConfigLine&) {
    FUZZ_CHECK(!fuzzing::HasFile("temptemp.cnf"));
    FUZZ_CHECK(!fuzzing::HasFile("../temptemp.cnf"));
    FUZZ_CHECK(platform::ReadFileBytes("zab.cnf") == file);
    FUZZ_CHECK(platform::ReadFileBytes("..\\zab.cnf") == mainFile);
    return 0;
  }
  FUZZ_CHECK(!HasLineBreak(key) && !HasLineBreak(Trimmed(value)));
  FUZZ_CHECK(!fuzzing::HasFile("temptemp.cnf"));
  FUZZ_CHECK(!fuzzing::HasFile("../temptemp.cnf"));
  FUZZ_CHECK(EndsWith(platform::ReadFileBytes("zab.cnf"), AfterCtrlZ(file)));
  FUZZ_CHECK(EndsWith(platform::ReadFileBytes("..\\zab.cnf"), AfterCtrlZ(mainFile)));

  // A key with blanks in front is appended with them and never found again; and where the
  // rewrite changed which modulus scrambled lines are read with, an earlier line may now
  // read as the key.
  const std::string readBack = config::ReadConfigKey("zab.cnf", key);
  if (!key.empty() && key[0] == ' ') return 0;
  if (config::CurrentScrambleKnowledge().reading != readingBefore) return 0;
  FUZZ_CHECK(readBack == Trimmed(value));
  return 0;
}
