// Finding the line ends of a read buffer a block of bytes at a time, for the line index of
// long texts: with short lines, one search call per line costs more than the reading.
#pragma once

#include <cstddef>
#include <cstdint>

namespace booktune::platform {

// Where a scan stands: `p` is the start of the line being read, `scan` the next byte to look
// at (nothing from p to scan is a line end), `n` the number of line starts recorded.
struct LineScan {
  const char* p;
  const char* scan;
  size_t n;
};

enum class ScanWidth { kBest, kNarrow, kWide };

// True when this processor can take the wide blocks.
bool WideScanAvailable();

// Takes the line ends ("\n") of [scan, stop) block by block, recording in starts[n...] the
// file offset (bufferStart + position in the buffer at `base`) where each line that ends there
// starts, until fewer than a block's bytes are left or `max` starts are recorded. The bytes
// after the last whole block are left to the caller. May write up to five entries beyond
// the ones it records, never at or beyond `max`. Without block instructions it does nothing.
void ScanBlocks(LineScan& s, const char* stop, const char* base, long long bufferStart,
                long long* starts, size_t max, ScanWidth width = ScanWidth::kBest);

// Entries beyond its count that LineEndsBeforeCtrlZ may write.
inline constexpr size_t kLineEndSlack = 4;

// The lines that end in bytes[0, n) before its first Ctrl+Z: for the "\n" at bytes[i],
// base + i + 1 (where the next line starts) is written to out, in order; returns how many.
// `out` has room for n + kLineEndSlack entries. `stop` becomes the position of the first
// Ctrl+Z, or n when there is none.
size_t LineEndsBeforeCtrlZ(const char* bytes, size_t n, std::uint32_t base, std::uint32_t* out,
                           size_t& stop, ScanWidth width = ScanWidth::kBest);

}  // namespace booktune::platform
