/*
 * Holds the scanners that look for line ends in a run of bytes to the answers of plain loops that
 * look at one byte at a time. The texts are picked by hand or grown from fixed seeds, so a failure
 * shows again on the next run. The narrow scan is tried on each text, and the wide one too where
 * WideScanAvailable allows it, and both must give the same positions and counts.
 */
#include "platform/internal/line_scan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace booktune::platform {
namespace {

TEST(LineScanTest, LineEndsBeforeCtrlZStopsAtTheFirstOneInEitherWidth) {
  std::string text;
  unsigned state = 3;
  while (text.size() < 3000) {
    // Unsigned arithmetic wraps, so the sequence is the same on every run. The draws below shift
    // first because the lowest bits of such a generator repeat after a few steps.
    state = state * 1103515245u + 12345u;
    text.append((state >> 16) % 70, 'x');
    text.append((state >> 8) % 4 == 0 ? 3 : 1, '\n');
  }
  std::vector<ScanWidth> widths{ScanWidth::kNarrow};
  if (WideScanAvailable()) widths.push_back(ScanWidth::kWide);
  // No Ctrl+Z, one in the first block, at a block's first and last byte, in the tail, last.
  for (size_t ctrlZ : {text.size(), size_t(0), size_t(5), size_t(64), size_t(127), size_t(2001), text.size() - 1}) {
    std::string bytes = text;
    // With ctrlZ equal to text.size() nothing is overwritten, and the scan must then report the
    // full size as its stop.
    if (ctrlZ < bytes.size()) bytes[ctrlZ] = 0x1A;
    std::vector<std::uint32_t> expected;
    // The scan gives where the next line starts, counted from the base of 500: a line end at index
    // 4 gives 505.
    for (size_t i = 0; i < ctrlZ; ++i)
      if (bytes[i] == '\n') expected.push_back(std::uint32_t(500 + i + 1));
    for (ScanWidth width : widths) {
      std::vector<std::uint32_t> out(bytes.size() + kLineEndSlack);
      size_t stop = 99999;
      const size_t count = LineEndsBeforeCtrlZ(bytes.data(), bytes.size(), 500, out.data(), stop, width);
      out.resize(count);
      EXPECT_EQ(out, expected) << "Ctrl+Z at " << ctrlZ;
      EXPECT_EQ(stop, ctrlZ);
    }
  }
  // Nothing but line ends: every byte starts a line, within the slack.
  const std::string ends(200, '\n');
  for (ScanWidth width : widths) {
    std::vector<std::uint32_t> out(ends.size() + kLineEndSlack);
    size_t stop = 0;
    EXPECT_EQ(LineEndsBeforeCtrlZ(ends.data(), ends.size(), 0, out.data(), stop, width), ends.size());
    EXPECT_EQ(out[199], 200u);
  }
}

// The n-th line end, found byte by byte: the reference for AfterLineEnds.
size_t AfterLineEndsOneByOne(const std::string& bytes, size_t n, LineEndKind kind, size_t& found) {
  found = 0;
  size_t after = 0;
  for (size_t i = 0; i < bytes.size() && found < n; ++i) {
    if (bytes[i] != '\n') continue;
    // A bare LF ends the CR LF search instead of being skipped. In "a\r\nb\nc\r\n" with n = 2,
    // kAny finds two and returns 5, while kCrLf stops at the LF at index 4 with one found and
    // returns 3.
    if (kind == LineEndKind::kCrLf && (i == 0 || bytes[i - 1] != '\r')) break;
    ++found;
    after = i + 1;
  }
  return after;
}

TEST(LineScanTest, AfterLineEndsAgreesWithALookAtEveryByte) {
  // Short and long lines, CR LF and LF alone, CRs inside lines; CRs and line ends at the
  // edges of the 64-byte blocks; runs of line ends.
  std::vector<std::string> texts = {"", "\n", "\r\n", "abc", "a\r\nb\nc\r\n", std::string(200, '\n'),
                                    std::string(63, 'x') + "\r\n" + std::string(70, 'y') + "\r\n",
                                    std::string(64, 'x') + "\nz\r\n", std::string(127, 'x') + "\n"};
  unsigned state = 11;
  for (int t = 0; t < 40; ++t) {
    std::string text;
    while (text.size() < 700) {
      state = state * 1103515245u + 12345u;
      // Even texts get runs of up to 89 letters, longer than a 64-byte block; odd ones get at most
      // 5, so that many line ends share a block.
      text.append((state >> 16) % (t % 2 == 0 ? 90 : 6), char('a' + t % 26));
      if ((state >> 9) % 9 == 0) text += '\r';
      text += (state >> 12) % 11 == 0 ? "\n" : "\r\n";
    }
    texts.push_back(text);
  }
  std::vector<ScanWidth> widths{ScanWidth::kNarrow};
  if (WideScanAvailable()) widths.push_back(ScanWidth::kWide);
  for (const std::string& text : texts) {
    // No text here holds 1000 line ends, so the last n makes the scan run out of text and report
    // fewer than asked.
    for (size_t n : {size_t(1), size_t(2), size_t(15), size_t(40), size_t(1000)}) {
      for (LineEndKind kind : {LineEndKind::kAny, LineEndKind::kCrLf}) {
        size_t expectedFound = 0;
        const size_t expected = AfterLineEndsOneByOne(text, n, kind, expectedFound);
        for (ScanWidth width : widths) {
          size_t found = 99;
          EXPECT_EQ(AfterLineEnds(text.data(), text.size(), n, found, kind, width), expected)
              << "n " << n << (kind == LineEndKind::kCrLf ? ", CR LF" : "") << " in " << testing::PrintToString(text);
          EXPECT_EQ(found, expectedFound) << "n " << n << " in " << testing::PrintToString(text);
        }
      }
    }
  }
}

TEST(LineScanTest, FirstLineEndsAgreesWithALookAtEveryByte) {
  // Line ends at the edges of the 64-byte blocks, runs of them, long and short lines.
  std::vector<std::string> texts = {"", "\n", "abc", std::string(200, '\n'), std::string(63, 'x') + "\n",
                                    std::string(64, 'x') + "\nz\n", std::string(127, 'x') + "\n\n"};
  unsigned state = 5;
  for (int t = 0; t < 20; ++t) {
    std::string text;
    while (text.size() < 500) {
      state = state * 1103515245u + 12345u;
      text.append((state >> 16) % (t % 2 == 0 ? 100 : 5), 'y');
      text += (state >> 12) % 5 == 0 ? "\n" : "\r\n";
    }
    texts.push_back(text);
  }
  std::vector<ScanWidth> widths{ScanWidth::kNarrow};
  if (WideScanAvailable()) widths.push_back(ScanWidth::kWide);
  for (const std::string& text : texts) {
    for (size_t n : {size_t(1), size_t(3), size_t(18), size_t(32)}) {
      // Unlike the scans above, this one gives the index of the line end itself, so "\n" yields 0
      // and not 1.
      std::vector<std::uint32_t> expected;
      for (size_t i = 0; i < text.size() && expected.size() < n; ++i)
        if (text[i] == '\n') expected.push_back(std::uint32_t(i));
      for (ScanWidth width : widths) {
        // The buffer has exactly n slots and no slack; the returned count then cuts off those left
        // unfilled.
        std::vector<std::uint32_t> out(n, 99999);
        out.resize(FirstLineEnds(text.data(), text.size(), n, out.data(), width));
        EXPECT_EQ(out, expected) << "n " << n << " in " << testing::PrintToString(text);
      }
    }
  }
}

}  // namespace
}  // namespace booktune::platform
