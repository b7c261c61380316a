#include "circuit/circuit_data.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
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
  // Of each record only its name, push and contract code are looked at.
  std::string_view lines[3];
  std::string_view whole;
  bool crLf = false;
  for (int r = 1; r <= count; ++r) {
    if (database.ReadBufferedRecord(kWrestlerRecordLines, 3, lines, whole, crLf)) {
      read.names.emplace_back(lines[0].substr(0, kTextLineKeep));
      read.push.push_back(platform::Val(lines[1].substr(0, kNumberLineKeep)));
      read.contract.push_back(platform::Val(lines[2].substr(0, kNumberLineKeep)));
      continue;
    }
    // A record that runs past the read buffer or meets the end of the text.
    read.names.push_back(database.ReadRequiredLine(kTextLineKeep));
    read.push.push_back(ReadNumberLine(database));
    read.contract.push_back(ReadNumberLine(database));
    database.SkipRequiredLines(kWrestlerRecordLines - 3);
  }
  return read;
}

// The first eight bytes of a name as one number that orders as they do (a name shorter
// than that padded with zero bytes).
std::uint64_t SortPrefix(const std::string& name) {
  unsigned char bytes[8] = {};
  std::memcpy(bytes, name.data(), std::min<size_t>(8, name.size()));
  std::uint64_t prefix = 0;
  for (unsigned char byte : bytes) prefix = prefix << 8 | byte;
  return prefix;
}

// The record numbers (1 for names[0]) in the order of their names, as platform::SortsBefore
// orders them, equal names in record order: the order a stable sort of the names gives.
// The names' first eight bytes, held as one number beside the record number, are sorted a
// byte at a time from the last (a stable radix sort, no comparisons); only names that share
// those bytes are then compared, within their run.
std::vector<int> SortedRecords(const std::vector<std::string>& names) {
  struct Key {
    std::uint64_t prefix;
    int record;
  };
  const size_t count = names.size();
  std::vector<Key> keys(count), spare(count);
  std::uint32_t counts[8][256] = {};
  for (size_t i = 0; i < count; ++i) {
    keys[i] = {SortPrefix(names[i]), int(i) + 1};
    for (int byte = 0; byte < 8; ++byte) ++counts[byte][keys[i].prefix >> (8 * byte) & 255];
  }
  for (int byte = 0; byte < 8 && count > 1; ++byte) {
    const int shift = 8 * byte;
    // A byte that every name has alike moves nothing.
    if (counts[byte][keys[0].prefix >> shift & 255] == count) continue;
    std::uint32_t at = 0;
    for (std::uint32_t& slot : counts[byte]) at += std::exchange(slot, at);
    for (const Key& key : keys) spare[counts[byte][key.prefix >> shift & 255]++] = key;
    keys.swap(spare);
  }
  // Equal prefixes can stand for different names (longer ones, a zero byte in one, a
  // shorter other): the rest of the names decides then (two names of eight bytes or more
  // are equal that far), and the record number between equal names. One comparison of
  // the bytes each time, in the order SortsBefore gives (that of std::string_view).
  auto before = [&](const Key& a, const Key& b) {
    std::string_view x = names[size_t(a.record) - 1];
    std::string_view y = names[size_t(b.record) - 1];
    if (x.size() >= 8 && y.size() >= 8) {
      x.remove_prefix(8);
      y.remove_prefix(8);
    }
    const int order = x.compare(y);
    return order != 0 ? order < 0 : a.record < b.record;
  };
  for (size_t from = 0; from < count;) {
    size_t to = from + 1;
    while (to < count && keys[to].prefix == keys[from].prefix) ++to;
    if (to - from > 1) std::sort(keys.begin() + std::ptrdiff_t(from), keys.begin() + std::ptrdiff_t(to), before);
    from = to;
  }
  std::vector<int> records(count);
  for (size_t i = 0; i < count; ++i) records[i] = keys[i].record;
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
