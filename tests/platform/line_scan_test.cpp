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
