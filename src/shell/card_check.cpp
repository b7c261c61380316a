#include "shell/card_check.h"

#include <cstdint>
#include <optional>

#include "circuit/card_files.h"
#include "circuit/circuit_data.h"
#include "platform/dos_files.h"
#include "platform/file_error.h"
#include "platform/text_file.h"

namespace booktune::shell {

int CountRecords(std::string_view fileName) {
  // 1. A missing file holds no records (any error while opening counts as missing).
  std::optional<platform::TextReader> file;
  try {
    file.emplace(fileName);
  } catch (const platform::FileError&) {
    return 0;
  }
  platform::TextReader& in = *file;

  // 2. Complete records up to the end of the file.
  int count = 0;
  std::int32_t lineCount = 0;
  while (circuit::ReadCardRecord(in, lineCount, nullptr) == circuit::CardRecordRead::kComplete)
    ++count;

  // 3.
  return count;
}

int CheckCardFiles() {
  // 1. No cards, no check.
  const int cards = circuit::Circuit().CardCount;
  if (cards <= 0) return 0;

  // 2. Chunks and the size of the last one; the report starts empty.
  const int chunks = (cards - 1) / circuit::kCardsPerChunk + 1;
  const int lastChunkSize = (cards - 1) % circuit::kCardsPerChunk + 1;
  platform::TextWriter report("ringnote.txt");
  int fault = 0;

  // 3. Every family's file of every chunk.
  for (int b = 1; b <= chunks; ++b) {
    const std::string extension = PadLeft(std::to_string(b), 3, "0");
    const int expected = b == chunks ? lastChunkSize : circuit::kCardsPerChunk;
    for (char family : std::string_view("srcft")) {
      const std::string name = std::string("card") + family + "a." + extension;
      const int count = CountRecords(name);
      if (count != expected) {
        report.WriteLine(name + ": " + std::to_string(count) + " records instead of " +
                         std::to_string(expected) + ".");
        fault = 1;
      }
    }
  }

  // 4.
  report.Commit();
  return fault;
}

}  // namespace booktune::shell
