// Writing scratch files: in place, without a flush, never through a link.
#include "platform/text_file.h"

#include <stdexcept>

#include "platform/dos_files.h"
#include "platform/file_error.h"
#include "platform/internal/dos_names.h"
#include "platform/internal/file_io.h"
#include "platform/internal/file_open.h"
#include "platform/signal_cleanup.h"

namespace booktune::platform {
namespace {

constexpr size_t kWriteBuffer = 64 * 1024;

}  // namespace

void WriteScratchFile(std::string_view dosName, std::string_view bytes) {
  ScratchWriter writer(dosName);
  writer.Write(bytes);
  writer.Close();
}

ScratchWriter::ScratchWriter(std::string_view dosName) : name_(dosName) {
  IgnoreFileSizeSignal();
  bool created = false;
  fd_ = OpenOwnFileForUpdate(ResolvedPath(dosName), name_, created);
  // An existing file is overwritten from its start; its old length tells CutOldTail() what to
  // remove afterwards.
  if (!created) {
    try {
      oldSize_ = SizeOfOpenFile(fd_, name_);
    } catch (...) {
      CloseQuietly(fd_);
      throw;
    }
  }
  buffer_.reserve(kWriteBuffer);
}

ScratchWriter::~ScratchWriter() {
  if (fd_ < 0) return;
  try {
    // Bytes still in the buffer are dropped here; Close() is what writes the last of them.
    CutOldTail();
  } catch (const FileError&) {
    // Nobody reads a scratch file that was not closed.
  }
  CloseQuietly(fd_);
}

// With 1,000 old bytes and 300 written, the file is cut at 300 and a second call does nothing.
// Buffered bytes are not counted, so Close() drains first.
void ScratchWriter::CutOldTail() {
  if (oldSize_ <= written_) return;
  CutOpenFile(fd_, written_, name_);
  oldSize_ = written_;
}

void ScratchWriter::Write(std::string_view bytes) {
  if (fd_ < 0) throw std::logic_error("write to a closed file: " + name_);
  // With 65,000 bytes held, 1,000 more would pass 65,536: the buffer goes out first, which keeps
  // the order, and the 1,000 start the next one.
  if (buffer_.size() + bytes.size() > kWriteBuffer) {
    Drain();
    if (bytes.size() >= kWriteBuffer) {
      WriteOut(bytes);
      return;
    }
  }
  buffer_.append(bytes);
}

void ScratchWriter::WriteLine(std::string_view line) {
  Write(line);
  Write("\r\n");
}

void ScratchWriter::Close() {
  if (fd_ < 0) return;
  Drain();
  CutOldTail();
  int fd = fd_;
  // Cleared before the close, so that the destructor does not close the descriptor again if
  // CloseFile throws.
  fd_ = -1;
  CloseFile(fd, name_);
}

void ScratchWriter::Drain() {
  std::string pending;
  // Emptied before the write, so that a Close() after a failure does not send the same bytes
  // twice.
  pending.swap(buffer_);
  buffer_.reserve(kWriteBuffer);
  WriteOut(pending);
}

void ScratchWriter::WriteOut(std::string_view bytes) {
  WriteAll(fd_, bytes, name_);
  written_ += static_cast<long long>(bytes.size());
}

}  // namespace booktune::platform
