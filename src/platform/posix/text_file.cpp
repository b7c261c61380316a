/*
 * Reads DOS text line by line, and writes files through a temporary that takes the target's name
 * once it is complete. TextReader has a quick path, WholeLineEnd, for lines that lie whole in its
 * buffer, and ScanLine for those that cross a refill, meet Ctrl+Z or lack a line end. A TextWriter
 * has to pass FinishFile before Install, as Commit does; otherwise its destructor deletes the
 * temporary. FileBatch takes all its writers through one stage before the next begins.
 * ScratchWriter writes to its file directly, without a temporary.
 */
#include "platform/text_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>


#include <algorithm>
#include <cerrno>
#include <cstring>
#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <stdexcept>

#include "platform/change_record.h"
#include "platform/dos_files.h"
#include "platform/internal/dos_names.h"
#include "platform/file_error.h"
#include "platform/internal/file_open.h"
#include "platform/internal/safe_replace.h"
#include "platform/signal_cleanup.h"

namespace booktune::platform {
namespace {

constexpr size_t kReadBuffer = 64 * 1024;
constexpr size_t kWriteBuffer = 64 * 1024;
constexpr char kCtrlZ = 0x1A;

}  // namespace

// ---- Reading ------------------------------------------------------------------------

TextReader::TextReader(std::string_view dosName) : name_(dosName) {
  std::string path = ResolveDosPath(dosName).string();
  int fd = OpenRegularForReading(path, name_);
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  file_ = ::fdopen(fd, "rb");
  // A constructor that throws runs no destructor, so the descriptor is closed by hand, with errno
  // saved before close can change it.
  if (file_ == nullptr) {
    int error = errno;
    ::close(fd);
    ThrowFileError(error, name_);
  }
  std::setvbuf(file_, nullptr, _IONBF, 0);  // reads go straight into buffer_
  buffer_ = std::make_unique_for_overwrite<char[]>(kReadBuffer);
}

TextReader::~TextReader() {
  if (file_ != nullptr) std::fclose(file_);
}

// Callers come here with the buffer used up. bufferStart_ moves on by the old contents, which
// keeps bufferStart_ + pos_ equal to the offset in the file. Once a Ctrl+Z was seen, this reports
// the end until Seek clears the flag.
bool TextReader::Fill() {
  bufferStart_ += static_cast<long long>(end_);
  pos_ = end_ = 0;
  if (sawCtrlZ_) return false;
  size_t got = std::fread(buffer_.get(), 1, kReadBuffer, file_);
  if (got == 0) {
    if (std::ferror(file_)) ThrowFileError(errno, name_);
    return false;
  }
  end_ = got;
  return true;
}

// Finds the '\n' of a line that is complete in the buffer and has no Ctrl+Z before it. Null does
// not mean the end of the file, just that the caller has to go through ScanLine. Neither the
// position nor the buffer changes here, so pointers taken before the call stay good.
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
  // Remembers a stretch without Ctrl+Z as file offsets, which outlive a refill. With 1000 bytes
  // from offset 0 and a Ctrl+Z at 700, the stretch is 0 to 699: a line ending at 650 needs no
  // second search, while one whose '\n' is at 720 gives null.
  clearFrom_ = from;
  clearUntil_ = bufferStart_ + ((stop != nullptr ? stop : buffer_.get() + end_) - buffer_.get());
  return stop != nullptr && stop < newline ? nullptr : newline;
}

bool TextReader::ReadLine(std::string& line) {
  return ReadLine(line, std::string::npos);
}

// keep limits what is stored, not what is consumed: a 300-byte line with keep 80 gives 80 bytes,
// and the next call still starts at the following line. The CR of the line end is taken off before
// the limit applies.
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
  // newline > start keeps newline[-1] inside this line; for a line of a bare LF it would be a byte
  // of the line before, or lie outside the buffer.
  if (newline != nullptr && newline > start && newline[-1] == '\r') {
    const size_t length = size_t(newline - start) + 1;
    out.Write(std::string_view(start, length));
    pos_ += length;
    return true;
  }
  // Here the line end is made uniform: a line ending in a bare LF, or a last line with no end at
  // all, goes out with CR LF.
  if (!ScanLine([&](const char* bytes, size_t length) { out.Write(std::string_view(bytes, length)); }))
    return false;
  out.Write("\r\n");
  return true;
}

