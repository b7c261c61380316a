// The chunked card files: their names, and reading their records (a number line L, then
// L content lines). Everything that happened on the cards is kept in five families of
// files, one record per card, 30 cards to a file: card n of family x is record
// ((n - 1) mod 30) + 1 of the file "card" + x + "a." + ChunkNumberText((n - 1) div 30 + 1).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/text_file.h"

namespace booktune::circuit {

// The family letters, in the order the card check reads them.
inline constexpr std::string_view kCardFamilies = "srcft";
// Cards per card file, and the most cards that three-digit chunk numbers can address.
inline constexpr int kCardsPerChunk = 30;
inline constexpr int kMaxCards = 999 * kCardsPerChunk;

// Which copy of a card file: the current one, the new one being built beside it (rebuilt
// files), or the previous one kept as a backup.
enum class CardFileCopy { kCurrent, kNew, kBackup };

// "cardsa", "cardsan", "cardsao" for family 's'.
std::string CardFamilyBase(char family, CardFileCopy copy = CardFileCopy::kCurrent);
// The base with its dot: "cardsa.".
std::string CardFilePrefix(char family, CardFileCopy copy = CardFileCopy::kCurrent);
// The file of one chunk: "cardsa.001".
std::string CardFileName(char family, int chunk, CardFileCopy copy = CardFileCopy::kCurrent);
// Every file of every family in one copy, as a DOS wildcard: "card?a.*", "card?an.*",
// "card?ao.*".
std::string CardFilePattern(CardFileCopy copy);

// The chunk that holds card n, and the card's record number in it.
constexpr int ChunkOfCard(int cardNumber) { return (cardNumber - 1) / kCardsPerChunk + 1; }
constexpr int PositionInChunk(int cardNumber) { return (cardNumber - 1) % kCardsPerChunk + 1; }
// For a circuit of n >= 1 cards: how many chunks each family has, and the records of the
// last one (every other holds kCardsPerChunk).
constexpr int ChunkCount(int cards) { return ChunkOfCard(cards); }
constexpr int LastChunkSize(int cards) { return PositionInChunk(cards); }

// The three-digit chunk number text (more digits from 1000 on; nothing is cut), and the
// card file of family `base` ("cardra") that holds card n.
std::string ChunkNumberText(int chunkNumber);
std::string ChunkFileName(std::string_view base, int cardNumber);

// Writes the content lines of card n's record of family `base` to `outputName`, a name of
// the program's own (whatever stands there is replaced, never written through a link). When the card file ends early, the output holds what was read.
// It is a scratch file (only this run reads it back), kept in no change's history.
void ExtractCardRecord(std::string_view base, int cardNumber, std::string_view outputName);

enum class CardRecordRead {
  kEnd,         // the file ended before the record's number line
  kComplete,    // the number line and all its content lines were read
  kIncomplete,  // the file ended inside the content lines
};

// Reads the next record from `in`: its number line into `lineCount`, then up to that many
// content lines, each copied to `copyTo` (nullptr: passed over) piece by piece, so that no
// line is held whole and a count larger than the file only reads to its end. A negative
// count is a record without content lines, as a loop from 1 to L does not run.
CardRecordRead ReadCardRecord(platform::TextReader& in, std::int32_t& lineCount,
                              platform::TextWriter* copyTo);

// Deletes the files matching the DOS pattern; none matching, and any failure, is no error
// (for backups and work files that may be missing).
void DeleteMatchingIgnoringErrors(std::string_view pattern);

}  // namespace booktune::circuit
