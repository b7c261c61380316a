// Reading and writing the descriptors that file_open.h opens, and the few other questions
// the file code asks the system, so that the rules above them are written once. Every
// failure throws FileError naming `dosName`.
#pragma once

#ifndef BOOKTUNE_INSIDE_PLATFORM
#error "platform/internal/file_io.h is internal to the platform library"
#endif

#include <cstddef>
#include <string>
#include <string_view>

namespace booktune::platform {

// ---- Asked of the system (posix/file_io.cpp, windows/file_io.cpp) ----

// One read at the descriptor's position, or at `offset` without moving it (a positioned
// read may run on several threads at once); the count read, 0 at the end of the file.
size_t ReadSome(int fd, char* out, size_t count, const std::string& dosName);
size_t ReadSomeAt(int fd, long long offset, char* out, size_t count, const std::string& dosName);
// One write at the descriptor's position, or at `offset`; the count written, never 0 (a
// write that takes nothing is a full disk, FileError 61).
size_t WriteSome(int fd, const char* bytes, size_t count, const std::string& dosName);
size_t WriteSomeAt(int fd, long long offset, const char* bytes, size_t count, const std::string& dosName);
// Moves the descriptor's position; beyond the end is allowed (a read there finds the end).
void SeekTo(int fd, long long offset, const std::string& dosName);
// The length of the open file.
long long SizeOfOpenFile(int fd, const std::string& dosName);
// Cuts the open file to `length` bytes; its position is then the new end.
void CutOpenFile(int fd, long long length, const std::string& dosName);
// The file will be read from start to end: the system may read ahead.
void ReadAheadWhole(int fd);
// Closes the descriptor; an error the close reports (a write that failed late) is thrown.
void CloseFile(int fd, const std::string& dosName);
void CloseQuietly(int fd);

// True when something stands under the path (links followed).
bool PathExists(const std::string& path);
// Removes the file under the path; false when nothing stands there (or its folder is
// missing).
bool RemoveFileIfThere(const std::string& path, const std::string& dosName);
// Removes it, ignoring every error (a temporary that is given up).
void RemoveQuietly(const std::string& path);
// Flushes the file under the path to disk; a link under the name is not followed.
void FlushFileAt(const std::string& path, const std::string& dosName);

// A helper thread of the platform calls this first: the requests that end the program
// from outside are the main thread's to take.
void KeepEndRequestsFromThisThread();

// ---- Written once on top of them (file_io.cpp) ----

// Reads until `count` bytes or the end of the file; the count read.
size_t ReadFull(int fd, char* out, size_t count, const std::string& dosName);
size_t ReadFullAt(int fd, long long offset, char* out, size_t count, const std::string& dosName);
// Writes all bytes.
void WriteAll(int fd, std::string_view bytes, const std::string& dosName);
// Copies the rest of `from` to `to` through a buffer; a failure names the file it concerns.
void CopyByReading(int from, int to, const std::string& fromName, const std::string& toName);

// Owns a descriptor: closed, quietly, when it goes out of scope unless released.
class OpenFile {
 public:
  OpenFile() = default;
  explicit OpenFile(int fd) : fd_(fd) {}
  ~OpenFile() { CloseQuietly(); }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int get() const { return fd_; }
  // The descriptor is the caller's from now on.
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void CloseQuietly() {
    if (fd_ >= 0) platform::CloseQuietly(Release());
  }
  // Closes it now, reporting an error of the close.
  void Close(const std::string& dosName) {
    const int fd = fd_;
    fd_ = -1;
    if (fd >= 0) CloseFile(fd, dosName);
  }

 private:
  int fd_ = -1;
};

}  // namespace booktune::platform
