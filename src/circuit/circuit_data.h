// The circuit's data files: the card list, the wrestler tables, the chunked card files and
// the rewrite of the wrestler database.
#pragma once

#include <string>
#include <vector>

namespace booktune::circuit {

// The shared circuit tables, filled at start-up and changed in place by the editors.
// Card and sorted-name tables are indexed from 1; per-wrestler tables by record number.
struct CircuitTables {
  int CardCount = 0;
  std::vector<std::string> CardList;  // 1 to CardCount, then CancelEntry
  int CardDatabaseCorrupt = 0;
  int WrestlerCount = 0;
  std::vector<std::string> WrestlerNames;  // 0: mark string, 1 to count sorted, then CancelEntry
  std::vector<int> WrestlerRecord;         // record number of the name at that sorted position
  std::vector<int> WrestlerHeat;
  std::vector<int> WrestlerPush;
  std::vector<int> WrestlerContract;
  std::vector<int> WrestlerInjury;
  std::vector<std::string> WrestlerListText;  // texts an editor shows in the wrestler list
};
CircuitTables& Circuit();
void ResetCircuitState();

}  // namespace booktune::circuit
