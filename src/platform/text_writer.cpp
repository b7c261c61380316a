// Writing a new version of a file by safe replace (safe_replace.h), with the history kept
// first (change_record.h).
#include "platform/text_file.h"

#include <cstring>
#include <stdexcept>

#include "platform/change_record.h"
#include "platform/dos_files.h"
#include "platform/file_error.h"
#include "platform/internal/dos_names.h"
#include "platform/internal/file_io.h"
#include "platform/internal/safe_replace.h"
#include "platform/signal_cleanup.h"

namespace booktune::platform {
namespace {

constexpr size_t kWriteBuffer = 64 * 1024;
constexpr size_t kWritebackStep = 256 * 1024;

}  // namespace

TextWriter::TextWriter(std::string_view dosName) : TextWriter(dosName, ReplaceOptions{}) {}

TextWriter::TextWriter(std::string_view dosName, const ReplaceOptions& options)
    : TextWriter(dosName, options, nullptr) {}

TextWriter::TextWriter(std::string_view dosName, const ReplaceOptions& options,
                       FolderListings* listings)
    : name_(dosName),
      backupName_(options.backupName),
      buffer_(std::make_unique_for_overwrite<char[]>(kWriteBuffer)) {
  IgnoreFileSizeSignal();
  ReplaceTarget target = FindReplaceTarget(dosName, options.kind, listings);
  targetPath_ = std::move(target.path);
  modeSource_ = std::move(target.modeSource);
  flush_ = options.flush;
  if (!options.modeOf.empty()) {
    std::string source = listings != nullptr ? ResolvedPath(options.modeOf, *listings)
                                             : ResolvedPath(options.modeOf);
    if (PathExists(source)) modeSource_ = std::move(source);
  }
  // The history keeps what this write replaces before anything is written: the file, the
  // backup it displaces, and whatever stands under the temporary's fixed name.
  KeepBeforeChange(targetPath_);
  if (!backupName_.empty()) {
    std::string folder = FolderOfPath(targetPath_);
    std::string spelling = FindCaseBlind(folder, backupName_);
    KeepBeforeChange(JoinPath(folder, spelling.empty() ? backupName_ : spelling));
  }
  if (!options.temporaryName.empty()) {
    std::string temporary = JoinPath(FolderOfPath(targetPath_), options.temporaryName);
    const bool ownName = temporary == targetPath_ || temporary == "./" + targetPath_;
    inPlace_ = ownName && backupName_.empty();
    if (!ownName) KeepBeforeChange(temporary);
  }
  int fd = options.temporaryName.empty()
               ? CreateTemporaryBeside(targetPath_, tempPath_, name_)
               : CreateNamedTemporary(targetPath_, options.temporaryName, tempPath_, name_);
  fd_ = fd;
}

TextWriter::~TextWriter() {
  if (fd_ >= 0) CloseQuietly(fd_);
  if (!committed_ && !tempPath_.empty()) RemoveQuietly(tempPath_);
}

void TextWriter::Write(std::string_view bytes) {
  if (fd_ < 0 || !buffer_) throw std::logic_error("write to a closed file: " + name_);
  if (bytes.size() > kWriteBuffer - used_) {
    Drain();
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
  used_ = 0;
  WriteOut(buffer_.get(), pending);
}

void TextWriter::WriteOut(const char* bytes, size_t count) {
  WriteAll(fd_, std::string_view(bytes, count), name_);
  // A long file that Commit() flushes goes to the disk while the rest of it is written, so
  // that the flush waits only for its last part.
  unstarted_ += count;
  if (flush_ && unstarted_ >= kWritebackStep) {
    StartWriteback(fd_);
    unstarted_ = 0;
  }
}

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
  fd_ = -1;
  CloseFile(fd, name_);
}

void TextWriter::Install() {
  if (!backupName_.empty()) KeepAsBackup(targetPath_, backupName_, name_);
  if (!inPlace_) InstallTemporary(tempPath_, targetPath_, name_);
  committed_ = true;
}

void TextWriter::Commit() {
  // The new text is on its way to the disk while the history's record of what it replaces
  // is flushed; both are on disk before the renames.
  if (flush_) StartFlush();
  FlushChangeRecord();
  FinishFile();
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

}  // namespace booktune::platform
