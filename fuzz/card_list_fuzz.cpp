// The card list: input = card.inf and card.ovv, split at NUL (a part the input does not
// reach is a missing file).
#include <cstdint>

#include "circuit/circuit_data.h"
#include "fuzz_check.h"
#include "fuzz_folder.h"
#include "platform/file_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace booktune;
  fuzzing::Parts parts = fuzzing::SplitInput(data, size, 2);
  fuzzing::FreshCircuitFolder();
  const char* names[] = {"card.inf", "card.ovv"};
  for (size_t k = 0; k < parts.present; ++k) fuzzing::PutFile(names[k], parts.texts[k]);

  try {
    circuit::LoadCardList();
  } catch (const platform::FileError&) {
    return 0;
  }
  const circuit::CircuitTables& tables = circuit::Circuit();
  FUZZ_CHECK(tables.CardCount >= 0 && tables.CardCount <= circuit::kMaxCards);
  FUZZ_CHECK(tables.CardList.size() > size_t(tables.CardCount));
  FUZZ_CHECK(tables.CardDatabaseCorrupt == 0 || tables.CardDatabaseCorrupt == 1);
  return 0;
}
