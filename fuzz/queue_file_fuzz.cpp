// The interference queues: input = circdb.dat, card.wht and card.fdw, split at NUL (a part
// the input does not reach is a missing file). Reading the queues links each wrestler to an
// entry of his name; writing them back and again gives the same file, byte for byte.
#include <cstdint>
#include <string>
#include <vector>

#include "circuit/circuit_data.h"
#include "circuit/queue_editor.h"
#include "fuzz_check.h"
#include "fuzz_folder.h"
#include "platform/dos_files.h"
#include "platform/file_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace booktune;
  fuzzing::Parts parts = fuzzing::SplitInput(data, size, 3);
  fuzzing::FreshCircuitFolder();
  const char* names[] = {"circdb.dat", "card.wht", "card.fdw"};
  for (size_t k = 0; k < parts.present; ++k) fuzzing::PutFile(names[k], parts.texts[k]);

  try {
    circuit::LoadWrestlerData();
  } catch (const platform::FileError&) {
    return 0;
  }
  const int count = circuit::Circuit().WrestlerCount;
  circuit::QueueTable table = circuit::LoadQueues();
  FUZZ_CHECK(table.entryOf.size() == size_t(count) + 1);
  for (int i = 1; i <= count; ++i) {
    const int e = table.entryOf[size_t(i)];
    FUZZ_CHECK(e >= 0 && e <= table.Count());
    if (e != 0) FUZZ_CHECK(table.entries[size_t(e)].owner == i);
  }
  for (int e = 1; e <= table.Count(); ++e) {
    const auto& entry = table.entries[size_t(e)];
    FUZZ_CHECK(entry.owner >= 1 && entry.owner <= count);
    FUZZ_CHECK(table.entryOf[size_t(entry.owner)] == e);
    FUZZ_CHECK(circuit::Circuit().WrestlerNames[size_t(entry.owner)] == entry.texts[0]);
    FUZZ_CHECK(entry.place >= 1 && (e == 1 || entry.place > table.entries[size_t(e - 1)].place));
  }

  circuit::WriteQueues(table);
  const std::string once = platform::ReadFileBytes("card.fdw");
  circuit::QueueTable again = circuit::LoadQueues();
  circuit::WriteQueues(again);
  FUZZ_CHECK(platform::ReadFileBytes("card.fdw") == once);
  // The table written describes the new file: writing it again changes nothing either.
  circuit::WriteQueues(table);
  FUZZ_CHECK(platform::ReadFileBytes("card.fdw") == once);
  return 0;
}
