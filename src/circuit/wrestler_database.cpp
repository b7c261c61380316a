#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "circuit/circuit_data.h"
#include "circuit/number_lines.h"
#include "platform/dos_files.h"
#include "platform/text_file.h"

namespace booktune::circuit {

namespace {

// The tables' push and contract code of record r as lines 2 and 3, written together.
void WriteNumbers(const CircuitTables& tables, std::int32_t r, platform::TextWriter& out) {
  char lines[2 * 13];
  char* end = lines;
  for (int value : {tables.WrestlerPush[size_t(r)], tables.WrestlerContract[size_t(r)]}) {
    end = std::to_chars(end, lines + sizeof lines, value).ptr;
    *end++ = '\r';
    *end++ = '\n';
  }
  out.Write(std::string_view(lines, size_t(end - lines)));
}

// Whether the tables hold record r (a record they do not hold is copied unchanged).
bool TablesHold(const CircuitTables& tables, std::int32_t r) {
  return r >= 1 && size_t(r) < tables.WrestlerPush.size() && size_t(r) < tables.WrestlerContract.size();
}

// Lines 2 and 3 of record r: the tables' push and contract code for a record the tables
// hold; else the lines as they stand.
void WriteRecordNumbers(const CircuitTables& tables, std::int32_t r, platform::TextReader& in,
                        platform::TextWriter& out) {
  if (!TablesHold(tables, r)) {
    in.CopyRequiredLines(out, 2);
    return;
  }
  in.SkipRequiredLines(2);
  WriteNumbers(tables, r, out);
}

// A line given by TextReader::ReadBufferedLines, with its line end: as it stands where it
// ends in CR LF, else with CR LF put in place of the line feed.
void WriteLineAsCrLf(std::string_view line, platform::TextWriter& out) {
  if (line.data()[line.size()] == '\r') {
    out.Write(std::string_view(line.data(), line.size() + 2));
    return;
  }
  out.Write(line);
  out.Write("\r\n");
}

// A record read whole from the buffer, written as the line-by-line copy writes it: lines
// 4 to 18 in one piece where every one of them ends in CR LF, as they mostly do.
void WriteBufferedRecord(const CircuitTables& tables, std::int32_t r, const std::string_view* lines,
                         platform::TextWriter& out) {
  WriteLineAsCrLf(lines[0], out);
  if (TablesHold(tables, r)) {
    WriteNumbers(tables, r, out);
  } else {
    WriteLineAsCrLf(lines[1], out);
    WriteLineAsCrLf(lines[2], out);
  }
  const std::string_view* rest = lines + 3;
  const std::string_view* last = lines + kWrestlerRecordLines - 1;
  bool allCrLf = true;
  for (const std::string_view* line = rest; line <= last; ++line) allCrLf = allCrLf && line->data()[line->size()] == '\r';
  if (allCrLf) {
    out.Write(std::string_view(rest->data(), size_t(last->data() + last->size() + 2 - rest->data())));
    return;
  }
  for (const std::string_view* line = rest; line <= last; ++line) WriteLineAsCrLf(*line, out);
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
    std::string_view lines[kWrestlerRecordLines];
    for (std::int32_t r = 1; r <= count; ++r) {
      if (database.ReadBufferedLines(kWrestlerRecordLines, lines)) {
        WriteBufferedRecord(tables, r, lines, fresh);
        continue;
      }
      // A record that runs past the read buffer or meets the end of the text.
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
