#include <charconv>
#include <cstdint>
#include <string>

#include "circuit/circuit_data.h"
#include "circuit/number_lines.h"
#include "platform/dos_files.h"
#include "platform/text_file.h"

namespace booktune::circuit {

namespace {

// Lines 2 and 3 of record r: the tables' push and contract code for a record the tables
// know, written together; else the lines as they stand (a record the tables do not hold is
// copied unchanged).
void WriteRecordNumbers(const CircuitTables& tables, std::int32_t r, platform::TextReader& in,
                        platform::TextWriter& out) {
  if (r < 1 || size_t(r) >= tables.WrestlerPush.size() || size_t(r) >= tables.WrestlerContract.size()) {
    in.CopyRequiredLines(out, 2);
    return;
  }
  in.SkipRequiredLines(2);
  char lines[2 * 13];
  char* end = lines;
  for (int value : {tables.WrestlerPush[size_t(r)], tables.WrestlerContract[size_t(r)]}) {
    end = std::to_chars(end, lines + sizeof lines, value).ptr;
    *end++ = '\r';
    *end++ = '\n';
  }
  out.Write(std::string_view(lines, size_t(end - lines)));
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
      database.CopyRequiredLines(fresh, 1);
      WriteRecordNumbers(tables, r, database, fresh);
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