// A piece is valid during its call alone, since the next refill overwrites the buffer. An empty
// line makes no call and still returns true.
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
  // Say the buffer ends in "ab\r". "ab" is emitted and the CR held. If the next buffer starts with
  // "\n", length is 0 and the CR is dropped as part of the line end; if it starts with "c\n", the
  // CR is emitted before "c".
  bool heldCr = false;
  auto releaseCr = [&] {
    if (heldCr) emit("\r", 1);
    heldCr = false;
  };
  for (;;) {
    if (pos_ == end_ && !Fill()) {
      // With no more input a held CR was text after all. started tells a last line without a line
      // end from no line at all.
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
      // A Ctrl+Z right after a line end gives false, not one more empty line.
      return started || before > 0;
    }
    if (newline == nullptr) {
      // An earlier CR is now known to be followed by something other than a line end. It has to go
      // out before this piece, whose own last CR may be held in turn.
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

// Turns the false of the plain reading methods into an error, for callers whose file must hold
// another line.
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

void TextReader::SkipRequiredLine() {
  if (!SkipLine()) PastTheEnd();
}

void TextReader::CopyRequiredLine(TextWriter& out) {
  if (!CopyLine(out)) PastTheEnd();
}

// With n at 5, three suitable lines in the buffer and a fourth that crosses its end, the first
// round writes one block and leaves n at 2. The second finds no block and copies the fourth line
// singly, which refills the buffer and leaves n at 1.
void TextReader::CopyRequiredLines(TextWriter& out, int n) {
  while (n > 0) {
    // The lines that lie whole in the buffer and end in CR LF, written as one block.
    const char* start = buffer_.get() + pos_;
    int lines = 0;
    while (lines < n) {
      const char* newline = WholeLineEnd();
      // The block may hold just lines that need no change, so a bare LF or an incomplete line ends
      // it. The middle test keeps newline[-1] from looking at the line before.
      if (newline == nullptr || newline == buffer_.get() + pos_ || newline[-1] != '\r') break;
      pos_ = size_t(newline - buffer_.get()) + 1;
      ++lines;
    }
    if (lines > 0) {
      out.Write(std::string_view(start, size_t(buffer_.get() + pos_ - start)));
      n -= lines;
      continue;
    }
    CopyRequiredLine(out);
    --n;
  }
}

// A look ahead that may refill the buffer but consumes no text. A Ctrl+Z at this place counts as
// the end, and its offset is noted for CopyRest.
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

void TextReader::Seek(long offset) {
  if (offset < 0)
    throw FileError(kBadRecordNumber, "negative offset " + std::to_string(offset), name_);
  if (std::fseek(file_, offset, SEEK_SET) != 0) ThrowFileError(errno, name_);
  std::clearerr(file_);
  // The buffer belongs to the old position and is dropped. The Ctrl+Z flag goes too, since the new
  // position may lie before the mark. The clear stretch is kept in file offsets and needs no
  // reset.
  pos_ = end_ = 0;
  bufferStart_ = offset;
  sawCtrlZ_ = false;
}

// Copies the bytes from the Ctrl+Z on, the mark included. The text has to be read to its end
// first; if no mark ended it, nothing is left to copy.
void TextReader::CopyRest(TextWriter& out) {
  if (!AtEnd()) throw std::logic_error("lines left unread before the rest of " + name_);
  if (!sawCtrlZ_) return;
  // Reading in whole buffers has usually run past the mark, so the file goes back to it.
  if (std::fseek(file_, static_cast<long>(ctrlZOffset_), SEEK_SET) != 0) ThrowFileError(errno, name_);
  for (;;) {
    size_t got = std::fread(buffer_.get(), 1, kReadBuffer, file_);
    if (got == 0) {
      if (std::ferror(file_)) ThrowFileError(errno, name_);
      break;
    }
    out.Write(std::string_view(buffer_.get(), got));
  }
  // The reader stays at the end of its text.
  pos_ = end_ = 0;
  bufferStart_ = ctrlZOffset_;
}

void CopyRestOf(std::string_view dosName, TextWriter& out) {
  if (!FileExists(dosName)) return;
  TextReader in(dosName);
  // CopyRest demands a reader at its end, and skipping the lines brings it there.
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

// ---- Writing ------------------------------------------------------------------------

TextWriter::TextWriter(std::string_view dosName) : TextWriter(dosName, ReplaceOptions{}) {}

TextWriter::TextWriter(std::string_view dosName, const ReplaceOptions& options)
    : TextWriter(dosName, options, nullptr) {}

TextWriter::TextWriter(std::string_view dosName, const ReplaceOptions& options,
                       FolderListings* listings)
    : name_(dosName),
      backupName_(options.backupName),
      buffer_(std::make_unique_for_overwrite<char[]>(kWriteBuffer)) {
  // Must come before the first write: with the signal ignored, reaching the size limit makes write
  // fail, and that is thrown like other errors instead of ending the process.
  IgnoreFileSizeSignal();
  ReplaceTarget target = FindReplaceTarget(dosName, options.kind, listings);
  targetPath_ = std::move(target.path);
  modeSource_ = std::move(target.modeSource);
  flush_ = options.flush;
  if (!options.modeOf.empty()) {
    std::string source = listings != nullptr ? ResolveDosPath(options.modeOf, *listings).string()
                                             : ResolveDosPath(options.modeOf).string();
    struct stat info;
    // A modeOf file that cannot be found leaves the mode source that came with the target.
    if (::stat(source.c_str(), &info) == 0) modeSource_ = std::move(source);
  }
  // The history keeps what this write replaces before anything is written: the file, the
  // backup it displaces, and whatever stands under the temporary's fixed name.
  KeepBeforeChange(targetPath_);
  if (!backupName_.empty()) {
    std::string folder = FolderOfPath(targetPath_);
    // The backup may stand on disk in another case, and then that spelling is the file to keep.
    std::string spelling = FindCaseBlind(folder, backupName_);
    KeepBeforeChange(JoinPath(folder, spelling.empty() ? backupName_ : spelling));
  }
  if (!options.temporaryName.empty()) {
    std::string temporary = JoinPath(FolderOfPath(targetPath_), options.temporaryName);
    // The target was kept above. The second comparison serves a bare target name, whose folder is
    // "." and which may therefore come back with "./" in front.
    if (temporary != targetPath_ && temporary != "./" + targetPath_) KeepBeforeChange(temporary);
  }
  int fd = options.temporaryName.empty()
               ? CreateTemporaryBeside(targetPath_, tempPath_, name_)
               : CreateNamedTemporary(targetPath_, options.temporaryName, tempPath_, name_);
  fd_ = fd;
}

// Until Install sets committed_, the temporary is deleted here, also when an exception ends the
// writing.
TextWriter::~TextWriter() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_ && !tempPath_.empty()) ::unlink(tempPath_.c_str());
}

void TextWriter::Write(std::string_view bytes) {
  if (fd_ < 0 || !buffer_) throw std::logic_error("write to a closed file: " + name_);
  if (bytes.size() > kWriteBuffer - used_) {
    Drain();
    // With 60000 of 65536 bytes used, a write of 10000 drains the buffer and is then copied into
    // it. One of 65536 or more goes straight out, after the drain so that the bytes keep their
    // order.
    if (bytes.size() >= kWriteBuffer) {
      WriteOut(bytes.data(), bytes.size());
      return;
    }
  }
  std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
  used_ += bytes.size();
}

void TextWriter::WriteLine(std::string_view line) {
  Write(line);
  Write("\r\n");
}

void TextWriter::Drain() {
  if (!buffer_) return;
  size_t pending = used_;
  // Cleared before the write, so that a failure does not make a later Drain send the same bytes
  // again.
  used_ = 0;
  WriteOut(buffer_.get(), pending);
}

void TextWriter::WriteOut(const char* bytes, size_t count) {
  while (count > 0) {
    ssize_t written = ::write(fd_, bytes, count);
    if (written < 0 && errno == EINTR) continue;
    // A write that takes nothing would repeat for ever, so 0 is treated as a full disk.
    if (written <= 0) ThrowFileError(written < 0 ? errno : ENOSPC, name_);
    bytes += written;
    count -= size_t(written);
  }
}

// Gives the buffer back while the descriptor stays open for FinishFile. From then on Write throws.
void TextWriter::Complete() {
  StartFlush();
  buffer_.reset();
}

void TextWriter::StartFlush() {
  if (fd_ < 0) throw std::logic_error("file already closed: " + name_);
  if (!buffer_) return;  // completed: handed over and started already
  Drain();
  StartWriteback(fd_);
}

void TextWriter::FinishFile() {
  if (fd_ < 0) throw std::logic_error("file already closed: " + name_);
  Drain();
  if (flush_)
    SyncTemporary(fd_, modeSource_, name_);
  else
    GiveMode(fd_, modeSource_, name_);
  int fd = fd_;
  // Cleared before close, so that the destructor does not close the same number again if close
  // reports an error.
  fd_ = -1;
  if (::close(fd) != 0) ThrowFileError(errno, name_);
}

void TextWriter::Install() {
  // The backup comes first, because after the next step the target's name stands for the new
  // contents.
  if (!backupName_.empty()) KeepAsBackup(targetPath_, backupName_, name_);
  InstallTemporary(tempPath_, targetPath_, name_);
  committed_ = true;
}

// The order matters: the new file is finished, then the change record flushed, then the name
// replaced, then the folder flushed. A rename that reached the disk before the data could leave an
// incomplete file under the target's name after a crash.
void TextWriter::Commit() {
  FinishFile();
  FlushChangeRecord();
  Install();
  SyncFolderOf(targetPath_, name_);
}

void WriteTextLines(std::string_view dosName, const std::vector<std::string>& lines, FileKind kind) {
  TextWriter writer(dosName, {.kind = kind});
  for (const std::string& line : lines) writer.WriteLine(line);
  writer.Commit();
}

void WriteFileBytes(std::string_view dosName, std::string_view bytes) {
  TextWriter writer(dosName);
  writer.Write(bytes);
  writer.Commit();
}

void WriteScratchFile(std::string_view dosName, std::string_view bytes) {
  ScratchWriter writer(dosName);
  writer.Write(bytes);
  writer.Close();
}

// ---- Scratch files ------------------------------------------------------------------

ScratchWriter::ScratchWriter(std::string_view dosName) : name_(dosName) {
  std::string path = ResolveDosPath(dosName).string();
  IgnoreFileSizeSignal();
  fd_ = OpenOwnFileForWriting(path, name_);
  buffer_.reserve(kWriteBuffer);
}

ScratchWriter::~ScratchWriter() {
  if (fd_ >= 0) ::close(fd_);
}

void ScratchWriter::Write(std::string_view bytes) {
  if (fd_ < 0) throw std::logic_error("write to a closed file: " + name_);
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

// Buffered bytes reach the file here, and write errors are reported; the destructor closes without
// draining. A second call does nothing.
void ScratchWriter::Close() {
  if (fd_ < 0) return;
  Drain();
  int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) ThrowFileError(errno, name_);
}

void ScratchWriter::Drain() {
  std::string pending;
  // The swap leaves buffer_ empty even if WriteOut throws, so no later call repeats these bytes.
  pending.swap(buffer_);
  buffer_.reserve(kWriteBuffer);
  WriteOut(pending);
}

void ScratchWriter::WriteOut(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) ThrowFileError(written < 0 ? errno : ENOSPC, name_);
    bytes.remove_prefix(size_t(written));
  }
}

