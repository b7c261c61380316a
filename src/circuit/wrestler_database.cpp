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

// A line given by TextReader::ReadBufferedRecord, with its line end: as it stands where it
// ends in CR LF, else with CR LF put in place of the line feed.
void WriteLineAsCrLf(std::string_view line, platform::TextWriter& out) {
  if (line.data()[line.size()] == '\r') {
    out.Write(std::string_view(line.data(), line.size() + 2));
    return;
  }
  out.Write(line);
  out.Write("\r\n");
}

// Whether a record read whole from the buffer goes out exactly as it stands: every line
// ends in CR LF, and lines 2 and 3 already hold what the tables hold (or the tables do not
// hold the record). `lines` are its first three.
bool RecordUnchanged(const CircuitTables& tables, std::int32_t r, const std::string_view* lines, bool crLf) {
  if (!crLf) return false;
  if (!TablesHold(tables, r)) return true;
  char digits[12];
  for (int k : {1, 2}) {
    const int value = k == 1 ? tables.WrestlerPush[size_t(r)] : tables.WrestlerContract[size_t(r)];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    if (lines[k] != std::string_view(digits, size_t(end - digits))) return false;
  }
  return true;
}

// Records of the read buffer that go out unchanged, gathered into one piece of the buffer
// that is written when a record that changes, the end of the buffer or the end of the
// records comes.
class UnchangedRun {
 public:
  explicit UnchangedRun(platform::TextWriter& out) : out_(out) {}
  // A record's bytes, which follow the run's last record in the buffer when it holds any.
  void Add(std::string_view record) {
    if (from_ == nullptr) from_ = record.data();
    to_ = record.data() + record.size();
  }
  void WriteOut() {
    if (from_ == nullptr) return;
    out_.Write(std::string_view(from_, size_t(to_ - from_)));
    from_ = to_ = nullptr;
  }

 private:
  platform::TextWriter& out_;
  const char* from_ = nullptr;
  const char* to_ = nullptr;
};

// A record read whole from the buffer (`lines` its first three, `whole` all its bytes),
// written as the line-by-line copy writes it: lines 4 to 18 in one piece where every line
// ends in CR LF, as they mostly do.
void WriteBufferedRecord(const CircuitTables& tables, std::int32_t r, const std::string_view* lines,
                         std::string_view whole, bool crLf, platform::TextWriter& out) {
  WriteLineAsCrLf(lines[0], out);
  if (TablesHold(tables, r)) {
    WriteNumbers(tables, r, out);
  } else {
    WriteLineAsCrLf(lines[1], out);
    WriteLineAsCrLf(lines[2], out);
  }
  const char* third = lines[2].data() + lines[2].size();  // the line end of line 3
  const char* restStart = third + (*third == '\r' ? 2 : 1);
  std::string_view rest(restStart, size_t(whole.data() + whole.size() - restStart));
  if (crLf) {
    out.Write(rest);
    return;
  }
  while (!rest.empty()) {
    const size_t newline = rest.find('\n');
    std::string_view line = rest.substr(0, newline);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    out.Write(line);
    out.Write("\r\n");
    rest.remove_prefix(newline + 1);
  }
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
    // copied as they stand. Records that stay as they are (most of them: a change touches a few) go out many at
    // a time, as the bytes of the read buffer that hold them.
    std::string_view lines[3];
    std::string_view whole;
    bool crLf = false;
    UnchangedRun unchanged(fresh);
    for (std::int32_t r = 1; r <= count; ++r) {
      if (!database.BufferedLinesKept()) unchanged.WriteOut();
      if (database.ReadBufferedRecord(kWrestlerRecordLines, 3, lines, whole, crLf)) {
        if (RecordUnchanged(tables, r, lines, crLf)) {
          unchanged.Add(whole);
          continue;
        }
        unchanged.WriteOut();
        WriteBufferedRecord(tables, r, lines, whole, crLf, fresh);
        continue;
      }
      // A record that runs past the read buffer or meets the end of the text.
      unchanged.WriteOut();
      database.CopyRequiredLines(fresh, 1);
      WriteRecordNumbers(tables, r, database, fresh);
      database.CopyRequiredLines(fresh, kWrestlerRecordLines - 3);
    }

    unchanged.WriteOut();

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
