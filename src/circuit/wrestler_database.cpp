#include <cstdint>
#include <string>

#include "circuit/circuit_data.h"
#include "circuit/number_lines.h"
#include "platform/dos_files.h"
#include "platform/text_file.h"

namespace booktune::circuit {

namespace {

// Line 2 or 3 of record r: the table's value for a record the tables know, else the line
// as it stands (a record the tables do not hold is copied unchanged).
std::string RecordNumberLine(const std::vector<int>& table, int r, const std::string& line) {
  if (r >= 1 && size_t(r) < table.size()) return PlainNumber(table[r]);
  return line;
}

}  // namespace

void WriteWrestlerDatabase() {
  const CircuitTables& tables = Circuit();
  {
    // circdb.new is complete and on disk before the current database becomes circdb.old.
    platform::TextReader database("circdb.dat");
    platform::TextWriter fresh("circdb.dat", {.temporaryName = "circdb.new", .backupName = "circdb.old"});

    const std::int32_t count = ReadNumber(database.ReadRequiredLine());
    fresh.WriteLine(NumberLine(count));

    // Every record, with push and contract code from the tables.
    for (std::int32_t r = 1; r <= count; ++r) {
      fresh.WriteLine(database.ReadRequiredLine());
      fresh.WriteLine(RecordNumberLine(tables.WrestlerPush, r, database.ReadRequiredLine()));
      fresh.WriteLine(RecordNumberLine(tables.WrestlerContract, r, database.ReadRequiredLine()));
      for (int line = 4; line <= kWrestlerRecordLines; ++line)
        fresh.WriteLine(database.ReadRequiredLine());
    }

    // A database that ends before its count throws above and leaves every file as it
    // was; only a complete new database is put in place.
    fresh.Commit();
  }
}

}  // namespace booktune::circuit
