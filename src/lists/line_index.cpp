#include "lists/line_index.h"

namespace booktune::lists {

void AppendLineIndexRecord(std::string& records, long long offset) {
  const auto value = static_cast<std::uint32_t>(offset);
  const char record[kLineIndexRecordSize] = {char(value & 0xFF), char((value >> 8) & 0xFF),
                                             char((value >> 16) & 0xFF), char((value >> 24) & 0xFF)};
  records.append(record, kLineIndexRecordSize);
}

std::int32_t LineIndexOffset(const char* record) {
  const auto byte = [record](int i) { return std::uint32_t(std::uint8_t(record[i])); };
  return std::int32_t(byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24);
}

}  // namespace booktune::lists
