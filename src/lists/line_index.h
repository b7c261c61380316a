// Line index files: one record per line of a companion text file, the byte offset at which
// the line starts, as 4 bytes, signed, little-endian. Line k's record stands at byte
// (k - 1) * kLineIndexRecordSize.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace booktune::lists {

inline constexpr int kLineIndexRecordSize = 4;
// Lines that start beyond this offset cannot be indexed.
inline constexpr long long kLargestLineOffset = std::numeric_limits<std::int32_t>::max();

// Appends the record of a line starting at `offset` (0 to kLargestLineOffset).
void AppendLineIndexRecord(std::string& records, long long offset);
// The records of lines starting at offsets[0] to offsets[count - 1] (each 0 to
// kLargestLineOffset): where the machine stores integers little-endian these are the
// offsets' own bytes, otherwise they are written into `spare`.
std::string_view LineIndexRecords(const std::uint32_t* offsets, size_t count, std::string& spare);
// The offset a record holds (negative for a damaged one).
std::int32_t LineIndexOffset(const char* record);

}  // namespace booktune::lists
