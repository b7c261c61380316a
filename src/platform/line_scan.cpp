#include "platform/internal/line_scan.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace booktune::platform {
namespace {

#if defined(__x86_64__)
// 64 bytes a block: one mask of line ends and one of Ctrl+Z. Four starts are written
// whatever the block holds (a loop over each block's line ends mispredicts once a line),
// and only as many as it holds are kept. Stops before the block that holds a Ctrl+Z.
__attribute__((target("avx2,bmi"))) size_t LineEndsWide(const char* bytes, size_t n, std::uint32_t base,
                                                       std::uint32_t* out, size_t& i) {
  const __m256i lineEnd = _mm256_set1_epi8('\n');
  const __m256i ctrlZ = _mm256_set1_epi8(0x1A);
  size_t count = 0;
  for (; n - i >= 64; i += 64) {
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + i));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + i + 32));
    if (!_mm256_testz_si256(_mm256_or_si256(_mm256_cmpeq_epi8(low, ctrlZ), _mm256_cmpeq_epi8(high, ctrlZ)),
                            _mm256_set1_epi8(-1)))
      break;
    std::uint64_t ends = std::uint64_t(unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, lineEnd)))) |
                         std::uint64_t(unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, lineEnd)))) << 32;
    const size_t inBlock = size_t(__builtin_popcountll(ends));
    const std::uint32_t next = base + std::uint32_t(i) + 1;
    std::uint32_t* o = out + count;
    for (size_t k = 0; k < 4; ++k) {
      o[k] = next + std::uint32_t(_tzcnt_u64(ends));
      ends = _blsr_u64(ends);
    }
    for (size_t k = 4; ends != 0; ++k) {
      o[k] = next + std::uint32_t(_tzcnt_u64(ends));
      ends = _blsr_u64(ends);
    }
    count += inBlock;
  }
  return count;
}

__attribute__((target("sse2"))) size_t LineEndsNarrow(const char* bytes, size_t n, std::uint32_t base,
                                                     std::uint32_t* out, size_t& i) {
  const __m128i lineEnd = _mm_set1_epi8('\n');
  const __m128i ctrlZ = _mm_set1_epi8(0x1A);
  size_t count = 0;
  for (; n - i >= 16; i += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(block, ctrlZ)) != 0) break;
    for (unsigned ends = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, lineEnd))); ends != 0; ends &= ends - 1)
      out[count++] = base + std::uint32_t(i) + std::uint32_t(__builtin_ctz(ends)) + 1;
  }
  return count;
}

// 64 bytes a block, counted by the population of their mask of line ends; only the block
// that holds the n-th line end is looked at bit by bit. For kCrLf a line end counts when a
// CR stands before it, and the first that has none ends the count.
__attribute__((target("avx2,bmi,popcnt"))) size_t AfterLineEndsWide(const char* bytes, size_t length, size_t n,
                                                                    bool crLf, size_t& found, size_t& after,
                                                                    size_t& i, bool& stopped) {
  const __m256i lineEnd = _mm256_set1_epi8('\n');
  const __m256i cr = _mm256_set1_epi8('\r');
  std::uint64_t crBefore = 0;  // a CR as the last byte of the block before
  for (; length - i >= 64; i += 64) {
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + i));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + i + 32));
    std::uint64_t ends = std::uint64_t(unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, lineEnd)))) |
                         std::uint64_t(unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, lineEnd)))) << 32;
    if (crLf) {
      const std::uint64_t crs = std::uint64_t(unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, cr)))) |
                                std::uint64_t(unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, cr)))) << 32;
      const std::uint64_t bare = ends & ~(crs << 1 | crBefore);
      crBefore = crs >> 63;
      if (bare != 0) {
        ends &= _blsmsk_u64(bare) >> 1;  // the line ends before the first bare one
        stopped = true;
      }
    }
    if (ends != 0) {
      const size_t inBlock = size_t(_mm_popcnt_u64(ends));
      if (found + inBlock >= n) {
        for (size_t k = found + 1; k < n; ++k) ends = _blsr_u64(ends);
        found = n;
        return i + size_t(_tzcnt_u64(ends)) + 1;
      }
      found += inBlock;
      after = i + 64 - size_t(__builtin_clzll(ends));
    }
    if (stopped) return after;
  }
  return after;
}

