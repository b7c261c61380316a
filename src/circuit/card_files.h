// Reading the records of the chunked card files: a number line L, then L content lines.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/text_file.h"

namespace booktune::circuit {

enum class CardRecordRead {
  kEnd,         // the file ended before the record's number line
  kComplete,    // the number line and all its content lines were read
  kIncomplete,  // the file ended inside the content lines
};

// Reads the next record from `in`: its number line into `lineCount`, then up to that many
// content lines, each handed to `onLine` (may be empty) as it is read, so that nothing is
// held in memory and a count larger than the file only reads to its end. A negative count
// is a record without content lines, as a loop from 1 to L does not run.
CardRecordRead ReadCardRecord(platform::TextReader& in, std::int32_t& lineCount,
                              const std::function<void(const std::string&)>& onLine);

}  // namespace booktune::circuit
