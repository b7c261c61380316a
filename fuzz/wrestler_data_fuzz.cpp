// The wrestler tables: input = circdb.dat, card.wht and card.inj, split at NUL (a part the
// input does not reach is a missing file). A database that loads is rewritten, and loads
// again into the same tables.
#include <cstdint>
#include <vector>

#include "circuit/circuit_data.h"
#include "fuzz_check.h"
#include "fuzz_folder.h"
#include "platform/file_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace booktune;
  fuzzing::Parts parts = fuzzing::SplitInput(data, size, 3);
  fuzzing::FreshCircuitFolder();
  const char* names[] = {"circdb.dat", "card.wht", "card.inj"};
  for (size_t k = 0; k < parts.present; ++k) fuzzing::PutFile(names[k], parts.texts[k]);

  try {
    circuit::LoadWrestlerData();
  } catch (const platform::FileError&) {
    return 0;
  }
  const circuit::CircuitTables& tables = circuit::Circuit();
  size_t count = size_t(tables.WrestlerCount);
  FUZZ_CHECK(tables.WrestlerCount >= 0);
  FUZZ_CHECK(tables.WrestlerNames.size() >= count + 2);
  FUZZ_CHECK(tables.WrestlerRecord.size() >= count + 1);
  for (const std::vector<int>* table : {&tables.WrestlerHeat, &tables.WrestlerPush,
                                        &tables.WrestlerContract, &tables.WrestlerInjury})
    FUZZ_CHECK(table->size() >= count + 1);
  std::vector<bool> seen(count + 1, false);
  for (size_t i = 1; i <= count; ++i) {
    int record = tables.WrestlerRecord[i];
    FUZZ_CHECK(record >= 1 && size_t(record) <= count && !seen[size_t(record)]);
    seen[size_t(record)] = true;
    if (i > 1) FUZZ_CHECK(tables.WrestlerNames[i - 1] <= tables.WrestlerNames[i]);
  }

  const circuit::CircuitTables before = tables;
  try {
    circuit::WriteWrestlerDatabase();
    circuit::LoadWrestlerData();
  } catch (const platform::FileError&) {
    FUZZ_CHECK(false);  // the database just loaded, rewritten, reads again
  }
  const circuit::CircuitTables& after = circuit::Circuit();
  FUZZ_CHECK(after.WrestlerCount == before.WrestlerCount);
  FUZZ_CHECK(after.WrestlerNames == before.WrestlerNames);
  FUZZ_CHECK(after.WrestlerRecord == before.WrestlerRecord);
  FUZZ_CHECK(after.WrestlerPush == before.WrestlerPush);
  FUZZ_CHECK(after.WrestlerContract == before.WrestlerContract);
  FUZZ_CHECK(after.WrestlerHeat == before.WrestlerHeat);
  FUZZ_CHECK(after.WrestlerInjury == before.WrestlerInjury);
  return 0;
}
