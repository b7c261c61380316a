// Record counting of a card file: input = the file's bytes.
#include <cstdint>

#include "fuzz_check.h"
#include "fuzz_folder.h"
#include "platform/file_error.h"
#include "shell/card_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace booktune;
  fuzzing::Parts parts = fuzzing::SplitInput(data, size, 1);
  fuzzing::FreshCircuitFolder();
  fuzzing::PutFile("cardra001.dat", parts.texts[0]);
  // A FileError passes as a refusal; other exceptions escape and end the run.
  try {
    // The count may not exceed the input's bytes, so an empty input must give 0.
    int records = shell::CountRecords("cardra001.dat");
    FUZZ_CHECK(records >= 0 && size_t(records) <= size);
  } catch (const platform::FileError&) {
  }
  return 0;
}
