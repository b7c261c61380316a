#include "circuit/circuit_data.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <utility>

#include "circuit/number_lines.h"
#include "lists/pick_list.h"
#include "platform/dos_files.h"
#include "platform/text_file.h"
#include "platform/text_rules.h"

namespace booktune::circuit {

const std::string& CircuitCancelEntry() { return lists::CancelEntry(); }

// ---------------------------------------------------------------------------------------
// Card list

void LoadCardList() {
  CircuitTables& tables = Circuit();

  // The card count: the first number of card.inf.
  int count;
  {
    platform::TextReader info("card.inf");
    count = ReadNumberLine(info);
  }
  int corrupt = 0;
  int beyond = 0;
  if (count < 0) count = 0;
  if (count > kMaxCards) {
    beyond = count;
    count = kMaxCards;
    corrupt = 1;
  }

  // The card names; missing lines stay empty and mark the card database corrupt.
  std::vector<std::string> list(size_t(count) + 2);
  int missing = 0;
  {
    platform::TextReader overview("card.ovv");
    for (int n = 1; n <= count; ++n) {
      if (!overview.ReadLine(list[n], kTextLineKeep)) {
        corrupt = 1;
        missing = count - n + 1;
        break;
      }
    }
  }

  // The cancel entry closes the list.
  list[count + 1] = CircuitCancelEntry();

  tables.CardCount = count;
  tables.CardList = std::move(list);
  tables.CardDatabaseCorrupt = corrupt;
  tables.CardCountBeyondFiles = beyond;
  tables.CardNamesMissing = missing;
}

// ---------------------------------------------------------------------------------------
// Wrestler tables

namespace {

// The count line of circdb.dat; a negative count holds no records.
int ReadWrestlerCount(platform::TextReader& database) {
  return std::max<int>(0, ReadNumberLine(database));
}

// One pass over circdb.dat: the names, pushes (line 2) and contract codes (line 3) in record
// order, index 0 for record 1. The vectors grow with the records read, never with the count
// the file claims; a file that ends before its count throws.
struct WrestlerRecords {
  std::vector<std::string> names;
  std::vector<int> push, contract;
};
WrestlerRecords ReadWrestlerRecords(int& count) {
  platform::TextReader database("circdb.dat");
  count = ReadWrestlerCount(database);
  WrestlerRecords read;
  for (int r = 1; r <= count; ++r) {
    read.names.push_back(database.ReadRequiredLine(kTextLineKeep));
    read.push.push_back(ReadNumberLine(database));
    read.contract.push_back(ReadNumberLine(database));
    for (int line = 4; line <= kWrestlerRecordLines; ++line) database.SkipRequiredLine();
  }
  return read;
}

std::vector<int> ReadHeat(int count) {
  platform::TextReader heatFile("card.wht");
  std::vector<int> heat(size_t(count) + 1, 0);
  for (int r = 1; r <= count; ++r) heat[r] = ReadNumberLine(heatFile);
  return heat;
}

// The record number a card.inj key stands for: the wrestler of that exact name (the first
// equal entry in sorted order), else the key's numeric value.
int InjuryKeyRecord(const std::string& key, const std::vector<std::string>& names,
                    const std::vector<int>& records, int count) {
  auto first = names.begin() + 1;
  auto last = names.begin() + 1 + count;
  auto found = std::lower_bound(first, last, key);
  if (found != last && *found == key) return records[found - names.begin()];
  return platform::Val(key);
}

// Pairs of key line and number line up to the end of the file. A key whose number line is
// missing (the file ends after it) sets nothing.
void ReadInjuries(const std::vector<std::string>& names, const std::vector<int>& records,
                  int count, std::vector<int>& injury) {
  if (!platform::FileExists("card.inj")) return;
  platform::TextReader injuries("card.inj");
  std::string key, number;
  while (injuries.ReadLine(key, kTextLineKeep) && injuries.ReadLine(number, kNumberLineKeep)) {
    int record = InjuryKeyRecord(key, names, records, count);
    if (record >= 1 && record <= count) injury[record] = platform::Val(number);
  }
}

}  // namespace

void LoadWrestlerData() {
  // The names with their record numbers, pushes and contract codes.
  int count = 0;
  WrestlerRecords read = ReadWrestlerRecords(count);
  std::vector<std::string>& unsorted = read.names;

  // Sort by the names' bytes; a stable sort keeps equal names in record order.
  std::vector<int> order(static_cast<size_t>(count));
  std::iota(order.begin(), order.end(), 1);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return platform::SortsBefore(unsorted[a - 1], unsorted[b - 1]); });
  std::vector<std::string> names(size_t(count) + 2);
  std::vector<int> records(size_t(count) + 1, 0);
  for (int i = 1; i <= count; ++i) {
    records[i] = order[i - 1];
    names[i] = std::move(unsorted[records[i] - 1]);
  }

  // The cancel entry closes the list.
  names[count + 1] = CircuitCancelEntry();

  // Base heat by record number.
  std::vector<int> heat = ReadHeat(count);

  // Push and contract code by record number.
  std::vector<int> push(size_t(count) + 1, 0), contract(size_t(count) + 1, 0);
  std::copy(read.push.begin(), read.push.end(), push.begin() + 1);
  std::copy(read.contract.begin(), read.contract.end(), contract.begin() + 1);

  // Injuries, when card.inj exists.
  std::vector<int> injury(size_t(count) + 1, 0);
  ReadInjuries(names, records, count, injury);

  CircuitTables& tables = Circuit();
  tables.WrestlerCount = count;
  tables.WrestlerNames = std::move(names);
  tables.WrestlerRecord = std::move(records);
  tables.WrestlerHeat = std::move(heat);
  tables.WrestlerPush = std::move(push);
  tables.WrestlerContract = std::move(contract);
  tables.WrestlerInjury = std::move(injury);
  tables.WrestlerListText.assign(size_t(count) + 2, std::string());
  tables.WrestlerListText[count + 1] = CircuitCancelEntry();
}

}  // namespace booktune::circuit
