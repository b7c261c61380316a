// The interference queues: input = circdb.dat, card.wht and card.fdw, split at NUL (a part
// the input does not reach is a missing file). Reading the queues, writing them back and
// reading them again gives the same table, with every entry of nobody kept in its order.
#include <cstdint>
#include <string>
#include <vector>

#include "circuit/circuit_data.h"
#include "circuit/queue_editor.h"
#include "fuzz_check.h"
#include "fuzz_folder.h"
#include "platform/file_error.h"

namespace {

std::string Serialised(const booktune::circuit::QueueTable& table, bool ownedToo) {
  std::string text;
  for (int e = 1; e <= table.Count(); ++e) {
    const auto& entry = table.entries[size_t(e)];
    if (entry.owner != 0 && !ownedToo) continue;
    for (const std::string& t : entry.texts) text += t + '\n';
  }
  return text;
}

}  // namespace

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
    const int owner = table.entries[size_t(e)].owner;
    FUZZ_CHECK(owner >= 0 && owner <= count);
    if (owner != 0) FUZZ_CHECK(circuit::Circuit().WrestlerNames[size_t(owner)] == table.entries[size_t(e)].texts[0]);
  }

  circuit::WriteQueues(table);
  circuit::QueueTable again = circuit::LoadQueues();
  FUZZ_CHECK(Serialised(again, false) == Serialised(table, false));
  circuit::WriteQueues(again);
  circuit::QueueTable third = circuit::LoadQueues();
  FUZZ_CHECK(Serialised(third, true) == Serialised(again, true));
  return 0;
}