// 64 bytes a block; the line ends of each block are taken from its mask until `n` are found.
__attribute__((target("avx2,bmi"))) size_t FirstLineEndsWide(const char* bytes, size_t length, size_t n,
                                                            std::uint32_t* out, size_t& i) {
  const __m256i lineEnd = _mm256_set1_epi8('\n');
  size_t found = 0;
  for (; length - i >= 64; i += 64) {
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + i));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + i + 32));
    for (std::uint64_t ends = std::uint64_t(unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, lineEnd)))) |
                              std::uint64_t(unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, lineEnd)))) << 32;
         ends != 0; ends = _blsr_u64(ends)) {
      out[found++] = std::uint32_t(i + _tzcnt_u64(ends));
      if (found == n) return found;
    }
  }
  return found;
}

#endif

}  // namespace

size_t FirstLineEnds(const char* bytes, size_t length, size_t n, std::uint32_t* out, ScanWidth width) {
  size_t found = 0;
  size_t i = 0;
  if (n == 0) return 0;
#if defined(__x86_64__)
  if (width == ScanWidth::kBest) width = WideScanAvailable() ? ScanWidth::kWide : ScanWidth::kNarrow;
  if (width == ScanWidth::kWide && WideScanAvailable()) {
    found = FirstLineEndsWide(bytes, length, n, out, i);
    if (found == n) return found;
  }
#else
  (void)width;
#endif
  while (found < n && i < length) {
    const void* end = std::memchr(bytes + i, '\n', length - i);
    if (end == nullptr) break;
    const size_t at = size_t(static_cast<const char*>(end) - bytes);
    out[found++] = std::uint32_t(at);
    i = at + 1;
  }
  return found;
}

size_t AfterLineEnds(const char* bytes, size_t length, size_t n, size_t& found, LineEndKind kind,
                     ScanWidth width) {
  found = 0;
  size_t after = 0;
  if (n == 0) return 0;
  const bool crLf = kind == LineEndKind::kCrLf;
  size_t i = 0;
#if defined(__x86_64__)
  // A line or two is found sooner by one search each than by blocks.
  if (width == ScanWidth::kBest && n <= 2) width = ScanWidth::kNarrow;
  if (width == ScanWidth::kBest) width = WideScanAvailable() ? ScanWidth::kWide : ScanWidth::kNarrow;
  if (width == ScanWidth::kWide && WideScanAvailable()) {
    bool stopped = false;
    const size_t at = AfterLineEndsWide(bytes, length, n, crLf, found, after, i, stopped);
    if (found == n) return at;
    if (stopped) return after;
  }
#else
  (void)width;
#endif
  while (i < length) {
    const void* end = std::memchr(bytes + i, '\n', length - i);
    if (end == nullptr) break;
    const size_t at = size_t(static_cast<const char*>(end) - bytes);
    if (crLf && (at == 0 || bytes[at - 1] != '\r')) break;
    i = at + 1;
    after = i;
    if (++found == n) break;
  }
  return after;
}

bool WideScanAvailable() {
#if defined(__x86_64__)
  static const bool wide = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
                           __builtin_cpu_supports("popcnt");
  return wide;
#else
  return false;
#endif
}

size_t LineEndsBeforeCtrlZ(const char* bytes, size_t n, std::uint32_t base, std::uint32_t* out,
                           size_t& stop, ScanWidth width) {
  size_t i = 0;
  size_t count = 0;
#if defined(__x86_64__)
  if (width == ScanWidth::kBest) width = WideScanAvailable() ? ScanWidth::kWide : ScanWidth::kNarrow;
  count = width == ScanWidth::kWide && WideScanAvailable() ? LineEndsWide(bytes, n, base, out, i)
                                                           : LineEndsNarrow(bytes, n, base, out, i);
#else
  (void)width;
#endif
  for (; i < n; ++i) {
    if (bytes[i] == 0x1A) break;
    if (bytes[i] == '\n') out[count++] = base + std::uint32_t(i) + 1;
  }
  stop = i;
  return count;
}

}  // namespace booktune::platform