// ---- Several files as one step --------------------------------------------------------

namespace {

// Runs job(0) ... job(count - 1) on a few threads at once, for flushes: the file system then
// writes many files out in one commit of its journal, where one after the other each would
// wait for its own. The first error is thrown once every thread has ended.
void OnFewThreads(size_t count, const std::function<void(size_t)>& job) {
  constexpr size_t kThreads = 8;
  if (count < 2) {
    for (size_t i = 0; i < count; ++i) job(i);
    return;
  }
  std::atomic<size_t> next{0};
  std::exception_ptr error;
  std::mutex errorLock;
  auto work = [&](bool helper) {
    if (helper) {
      // Signals are the main thread's: its handlers and its holds must see every one.
      sigset_t all;
      sigfillset(&all);
      pthread_sigmask(SIG_BLOCK, &all, nullptr);
    }
    // next++ hands each index to one thread. A failed job does not stop the others, so every job
    // is tried.
    for (size_t i; (i = next++) < count;) {
      try {
        job(i);
      } catch (...) {
        // An exception that left a std::thread would terminate the program, so it is kept for the
        // caller.
        std::lock_guard<std::mutex> hold(errorLock);
        if (!error) error = std::current_exception();
      }
    }
  };
  std::vector<std::thread> threads;
  // The calling thread is one of the workers: count 3 starts two helpers, and count 20 starts
  // seven.
  for (size_t t = 1; t < std::min(kThreads, count); ++t) threads.emplace_back(work, true);
  work(false);
  for (std::thread& thread : threads) thread.join();
  if (error) std::rethrow_exception(error);
}

}  // namespace

