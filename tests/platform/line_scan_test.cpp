#include "platform/line_scan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace booktune::platform {
namespace {

struct ScanResult {
  std::vector<long long> starts;
  size_t p = 0;
  size_t scan = 0;
  bool operator==(const ScanResult&) const = default;
};

ScanResult Scan(const std::string& text, size_t max, ScanWidth width) {
  std::vector<long long> starts(max);
  LineScan s{text.data(), text.data(), 0};
  ScanBlocks(s, text.data() + text.size(), text.data(), 1000, starts.data(), max, width);
  starts.resize(s.n);
  return {starts, size_t(s.p - text.data()), size_t(s.scan - text.data())};
}

// What a search for one line end after another records over the same bytes.
std::vector<long long> ExpectedStarts(const std::string& text, size_t upTo, size_t max) {
  std::vector<long long> starts;
  size_t p = 0;
  for (size_t i = 0; i < upTo && starts.size() < max; ++i)
    if (text[i] == '\n') {
      starts.push_back(1000 + long(p));
      p = i + 1;
    }
  return starts;
}

TEST(LineScanTest, BothWidthsRecordEveryLineStartOfTheWholeBlocks) {
  std::string text;
  unsigned state = 7;
  while (text.size() < 5000) {
    state = state * 1103515245u + 12345u;
    const unsigned length = (state >> 16) % 90;
    text.append(length % 7 == 0 ? 0 : length, 'x');
    text.append(length % 5 == 0 ? length % 9 + 1 : 1, '\n');
  }
  std::vector<ScanWidth> widths{ScanWidth::kNarrow};
  if (WideScanAvailable()) widths.push_back(ScanWidth::kWide);
  for (ScanWidth width : widths) {
    for (size_t max : {size_t(1), size_t(3), size_t(5), size_t(6), size_t(40), size_t(100000)}) {
      const ScanResult got = Scan(text, max, width);
      ASSERT_LE(got.p, got.scan);
      ASSERT_LE(got.scan, text.size());
      EXPECT_EQ(got.starts, ExpectedStarts(text, got.scan, max)) << "max " << max;
      if (got.starts.size() < max) {
        EXPECT_LT(text.size() - got.scan, 64u) << "stopped before the last block, max " << max;
        EXPECT_EQ(got.p, text.rfind('\n', got.scan - 1) + 1) << "max " << max;
      }
    }
  }
}

TEST(LineScanTest, LineEndsBeforeCtrlZStopsAtTheFirstOneInEitherWidth) {
  std::string text;
  unsigned state = 3;
  while (text.size() < 3000) {
    state = state * 1103515245u + 12345u;
    text.append((state >> 16) % 70, 'x');
    text.append((state >> 8) % 4 == 0 ? 3 : 1, '\n');
  }
  std::vector<ScanWidth> widths{ScanWidth::kNarrow};
  if (WideScanAvailable()) widths.push_back(ScanWidth::kWide);
  // No Ctrl+Z, one in the first block, at a block's first and last byte, in the tail, last.
  for (size_t ctrlZ : {text.size(), size_t(0), size_t(5), size_t(64), size_t(127), size_t(2001), text.size() - 1}) {
    std::string bytes = text;
    if (ctrlZ < bytes.size()) bytes[ctrlZ] = 0x1A;
    std::vector<std::uint32_t> expected;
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

}  // namespace
}  // namespace booktune::platform
