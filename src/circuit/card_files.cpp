#include "circuit/card_files.h"

#include "circuit/circuit_data.h"
#include "circuit/number_lines.h"

namespace booktune::circuit {

CardRecordRead ReadCardRecord(platform::TextReader& in, std::int32_t& lineCount,
                              const std::function<void(const std::string&)>& onLine) {
  std::string line;
  if (!in.ReadLine(line)) return CardRecordRead::kEnd;
  lineCount = ReadNumber(line);
  for (std::int32_t i = 1; i <= lineCount; ++i) {
    if (!onLine) {
      if (!in.SkipLine()) return CardRecordRead::kIncomplete;
      continue;
    }
    if (!in.ReadLine(line)) return CardRecordRead::kIncomplete;
    onLine(line);
  }
  return CardRecordRead::kComplete;
}

std::string ChunkNumberText(int chunkNumber) {
  return PadLeft(std::to_string(chunkNumber), 3, "0");
}

std::string ChunkFileName(std::string_view base, int cardNumber) {
  return std::string(base) + "." + ChunkNumberText((cardNumber - 1) / kCardsPerChunk + 1);
}

void ExtractCardRecord(std::string_view base, int cardNumber, std::string_view outputName) {
  // 1. The card's file and its position in it.
  platform::TextReader in(ChunkFileName(base, cardNumber));
  platform::TextWriter out(outputName);
  const int position = (cardNumber - 1) % kCardsPerChunk + 1;

  // 2. Skip the records before it, copy its content lines.
  for (int r = 1; r <= position; ++r) {
    std::int32_t lineCount = 0;
    auto copy = [&](const std::string& line) { out.WriteLine(line); };
    std::function<void(const std::string&)> onLine;
    if (r == position) onLine = copy;
    if (ReadCardRecord(in, lineCount, onLine) != CardRecordRead::kComplete) break;
  }

  // 3. What was read stands, also when the file ended early.
  out.Commit();
}

}  // namespace booktune::circuit