void FileBatch::FinishAll(std::vector<std::unique_ptr<TextWriter>>& writers) {
  OnFewThreads(writers.size(), [&](size_t i) { writers[i]->FinishFile(); });
}

void FlushFiles(const std::vector<std::string>& dosNames) {
  std::vector<std::string> paths(dosNames.size());
  for (size_t i = 0; i < dosNames.size(); ++i) paths[i] = ResolveDosPath(dosNames[i]).string();
  OnFewThreads(paths.size(), [&](size_t i) {
    // fsync flushes the file's data whichever descriptor wrote them, so opening for reading is
    // enough. O_NOFOLLOW makes a symbolic link at the name an error.
    int fd = ::open(paths[i].c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) ThrowFileError(errno, dosNames[i]);
    const int result = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (result != 0) ThrowFileError(error, dosNames[i]);
  });
  std::set<std::string> folders;
  // Files first, then each folder once, told apart by the spelling of its path.
  for (size_t i = 0; i < paths.size(); ++i)
    if (folders.insert(FolderOfPath(paths[i])).second) SyncFolderOf(paths[i], dosNames[i]);
}

struct FileBatch::Impl {
  std::vector<std::unique_ptr<TextWriter>> writers;
  FolderListings listings;  // the folders read once for all files of the batch
  bool committed = false;
};

