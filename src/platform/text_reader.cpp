// Reading DOS text files line by line: CR LF or LF ends a line, Ctrl+Z ends the text.
#include "platform/text_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "platform/dos_files.h"
#include "platform/file_error.h"
#include "platform/internal/dos_names.h"
#include "platform/internal/file_io.h"
#include "platform/internal/file_open.h"
#include "platform/internal/line_scan.h"

namespace booktune::platform {
namespace {

constexpr size_t kReadBuffer = 64 * 1024;
constexpr char kCtrlZ = 0x1A;

}  // namespace

TextReader::TextReader(std::string_view dosName) : name_(dosName) {
  fd_ = OpenRegularForReading(ResolvedPath(dosName), name_);
  ReadAheadWhole(fd_);
  buffer_ = std::make_unique_for_overwrite<char[]>(kReadBuffer);
}

long long TextReader::Size() const { return SizeOfOpenFile(fd_, name_); }

TextReader::~TextReader() {
  if (fd_ >= 0) CloseQuietly(fd_);
}

bool TextReader::Fill() {
  bufferStart_ += static_cast<long long>(end_);
  pos_ = end_ = 0;
  if (sawCtrlZ_) return false;
  size_t got = ReadFull(fd_, buffer_.get(), kReadBuffer, name_);
  if (got == 0) return false;
  end_ = got;
  return true;
}

const char* TextReader::WholeLineEnd() {
  if (pos_ == end_) return nullptr;
  const char* start = buffer_.get() + pos_;
  const char* newline = static_cast<const char*>(std::memchr(start, '\n', end_ - pos_));
  if (newline == nullptr) return nullptr;
  // Where the file is known to hold no Ctrl+Z, a line is looked at once, for its end only.
  const long long from = bufferStart_ + static_cast<long long>(pos_);
  const long long lineEnd = bufferStart_ + (newline - buffer_.get());
  if (from >= clearFrom_ && lineEnd < clearUntil_) return newline;
  const char* stop = static_cast<const char*>(std::memchr(start, kCtrlZ, end_ - pos_));
  clearFrom_ = from;
  clearUntil_ = bufferStart_ + ((stop != nullptr ? stop : buffer_.get() + end_) - buffer_.get());
  return stop != nullptr && stop < newline ? nullptr : newline;
}

size_t TextReader::ClearEnd() {
  const long long from = bufferStart_ + static_cast<long long>(pos_);
  if (from < clearFrom_ || from >= clearUntil_) {
    const char* start = buffer_.get() + pos_;
    const char* stop = static_cast<const char*>(std::memchr(start, kCtrlZ, end_ - pos_));
    clearFrom_ = from;
    clearUntil_ = bufferStart_ + ((stop != nullptr ? stop : buffer_.get() + end_) - buffer_.get());
  }
  return size_t(std::min<long long>(clearUntil_ - bufferStart_, static_cast<long long>(end_)));
}

int TextReader::SkipLines(int n) {
  int skipped = 0;
  while (skipped < n) {
    if (pos_ < end_) {
      size_t found = 0;
      const size_t clear = ClearEnd();
      pos_ += AfterLineEnds(buffer_.get() + pos_, clear - pos_, size_t(n - skipped), found);
      skipped += int(found);
      if (skipped == n) break;
    }
    // A line that runs past the buffer or meets the Ctrl+Z that ends the text.
    if (!SkipLine()) break;
    ++skipped;
  }
  return skipped;
}

bool TextReader::ReadLine(std::string& line) {
  return ReadLine(line, std::string::npos);
}

bool TextReader::ReadLine(std::string& line, size_t keep) {
  if (const char* newline = WholeLineEnd()) {
    const char* start = buffer_.get() + pos_;
    size_t length = size_t(newline - start);
    pos_ += length + 1;
    if (length > 0 && start[length - 1] == '\r') --length;
    line.assign(start, std::min(length, keep));
    return true;
  }
  line.clear();
  return ScanLine([&](const char* bytes, size_t length) {
    if (line.size() < keep) line.append(bytes, std::min(length, keep - line.size()));
  });
}

bool TextReader::SkipLine() {
  if (const char* newline = WholeLineEnd()) {
    pos_ = size_t(newline - buffer_.get()) + 1;
    return true;
  }
  return ScanLine([](const char*, size_t) {});
}

bool TextReader::CopyLine(TextWriter& out) {
  // A line that lies whole in the buffer and already ends in CR LF is copied as it stands.
  const char* start = buffer_.get() + pos_;
  const char* newline = WholeLineEnd();
  if (newline != nullptr && newline > start && newline[-1] == '\r') {
    const size_t length = size_t(newline - start) + 1;
    out.Write(std::string_view(start, length));
    pos_ += length;
    return true;
  }
  if (!ScanLine([&](const char* bytes, size_t length) { out.Write(std::string_view(bytes, length)); }))
    return false;
  out.Write("\r\n");
  return true;
}

bool TextReader::ReadLinePieces(const std::function<void(std::string_view)>& piece) {
  return ScanLine([&](const char* bytes, size_t length) {
    if (length > 0) piece(std::string_view(bytes, length));
  });
}

// Hands the bytes of the next line to emit(bytes, length), piece by piece, without its line
// end; false at the end of the file. A CR at the end of a piece is held back until it is
// clear whether the line end follows it.
template <typename Emit>
bool TextReader::ScanLine(Emit&& emit) {
  bool started = false;  // some byte of this line has been read
  bool heldCr = false;
  auto releaseCr = [&] {
    if (heldCr) emit("\r", 1);
    heldCr = false;
  };
  for (;;) {
    if (pos_ == end_ && !Fill()) {
      releaseCr();
      return started;
    }
    const char* start = buffer_.get() + pos_;
    size_t available = end_ - pos_;
    const char* newline = static_cast<const char*>(std::memchr(start, '\n', available));
    size_t length = newline != nullptr ? size_t(newline - start) : available;
    if (const void* stop = std::memchr(start, kCtrlZ, length)) {
      // DOS text mode: Ctrl+Z ends the text; what stands before it is the last line.
      size_t before = size_t(static_cast<const char*>(stop) - start);
      releaseCr();
      emit(start, before);
      sawCtrlZ_ = true;
      ctrlZOffset_ = bufferStart_ + static_cast<long long>(pos_ + before);
      pos_ = end_;
      return started || before > 0;
    }
    if (newline == nullptr) {
      if (length > 0) releaseCr();
      bool endsInCr = length > 0 && start[length - 1] == '\r';
      emit(start, length - (endsInCr ? 1 : 0));
      heldCr = heldCr || endsInCr;
      pos_ = end_;
      started = true;
      continue;
    }
    pos_ += length + 1;
    if (length == 0) return true;  // a held CR belonged to the line end
    releaseCr();
    emit(start, start[length - 1] == '\r' ? length - 1 : length);
    return true;
  }
}

[[noreturn]] void TextReader::PastTheEnd() const {
  throw FileError(kInputPastEnd, DosErrorText(kInputPastEnd), name_);
}

std::string TextReader::ReadRequiredLine() {
  std::string line;
  if (!ReadLine(line)) PastTheEnd();
  return line;
}

std::string TextReader::ReadRequiredLine(size_t keep) {
  std::string line;
  if (!ReadLine(line, keep)) PastTheEnd();
  return line;
}

std::string_view TextReader::ReadRequiredLineView(size_t keep) {
  if (const char* newline = WholeLineEnd()) {
    const char* start = buffer_.get() + pos_;
    size_t length = size_t(newline - start);
    pos_ += length + 1;
    if (length > 0 && start[length - 1] == '\r') --length;
    return std::string_view(start, std::min(length, keep));
  }
  if (!ReadLine(heldLine_, keep)) PastTheEnd();
  return heldLine_;
}

void TextReader::SkipRequiredLines(int n) {
  if (SkipLines(n) < n) PastTheEnd();
}

void TextReader::SkipRequiredLine() {
  if (!SkipLine()) PastTheEnd();
}

void TextReader::CopyRequiredLine(TextWriter& out) {
  if (!CopyLine(out)) PastTheEnd();
}

void TextReader::CopyRequiredLines(TextWriter& out, int n) {
  while (n > 0) {
    // The lines that lie whole in the buffer and end in CR LF, written as one block.
    if (pos_ < end_) {
      size_t found = 0;
      const size_t clear = ClearEnd();
      const size_t length =
          AfterLineEnds(buffer_.get() + pos_, clear - pos_, size_t(n), found, LineEndKind::kCrLf);
      if (found > 0) {
        out.Write(std::string_view(buffer_.get() + pos_, length));
        pos_ += length;
        n -= int(found);
        continue;
      }
    }
    CopyRequiredLine(out);
    --n;
  }
}

bool TextReader::ReadBufferedLines(size_t n, std::string_view* lines) {
  if (n == 0) return true;
  if (n > kMostBufferedLines) return false;
  if (pos_ == end_ && !Fill()) return false;
  const char* start = buffer_.get() + pos_;
  std::uint32_t ends[kMostBufferedLines];
  if (FirstLineEnds(start, ClearEnd() - pos_, n, ends) < n) return false;
  size_t from = 0;
  for (size_t k = 0; k < n; ++k) {
    size_t length = ends[k] - from;
    if (length > 0 && start[ends[k] - 1] == '\r') --length;
    lines[k] = std::string_view(start + from, length);
    from = size_t(ends[k]) + 1;
  }
  pos_ += from;
  return true;
}

bool TextReader::ReadBufferedRecord(size_t n, size_t shown, std::string_view* lines, std::string_view& whole,
                                    bool& crLf) {
  if (n > kMostBufferedLines || shown > n) return false;
  if (n == 0) {
    whole = std::string_view();
    crLf = true;
    return true;
  }
  if (pos_ == end_ && !Fill()) return false;
  const char* start = buffer_.get() + pos_;
  const size_t clear = ClearEnd() - pos_;
  std::uint32_t ends[kMostBufferedLines];
  if (FirstLineEnds(start, clear, shown, ends) < shown) return false;
  size_t from = 0;
  bool allCrLf = true;
  for (size_t k = 0; k < shown; ++k) {
    size_t length = ends[k] - from;
    const bool endsInCr = length > 0 && start[ends[k] - 1] == '\r';
    allCrLf = allCrLf && endsInCr;
    lines[k] = std::string_view(start + from, endsInCr ? length - 1 : length);
    from = size_t(ends[k]) + 1;
  }
  if (n > shown) {
    // The lines passed over: counted as CR LF lines first, and once more as lines of
    // either end where one of them ends in a line feed alone.
    const size_t rest = n - shown;
    size_t found = 0;
    size_t after = AfterLineEnds(start + from, clear - from, rest, found, LineEndKind::kCrLf);
    if (found < rest) {
      allCrLf = false;
      after = AfterLineEnds(start + from, clear - from, rest, found);
      if (found < rest) return false;
    }
    from += after;
  }
  whole = std::string_view(start, from);
  crLf = allCrLf;
  pos_ += from;
  return true;
}

bool TextReader::AtEnd() {
  if (pos_ == end_ && !Fill()) return true;
  if (buffer_[pos_] == kCtrlZ) {
    sawCtrlZ_ = true;
    ctrlZOffset_ = Tell();
    pos_ = end_;
    return true;
  }
  return false;
}

void TextReader::Seek(long long offset) {
  if (offset < 0)
    throw FileError(kBadRecordNumber, "negative offset " + std::to_string(offset), name_);
  SeekTo(fd_, offset, name_);
  pos_ = end_ = 0;
  bufferStart_ = offset;
  sawCtrlZ_ = false;
}

void TextReader::CopyRest(TextWriter& out) {
  if (!AtEnd()) throw std::logic_error("lines left unread before the rest of " + name_);
  if (!sawCtrlZ_) return;
  SeekTo(fd_, ctrlZOffset_, name_);
  while (size_t got = ReadFull(fd_, buffer_.get(), kReadBuffer, name_))
    out.Write(std::string_view(buffer_.get(), got));
  // The reader stays at the end of its text.
  pos_ = end_ = 0;
  bufferStart_ = ctrlZOffset_;
}

void CopyRestOf(std::string_view dosName, TextWriter& out) {
  if (!FileExists(dosName)) return;
  TextReader in(dosName);
  while (in.SkipLine()) {
  }
  in.CopyRest(out);
}

std::vector<std::string> ReadTextLines(std::string_view dosName) {
  TextReader reader(dosName);
  std::vector<std::string> lines;
  std::string line;
  while (reader.ReadLine(line)) lines.push_back(line);
  return lines;
}

}  // namespace booktune::platform
