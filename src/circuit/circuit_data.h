// The circuit's data files: the card list, the wrestler tables and the rewrite of the
// wrestler database (the chunked card files are in circuit/card_files.h). Every file name is a bare name in the current
// directory (the circuit folder). File failures throw platform::FileError.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "circuit/card_files.h"

namespace booktune::circuit {

// The shared circuit tables, filled at start-up and changed in place by the editors.
// Card and sorted-name tables are indexed from 1; per-wrestler tables by record number.
struct CircuitTables {
  int CardCount = 0;
  std::vector<std::string> CardList;  // 1 to CardCount, then CancelEntry
  int CardDatabaseCorrupt = 0;
  // What LoadCardList found wrong, for the card check's report: the count card.inf gave
  // when it was more than the card files can address (else 0), and how many of the
  // CardCount names card.ovv lacked.
  int CardCountBeyondFiles = 0;
  int CardNamesMissing = 0;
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

// How much of a text line of the data files (a wrestler's or a card's name, a queue slot,
// a card.inj key) is held in the tables: far more than the simulation shows or the dialogs
// edit, so that a line of any length costs no more. Names are compared by what is held.
inline constexpr size_t kTextLineKeep = 4096;

// Lines of one record of circdb.dat.
inline constexpr int kWrestlerRecordLines = 18;

// The closing entry of every pick list (23 x 196, " Cancel ", 23 x 196), as the pick list
// has it.
const std::string& CircuitCancelEntry();

// Fills CardCount and CardList from card.inf and card.ovv; CardDatabaseCorrupt is 1 when
// card.ovv is short, else 0. A negative count reads as 0. A count above kMaxCards (cards
// the card files cannot address) is held as kMaxCards and marks the card database corrupt,
// so that no table or check is sized by a damaged card.inf.
void LoadCardList();

// Fills the wrestler tables from circdb.dat, card.wht and (when present) card.inj.
// Names are sorted by their bytes; equal names keep record order. Tables grow with the
// records actually read: a count larger than the file ends in FileError 62.
void LoadWrestlerData();

// Writes WrestlerPush and WrestlerContract into circdb.dat through circdb.new, keeping the
// previous database as circdb.old.
void WriteWrestlerDatabase();

}  // namespace booktune::circuit
