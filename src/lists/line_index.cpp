/*
 * Turns line offsets into 4-byte little-endian records and back, so that index files have the same
 * bytes on every machine.
 */
#include "lists/line_index.h"

#include <bit>

namespace booktune::lists {

void AppendLineIndexRecord(std::string& records, long long offset) {
  const auto value = static_cast<std::uint32_t>(offset);
  const char record[kLineIndexRecordSize] = {char(value & 0xFF), char((value >> 8) & 0xFF),
                                             char((value >> 16) & 0xFF), char((value >> 24) & 0xFF)};
  records.append(record, kLineIndexRecordSize);
}

std::string_view LineIndexRecords(const std::uint32_t* offsets, size_t count, std::string& spare) {
  // The view points into offsets itself here and into spare otherwise, so it lasts only as long as
  // that storage.
  if constexpr (std::endian::native == std::endian::little)
    return std::string_view(reinterpret_cast<const char*>(offsets), count * kLineIndexRecordSize);
  spare.clear();
  for (size_t i = 0; i < count; ++i) AppendLineIndexRecord(spare, offsets[i]);
  return spare;
}

std::int32_t LineIndexOffset(const char* record) {
  // Going through uint8_t keeps a byte above 127 from spreading its sign over the higher bytes.
  const auto byte = [record](int i) { return std::uint32_t(std::uint8_t(record[i])); };
  return std::int32_t(byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24);
}

}  // namespace booktune::lists
