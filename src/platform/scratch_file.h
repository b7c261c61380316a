// A scratch file that only this run reads back (the browser's line index): read and written
// at byte positions, never flushed to disk, and never written through a link: a symbolic
// link or a second hard link of that name is removed and a file of its own created in its
// place. No scratch file is ever kept in a change's history.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace booktune::platform {

class ScratchFile {
 public:
  // Opens the file for reading and writing, creating it when missing; Created() tells
  // which. Anything but a regular file of that name (a folder, a device) is FileError 75.
  explicit ScratchFile(std::string_view dosName);
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  bool Created() const { return created_; }
  // The length in bytes, what Append() holds back included.
  long long Size() const { return size_ + static_cast<long long>(pending_.size()); }
  // Adds the bytes at the end; they are handed to the system in large pieces. A full disk
  // is FileError 61.
  void Append(std::string_view bytes);
  // Copies up to `count` bytes from `offset` into `out`; returns how many there were (fewer
  // at the end of the file).
  size_t ReadAt(long long offset, char* out, size_t count);
  const std::string& Name() const { return name_; }
  // The file is removed if a signal ends the program while this object is open.
  void RemoveIfEndedBySignal();

 private:
  void WritePending();
  std::string name_;
  std::string path_;
  int signalSlot_ = -1;
  int fd_ = -1;
  bool created_ = false;
  long long size_ = 0;  // bytes in the file itself
  std::string pending_;
};

// Deletes a scratch file (either kind) if it is there. Scratch files belong to no change:
// like ScratchFile and ScratchWriter, this keeps nothing in an open change's history, so
// that showing a list or a saved screen never makes an entry of its own.
void DeleteScratchFile(std::string_view dosName);

}  // namespace booktune::platform
