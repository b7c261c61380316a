// Scratch files read and written at byte positions.
#include "platform/scratch_file.h"

#include "platform/dos_files.h"
#include "platform/file_error.h"
#include "platform/internal/dos_names.h"
#include "platform/internal/file_io.h"
#include "platform/internal/file_open.h"
#include "platform/signal_cleanup.h"

namespace booktune::platform {
namespace {

constexpr size_t kPieceBytes = 64 * 1024;

}  // namespace

ScratchFile::ScratchFile(std::string_view dosName) : name_(dosName) {
  IgnoreFileSizeSignal();
  path_ = ResolvedPath(dosName);
  // The guard closes the descriptor if the size query throws, since a constructor that throws gets
  // no destructor call.
  OpenFile file(OpenOwnFileForUpdate(path_, name_, created_));
  size_ = SizeOfOpenFile(file.get(), name_);
  fd_ = file.Release();
}

ScratchFile::~ScratchFile() {
  ForgetRemovalOnSignal(signalSlot_);
  if (fd_ < 0) return;
  try {
    WritePending();
  } catch (const FileError&) {
    // Nobody reads a scratch file after it is closed.
  }
  CloseQuietly(fd_);
}

void ScratchFile::RemoveIfEndedBySignal() {
  // A second call keeps the slot already held; after -1 it tries again.
  if (signalSlot_ < 0) signalSlot_ = platform::RemoveIfEndedBySignal(path_);
}

// Once 65,536 bytes or more wait, all go out. If that throws, the new bytes are already in
// pending_, so appending them again would store them twice.
void ScratchFile::Append(std::string_view bytes) {
  pending_.append(bytes);
  if (pending_.size() >= kPieceBytes) WritePending();
}

// size_ is also the next write position and moves on with each partial write. If a write fails
// with 30 of 100 bytes left, the first 70 leave pending_, so a retry resumes after them.
void ScratchFile::WritePending() {
  std::string_view rest = pending_;
  try {
    while (!rest.empty()) {
      const size_t written = WriteSomeAt(fd_, size_, rest.data(), rest.size(), name_);
      rest.remove_prefix(written);
      size_ += static_cast<long long>(written);
    }
  } catch (const FileError&) {
    // What reached the file stays; the rest is still to be written.
    pending_.erase(0, pending_.size() - rest.size());
    throw;
  }
  pending_.clear();
}

size_t ScratchFile::ReadAt(long long offset, char* out, size_t count) {
  // Reads see only the file, so held-back bytes must reach it first.
  if (!pending_.empty()) WritePending();
  if (offset < 0) return 0;
  return ReadFullAt(fd_, offset, out, count, name_);
}

void DeleteScratchFile(std::string_view dosName) {
  const std::string name(dosName);
  RemoveFileIfThere(ResolvedPath(dosName), name);
}

}  // namespace booktune::platform
