#include "circuit/circuit_data.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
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
  // Room for the records the file can hold (each has at least 18 line ends), never for a
  // larger count it claims, and at most for a large circuit's: a file of a few giant lines
  // reserves nothing it does not read.
  constexpr size_t kRoomAtMost = 32 * 1024;
  const size_t room = std::min({size_t(count), size_t(database.Size() / kWrestlerRecordLines), kRoomAtMost});
  read.names.reserve(room);
  read.push.reserve(room);
  read.contract.reserve(room);
  for (int r = 1; r <= count; ++r) {
    read.names.push_back(database.ReadRequiredLine(kTextLineKeep));
    read.push.push_back(ReadNumberLine(database));
    read.contract.push_back(ReadNumberLine(database));
    database.SkipRequiredLines(kWrestlerRecordLines - 3);
  }
  return read;
}

// Eight bytes of a name from `from` on as one number that orders as they do (a name that
// ends before them padded with zero bytes).
std::uint64_t SortPrefix(const std::string& name, size_t from) {
  unsigned char bytes[8] = {};
  if (from < name.size()) std::memcpy(bytes, name.data() + from, std::min<size_t>(8, name.size() - from));
  std::uint64_t prefix = 0;
  for (unsigned char byte : bytes) prefix = prefix << 8 | byte;
  return prefix;
}

// The record numbers (1 for names[0]) in the order of their names, as platform::SortsBefore
// orders them, equal names in record order: the order a stable sort of the names gives.
// Most comparisons are of the names' first sixteen bytes, held beside the record number
// as two numbers, so that the sort rarely looks at the names themselves.
std::vector<int> SortedRecords(const std::vector<std::string>& names) {
  struct Key {
    std::uint64_t high, low;
    int record;
  };
  std::vector<Key> keys(names.size());
  for (size_t i = 0; i < names.size(); ++i) keys[i] = {SortPrefix(names[i], 0), SortPrefix(names[i], 8), int(i) + 1};
  // Equal prefixes can stand for different names (a zero byte in one, a shorter other, a
  // longer name): the whole names decide then, and the record number between equal names.
  std::sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
    if (a.high != b.high) return a.high < b.high;
    if (a.low != b.low) return a.low < b.low;
    std::string_view x = names[size_t(a.record) - 1];
    std::string_view y = names[size_t(b.record) - 1];
    // Two names of sixteen bytes or more are equal that far: the rest decides.
    if (x.size() >= 16 && y.size() >= 16) {
      x.remove_prefix(16);
      y.remove_prefix(16);
    }
    if (platform::SortsBefore(x, y)) return true;
    if (platform::SortsBefore(y, x)) return false;
    return a.record < b.record;
  });
  std::vector<int> records(names.size());
  for (size_t i = 0; i < keys.size(); ++i) records[i] = keys[i].record;
  return records;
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

  // Sort by the names' bytes; equal names keep record order.
  const std::vector<int> order = SortedRecords(unsorted);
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
