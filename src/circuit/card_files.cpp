/*
 * Builds the card files' names and walks the records inside them. Names grow in layers, from base
 * to dot to chunk number or wildcard, so a mark changed in CopyMark reaches every name and pattern
 * built from a family letter. Records carry no index: a card is reached by reading each earlier
 * number line in its chunk and passing over the lines it counts.
 */
#include "circuit/card_files.h"

#include "circuit/circuit_data.h"
#include "circuit/number_lines.h"
#include "platform/dos_files.h"
#include "platform/file_error.h"
#include "platform/text_rules.h"

namespace booktune::circuit {

CardRecordRead ReadCardRecord(platform::TextReader& in, std::int32_t& lineCount,
                              platform::TextWriter* copyTo) {
  std::string line;
  if (!in.ReadLine(line, kNumberLineKeep)) return CardRecordRead::kEnd;
  lineCount = platform::Val(line);
  // A count of zero or less is complete at once; otherwise fewer lines skipped than counted means
  // the file ended inside the record.
  if (copyTo == nullptr)
    return lineCount <= 0 || in.SkipLines(lineCount) == lineCount ? CardRecordRead::kComplete
                                                                  : CardRecordRead::kIncomplete;
  for (std::int32_t i = 1; i <= lineCount; ++i)
    if (!in.CopyLine(*copyTo)) return CardRecordRead::kIncomplete;
  return CardRecordRead::kComplete;
}

namespace {

std::string_view CopyMark(CardFileCopy copy) {
  switch (copy) {
    case CardFileCopy::kCurrent: return "a";
    case CardFileCopy::kNew: return "an";
    case CardFileCopy::kBackup: return "ao";
  }
  return "a";
}

}  // namespace

std::string CardFamilyBase(char family, CardFileCopy copy) {
  return "card" + std::string(1, family) + std::string(CopyMark(copy));
}

std::string CardFilePrefix(char family, CardFileCopy copy) { return CardFamilyBase(family, copy) + "."; }

std::string CardFileName(char family, int chunk, CardFileCopy copy) {
  return CardFilePrefix(family, copy) + ChunkNumberText(chunk);
}

// The dot from the prefix keeps the copies apart: "card?a.*" does not match "cardsan.001", though
// it does match the preview "cardra.out".
std::string CardFilePattern(CardFileCopy copy) { return CardFilePrefix('?', copy) + "*"; }

void DeleteMatchingIgnoringErrors(std::string_view pattern) {
  // Only FileError is swallowed; other exceptions still reach the caller.
  try {
    platform::DeleteMatching(pattern);
  } catch (const platform::FileError&) {
  }
}

std::string ChunkNumberText(int chunkNumber) {
  return PadLeft(std::to_string(chunkNumber), 3, "0");
}

// Card 65 of "cardra" gives (65 - 1) / 30 + 1 = 3, so "cardra.003".
std::string ChunkFileName(std::string_view base, int cardNumber) {
  return std::string(base) + "." + ChunkNumberText(ChunkOfCard(cardNumber));
}

void ExtractCardRecord(std::string_view base, int cardNumber, std::string_view outputName) {
  platform::TextReader in(ChunkFileName(base, cardNumber));
  // Only this run reads the preview back: a scratch file, which belongs to no change, so
  // that a card looked at and then kept leaves nothing in the history.
  platform::ScratchWriter out(outputName);
  // Card 65 is record 64 % 30 + 1 = 5, so four records are passed over first.
  const int position = PositionInChunk(cardNumber);

  // The records before the card's are skipped, its content lines copied.
  for (int r = 1; r < position; ++r) {
    std::int32_t lineCount = 0;
    // A chunk that ends before the card's record leaves the output empty.
    if (ReadCardRecord(in, lineCount, nullptr) != CardRecordRead::kComplete) {
      out.Close();
      return;
    }
  }
  std::string numberLine;
  if (in.ReadLine(numberLine, kNumberLineKeep)) {
    const std::int32_t lineCount = platform::Val(numberLine);
    for (std::int32_t i = 1; i <= lineCount; ++i) {
      if (!in.ReadLinePieces([&out](std::string_view piece) { out.Write(piece); })) break;
      out.Write("\r\n");
    }
  }

  // What was read stands, also when the file ended early.
  out.Close();
}

}  // namespace booktune::circuit
