/*
 * Compares the line starts that FindLineStarts hands out with those TextReader meets when it walks
 * the same file line by line. The texts put line ends and Ctrl+Z on both sides of the borders
 * between pieces of kLineStartsPieceBytes, where a search done in pieces could lose or double a
 * line. Further tests cover the largest offset, a callback that throws and a missing file. Both
 * helpers read "t.txt", so a test must write that file before it calls them.
 */
#include "platform/line_starts.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/file_error.h"
#include "platform/text_file.h"
#include "support/folder_test.h"

namespace booktune::platform {
namespace {

using testing::FileErrorNumberOf;
using testing::WriteFile;

class LineStartsTest : public testing::FolderTest {};

// Signed and wide, so that sums such as 5 * kPiece - 1 have the same type as the offsets they are
// compared with.
constexpr long long kPiece = static_cast<long long>(kLineStartsPieceBytes);

// Where the text reader says the lines start, up to `largest`.
std::vector<long long> ReaderStarts(long long largest) {
  std::vector<long long> starts;
  TextReader reader("t.txt");
  while (!reader.AtEnd() && reader.Tell() <= largest) {
    // The offset is noted before the line is skipped, so a line that starts exactly at `largest`
    // still counts.
    starts.push_back(reader.Tell());
    reader.SkipLine();
  }
  return starts;
}

std::vector<long long> FoundStarts(std::uint32_t largest, long long* lines = nullptr) {
  std::vector<long long> starts;
  long long n = FindLineStarts("t.txt", largest, [&](const std::uint32_t* s, size_t count) {
    // Starts arrive in batches and are appended in the order of the calls, without sorting, so
    // batches handed over out of file order would fail the comparison.
    starts.insert(starts.end(), s, s + count);
  });
  if (lines != nullptr) *lines = n;
  return starts;
}

// Lines of 0 to 120 characters, some ending in LF alone, `bytes` long.
std::string MixedLines(size_t bytes) {
  std::string text;
  unsigned state = 11;
  while (text.size() < bytes) {
    state = state * 1103515245u + 12345u;
    text.append((state >> 16) % 121, char('a' + state % 26));
    text += (state & 64) != 0 ? "\n" : "\r\n";
  }
  // The loop can run past the wanted size; the cut may leave a last line without an end, or with a
  // CR alone.
  text.resize(bytes);
  return text;
}

// `text` with `bytes` written over it at `at`.
std::string With(std::string text, long long at, std::string_view bytes) {
  // As many bytes go out as come in, so the length and the offsets behind them stay as they were.
  text.replace(size_t(at), bytes.size(), bytes);
  return text;
}

TEST_F(LineStartsTest, StartsAreWhereTheTextReaderFindsTheLines) {
  // The 777 bytes after nine whole pieces make a short tenth one, which the case at 9 * kPiece + 5
  // lands in.
  const std::string big = MixedLines(size_t(9 * kPiece) + 777);  // read by the helpers
  // The literal "ab\x1a" "cd" is split because a hex escape takes in every hex digit that follows,
  // and c and d are hex digits.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"empty", ""},
      {"one byte", "a"},
      {"one line end", "\n"},
      {"lines", "a\r\nbb\nccc"},
      {"empty lines", "\n\n\n"},
      {"Ctrl+Z in a line", "ab\x1a" "cd\r\n"},
      {"Ctrl+Z first", "\x1a" "x\n"},
      {"Ctrl+Z after a line end", "ab\r\n\x1a"},
      {"one piece exactly", std::string(size_t(kPiece - 1), 'x') + "\n"},
      {"line end on a piece's last byte", With(MixedLines(size_t(2 * kPiece)), kPiece - 1, "\n")},
      {"line end on a piece's first byte", With(MixedLines(size_t(2 * kPiece)), kPiece, "\n")},
      {"long text", big},
      {"long text of whole pieces", MixedLines(size_t(10 * kPiece))},
      {"long text ending in a line end", big + "\r\n"},
      {"line end, then Ctrl+Z, across pieces", With(big, 5 * kPiece - 1, "\n\x1a")},
      {"Ctrl+Z on a piece's last byte", With(big, 5 * kPiece - 1, "\x1a")},
      {"Ctrl+Z on a piece's first byte", With(big, 5 * kPiece, "\n\n\x1a")},
      {"Ctrl+Z in the first piece of a long text", With(big, 100, "\x1a")},
      {"Ctrl+Z in the last piece", With(big, 9 * kPiece + 5, "\r\n\x1a")},
      {"only line ends", std::string(size_t(9 * kPiece), '\n')},
  };
  for (const auto& [name, bytes] : cases) {
    WriteFile("t.txt", bytes);
    // No count can be -1, so a value that was not filled in would show.
    long long lines = -1;
    const std::vector<long long> found = FoundStarts(0x7fffffff, &lines);
    EXPECT_EQ(found, ReaderStarts(0x7fffffff)) << name;
    EXPECT_EQ(lines, static_cast<long long>(found.size())) << name;
  }
}

TEST_F(LineStartsTest, LinesBeyondTheLargestOffsetAreLeftOut) {
  WriteFile("t.txt", "aa\nbb\ncc\ndd\n");
  // The limit is inclusive: the lines start at 0, 3, 6 and 9, so 6 keeps the third and 5 drops it.
  EXPECT_EQ(FoundStarts(6), (std::vector<long long>{0, 3, 6}));
  EXPECT_EQ(FoundStarts(5), (std::vector<long long>{0, 3}));
  EXPECT_EQ(FoundStarts(0), (std::vector<long long>{0}));
  WriteFile("t.txt", MixedLines(size_t(12 * kPiece)));
  // The last two limits are the last byte of the ninth piece and the first byte of the tenth.
  for (long long largest : {4 * kPiece + 10, 9 * kPiece - 1, 9 * kPiece}) {
    long long lines = -1;
    const std::vector<long long> found = FoundStarts(std::uint32_t(largest), &lines);
    EXPECT_EQ(found, ReaderStarts(largest)) << largest;
    EXPECT_EQ(lines, static_cast<long long>(found.size())) << largest;
  }
}

TEST_F(LineStartsTest, WhatTheTakerThrowsComesThroughOnceTheHelpersStopped) {
  WriteFile("t.txt", MixedLines(size_t(20 * kPiece)));
  int pieces = 0;
  EXPECT_THROW(FindLineStarts("t.txt", 0x7fffffff,
                              [&](const std::uint32_t*, size_t) {
                                if (++pieces == 3) throw std::runtime_error("disk full");
                              }),
               std::runtime_error);
  // The count shows that the callback is not called again after it has thrown.
  EXPECT_EQ(pieces, 3);
  EXPECT_EQ(FoundStarts(0x7fffffff), ReaderStarts(0x7fffffff)) << "a second search after it";
}

TEST_F(LineStartsTest, AMissingFileIsAFileError) {
  EXPECT_EQ(FileErrorNumberOf([] { FindLineStarts("none.txt", 100, [](const std::uint32_t*, size_t) {}); }), 53);
}

}  // namespace
}  // namespace booktune::platform
