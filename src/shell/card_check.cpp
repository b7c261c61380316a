#include "shell/card_check.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "circuit/card_files.h"
#include "circuit/circuit_data.h"
#include "platform/dos_files.h"
#include "platform/file_error.h"
#include "platform/side_by_side.h"
#include "platform/text_file.h"

namespace booktune::shell {
namespace {

constexpr size_t kFilesWorthThreads = 200;

}  // namespace

int CountRecords(std::string_view fileName) {
  // A missing file holds no records (any error while opening counts as missing).
  std::optional<platform::TextReader> file;
  try {
    file.emplace(fileName);
  } catch (const platform::FileError&) {
    return 0;
  }
  platform::TextReader& in = *file;

  // Complete records up to the end of the file.
  int count = 0;
  std::int32_t lineCount = 0;
  while (circuit::ReadCardRecord(in, lineCount, nullptr) == circuit::CardRecordRead::kComplete)
    ++count;
  return count;
}

int CheckCardFiles() {
  // No cards, no check.
  const int cards = circuit::Circuit().CardCount;
  if (cards <= 0) return 0;

  // The report starts empty; what the card list found wrong comes first, then every
  // family's file of every chunk is counted.
  const int chunks = circuit::ChunkCount(cards);
  std::string report;
  int fault = 0;
  auto reportLine = [&](const std::string& name, long long count, long long expected) {
    report += name + ": " + std::to_string(count) + " records instead of " + std::to_string(expected) + ".\r\n";
    fault = 1;
  };
  const circuit::CircuitTables& tables = circuit::Circuit();
  // card.inf names more cards than the card files can hold.
  if (tables.CardCountBeyondFiles > cards) reportLine("card.inf", tables.CardCountBeyondFiles, cards);
  if (tables.CardNamesMissing > 0) reportLine("card.ovv", cards - tables.CardNamesMissing, cards);
  // The files are counted side by side (each read is the system's work), and reported in
  // their order. Counting one costs about as much as starting a thread: new helpers are
  // started only for many files, those waiting already (after a deletion) always help.
  const size_t families = circuit::kCardFamilies.size();
  std::vector<int> counts(size_t(chunks) * families);
  const size_t threads = counts.size() >= kFilesWorthThreads ? 8 : platform::WaitingHelpers() + 1;
  platform::RunSideBySide(counts.size(), [&](size_t i) {
    counts[i] = CountRecords(circuit::CardFileName(circuit::kCardFamilies[i % families], int(i / families) + 1));
  }, std::min<size_t>(threads, 8));
  for (int b = 1; b <= chunks; ++b) {
    const int expected = b == chunks ? circuit::LastChunkSize(cards) : circuit::kCardsPerChunk;
    for (size_t f = 0; f < families; ++f) {
      const int count = counts[size_t(b - 1) * families + f];
      if (count != expected) reportLine(circuit::CardFileName(circuit::kCardFamilies[f], b), count, expected);
    }
  }

  // A report the same as the one from the last start is left as it is: most starts find
  // the same files, and rewriting it would cost two flushes to disk every time.
  if (!platform::OwnFileHolds("ringnote.txt", report)) {
    platform::TextWriter file("ringnote.txt", {.kind = platform::FileKind::kOwn});
    file.Write(report);
    file.Commit();
  }
  return fault;
}

}  // namespace booktune::shell