FileBatch::FileBatch() : impl_(std::make_unique<Impl>()) {}
FileBatch::~FileBatch() = default;

TextWriter& FileBatch::Open(std::string_view dosName, const ReplaceOptions& options) {
  if (impl_->committed) throw std::logic_error("file batch already committed");
  // The vector holds pointers, so a reference returned earlier stays valid when it grows.
  impl_->writers.push_back(
      std::unique_ptr<TextWriter>(new TextWriter(dosName, options, &impl_->listings)));
  return *impl_->writers.back();
}

void FileBatch::Commit() {
  if (impl_->committed) throw std::logic_error("file batch already committed");
  // Set before the work, so a commit that failed partway cannot be run again.
  impl_->committed = true;
  for (auto& writer : impl_->writers) writer->StartFlush();
  FinishAll(impl_->writers);
  FlushChangeRecord();
  // All files are finished and the record is flushed before the first rename, so an error up to
  // here has replaced no target. The renames go one by one, and a failure among them leaves the
  // earlier ones in place.
  for (auto& writer : impl_->writers) writer->Install();
  std::set<std::string> folders;
  for (auto& writer : impl_->writers) {
    if (writer->flush_ && folders.insert(FolderOfPath(writer->targetPath_)).second)
      SyncFolderOf(writer->targetPath_, writer->name_);
  }
}

}  // namespace booktune::platform
