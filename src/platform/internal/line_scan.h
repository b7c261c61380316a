// Finding the line ends of a read buffer a block of bytes at a time, for the line index of
// long texts: with short lines, one search call per line costs more than the reading.
#pragma once

#ifndef BOOKTUNE_INSIDE_PLATFORM
#error "platform/internal/line_scan.h is internal to the platform library"
#endif

#include <cstddef>
#include <cstdint>

namespace booktune::platform {

enum class ScanWidth { kBest, kNarrow, kWide };

// True when this processor can take the wide blocks.
bool WideScanAvailable();

// Entries beyond its count that LineEndsBeforeCtrlZ may write.
inline constexpr size_t kLineEndSlack = 4;

// The lines that end in bytes[0, n) before its first Ctrl+Z: for the "\n" at bytes[i],
// base + i + 1 (where the next line starts) is written to out, in order; returns how many.
// `out` has room for n + kLineEndSlack entries. `stop` becomes the position of the first
// Ctrl+Z, or n when there is none.
size_t LineEndsBeforeCtrlZ(const char* bytes, size_t n, std::uint32_t base, std::uint32_t* out,
                           size_t& stop, ScanWidth width = ScanWidth::kBest);

// Passing over lines without looking at them, for readers that skip most lines of a
// record: where the `n`-th line end of bytes[0, length) stands. Returns the offset just
// after it, with `found` = n; when the bytes hold fewer line ends, `found` says how many and
// the offset just after the last of them (0 when none) is returned. The bytes must hold no
// Ctrl+Z (the caller stops before it).
// kCrLf counts only lines that end in CR LF and stops before the first that ends in a line
// feed alone, for copies that write every line with CR LF: the lines counted go out as they
// stand.
enum class LineEndKind { kAny, kCrLf };
size_t AfterLineEnds(const char* bytes, size_t length, size_t n, size_t& found,
                     LineEndKind kind = LineEndKind::kAny, ScanWidth width = ScanWidth::kBest);

// The first `n` line ends of bytes[0, length), which must hold no Ctrl+Z: the position of
// each "\n" is written to out, in order. Returns how many, fewer than `n` when the bytes hold
// fewer. For readers that take a record of a few lines at once.
size_t FirstLineEnds(const char* bytes, size_t length, size_t n, std::uint32_t* out,
                     ScanWidth width = ScanWidth::kBest);

}  // namespace booktune::platform
