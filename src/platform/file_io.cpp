// Whole reads and writes, made of the single calls the system answers.
#include "platform/internal/file_io.h"

#include <vector>

namespace booktune::platform {

// Repeats single reads and writes, which may handle fewer bytes than asked, until the whole
// request is met. The reads also stop at the first empty answer, so a result below count means the
// data ended early. CopyByReading passes each piece read to WriteAll before it reads the next.
size_t ReadFull(int fd, char* out, size_t count, const std::string& dosName) {
  size_t got = 0;
  while (got < count) {
    const size_t n = ReadSome(fd, out + got, count - got, dosName);
    if (n == 0) break;
    got += n;
  }
  return got;
}

size_t ReadFullAt(int fd, long long offset, char* out, size_t count, const std::string& dosName) {
  size_t got = 0;
  while (got < count) {
    const size_t n = ReadSomeAt(fd, offset + static_cast<long long>(got), out + got, count - got, dosName);
    if (n == 0) break;
    got += n;
  }
  return got;
}

void WriteAll(int fd, std::string_view bytes, const std::string& dosName) {
  while (!bytes.empty()) bytes.remove_prefix(WriteSome(fd, bytes.data(), bytes.size(), dosName));
}

void CopyByReading(int from, int to, const std::string& fromName, const std::string& toName) {
  // One buffer per thread is kept between calls, so copies on several threads do not share it.
  static thread_local std::vector<char> buffer(256 * 1024);
  while (size_t got = ReadSome(from, buffer.data(), buffer.size(), fromName))
    WriteAll(to, std::string_view(buffer.data(), got), toName);
}

}  // namespace booktune::platform
