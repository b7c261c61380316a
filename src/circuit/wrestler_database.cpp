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
void CopyRecordNumberLine(const std::vector<int>& table, int r, platform::TextReader& in,
                          platform::TextWriter& out) {
  if (r < 1 || size_t(r) >= table.size()) {
    in.CopyRequiredLine(out);
    return;
  }
  in.SkipRequiredLine();
  out.WriteLine(PlainNumber(table[r]));
}

}  // namespace

void WriteWrestlerDatabase() {
  const CircuitTables& tables = Circuit();
  {
    // circdb.new is complete and on disk before the current database becomes circdb.old.
    platform::TextReader database("circdb.dat");
    platform::TextWriter fresh("circdb.dat", {.temporaryName = "circdb.new", .backupName = "circdb.old"});

    const std::int32_t count = ReadNumberLine(database);
    fresh.WriteLine(NumberLine(count));

    // Every record, with push and contract code from the tables; the other lines are
    // copied as they stand.
    for (std::int32_t r = 1; r <= count; ++r) {
      database.CopyRequiredLine(fresh);
      CopyRecordNumberLine(tables.WrestlerPush, r, database, fresh);
      CopyRecordNumberLine(tables.WrestlerContract, r, database, fresh);
      database.CopyRequiredLines(fresh, kWrestlerRecordLines - 3);
    }

    // Lines after the last record are not written; what stands after a Ctrl+Z that ends
    // the text is carried along unchanged.
    while (database.SkipLine()) {
    }
    database.CopyRest(fresh);

    // A database that ends before its count throws above and leaves every file as it
    // was; only a complete new database is put in place.
    fresh.Commit();
  }
}

}  // namespace booktune::circuit
