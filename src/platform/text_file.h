// DOS text files: lines end in CR LF when written; a reader accepts CR LF and LF alone and
// returns every other byte unchanged. A Ctrl+Z byte ends the text, as in DOS text mode.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_kind.h"

namespace booktune::platform {

class FolderListings;
class TextWriter;

// Reads a text file line by line without loading it whole.
class TextReader {
 public:
  // Opens the file; a missing or unreadable file throws FileError.
  explicit TextReader(std::string_view dosName);
  ~TextReader();
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  // Next line without its line end; false at the end of the file.
  bool ReadLine(std::string& line);
  // The same, keeping at most `keep` bytes of the line; the rest is passed over unread, so
  // that a reader that needs only a line's start holds no more than that whatever its length.
  bool ReadLine(std::string& line, size_t keep);
  // Passes over the next line without copying it; false at the end of the file.
  bool SkipLine();
  // Passes over the next `n` lines as SkipLine() does, the line ends of the buffer counted
  // many at a time; the number passed over, fewer than `n` only at the end of the file.
  int SkipLines(int n);
  // Copies the next line (+ CR LF) to `out` piece by piece, never holding it whole.
  bool CopyLine(TextWriter& out);
  // Hands the next line, without its line end, to `piece` in the pieces it is read in
  // (none for an empty line), never holding it whole; false at the end of the file.
  bool ReadLinePieces(const std::function<void(std::string_view)>& piece);
  // Copies what stands in the file after the end of its text unchanged, piece by piece:
  // from the Ctrl+Z that ended the text (that byte included) to the end of the file;
  // nothing when the text ran to the end of the file. Every rewrite that copies a file's
  // lines calls it last, so that bytes a DOS reader never sees are not lost by a rewrite.
  // Only at the end of the text (AtEnd()); with lines left unread it is a logic_error.
  void CopyRest(TextWriter& out);
  // The same, or FileError 62 (input past end of file) at the end.
  std::string ReadRequiredLine();
  std::string ReadRequiredLine(size_t keep);
  // The same without a copy of its own where it can: the line stays readable until the
  // next call on this reader.
  std::string_view ReadRequiredLineView(size_t keep);
  void SkipRequiredLine();
  void SkipRequiredLines(int n);
  void CopyRequiredLine(TextWriter& out);
  // CopyRequiredLine n times; lines that already end in CR LF go out together.
  void CopyRequiredLines(TextWriter& out, int n);
  // The next `n` lines (at most kMostBufferedLines) at once, for readers of records of a few
  // lines: when all of them lie whole in the read buffer before the end of the text, each
  // is given without its line end, as ReadLine gives it, and stays readable until the next
  // call on this reader; the byte that follows each is its line end as it stands in the
  // file ('\r' where it is CR LF). False when they do not: nothing is read, and the calls
  // above read them one by one.
  static constexpr size_t kMostBufferedLines = 32;
  bool ReadBufferedLines(size_t n, std::string_view* lines);
  // The same for a record of `n` lines of which a reader looks at the first few only: the
  // first `shown` (at most n) are given in `lines` as ReadBufferedLines gives them, the
  // rest passed over (their line ends counted many at a time); `whole` becomes all n lines
  // with their line ends as they stand, and `crLf` whether every one of them ends in CR LF.
  // False, and nothing read, where ReadBufferedLines would be false.
  bool ReadBufferedRecord(size_t n, size_t shown, std::string_view* lines, std::string_view& whole, bool& crLf);
  // Whether the lines ReadBufferedLines (or ReadBufferedRecord) gave so far stay readable
  // through its next call:
  // true while the read buffer holds bytes not yet read, so that the buffer is not filled
  // anew. A copy can then gather the unchanged lines of many calls and write them as one.
  bool BufferedLinesKept() const { return pos_ < end_; }
  bool AtEnd();
  // Moves to a byte offset (for help entries); lines are read from there on. An offset
  // beyond the end reads as the end of the file; a negative one is FileError 63.
  void Seek(long long offset);
  // The byte offset of the next byte to be read (where the next line starts).
  long long Tell() const { return bufferStart_ + static_cast<long long>(pos_); }
  // The length of the file in bytes, as it is now.
  long long Size() const;
  const std::string& Name() const { return name_; }

 private:
  bool Fill();
  template <typename Emit>
  bool ScanLine(Emit&& emit);
  // The line end of the next line when the whole line lies in the buffer before any Ctrl+Z
  // (the common case, taken at once); else null, and ScanLine reads the line.
  const char* WholeLineEnd();
  // Where the bytes of the buffer from pos_ on that hold no Ctrl+Z end (a buffer index).
  size_t ClearEnd();
  [[noreturn]] void PastTheEnd() const;
  std::string name_;
  std::string heldLine_;  // a line ReadRequiredLineView could not show in the buffer
  int fd_ = -1;
  std::unique_ptr<char[]> buffer_;
  size_t pos_ = 0;
  size_t end_ = 0;
  long long bufferStart_ = 0;  // file offset of buffer_[0]
  bool sawCtrlZ_ = false;
  long long ctrlZOffset_ = 0;  // where the Ctrl+Z stands, once sawCtrlZ_
  // File offsets between which the file is known to hold no Ctrl+Z (from a look at the
  // buffer), so that each line's end is all that is searched for.
  long long clearFrom_ = 0, clearUntil_ = 0;
};

// What stands after the Ctrl+Z that ends the text of `dosName` (the file a rewrite
// replaces), copied into `out` as CopyRest() does; nothing when the file does not exist or
// its text runs to its end. For a rewrite that writes every line anew instead of copying
// the file's lines; the file's lines are passed over, never held.
void CopyRestOf(std::string_view dosName, TextWriter& out);

// All lines of a text file.
std::vector<std::string> ReadTextLines(std::string_view dosName);

// How a new version of a file takes the old one's place.
struct ReplaceOptions {
  // The new version is written under this name beside the target ("circdb.new"), an
  // earlier file of that name replaced; empty: under a hidden name of its own. The target's
  // own name writes it in place: for a new file of the program's own that nothing reads
  // before the change it belongs to has it complete (cardsan.001).
  std::string_view temporaryName = {};
  // The old version is kept under this name beside the target ("circdb.old"): an earlier
  // backup is deleted, the current file renamed to it, then the new one put in place. A
  // target that does not exist yet leaves the earlier backup as it was. Empty: no backup.
  std::string_view backupName = {};
  // A data file is replaced where a symbolic link under its name ends; an own file never
  // through a link (see FileKind).
  FileKind kind = FileKind::kData;
  // The new version takes this file's mode instead of the target's, when it exists: for a
  // new version built under a name of its own ("cardsan.001") that will take the place of
  // the file named here ("cardsa.001").
  std::string_view modeOf = {};
  // False: Commit() puts the file in place without waiting for it to reach the disk; the
  // caller flushes it with FlushFiles before anything relies on it (new files of a change
  // that are flushed together once they are all written).
  bool flush = true;
};

// Flushes the named files to disk, several at once on a few threads (the file system then
// writes many of them out in one commit of its journal), then the folders that hold them.
// Errors are FileError naming the file; the first is thrown once every flush has ended.
void FlushFiles(const std::vector<std::string>& dosNames);

// Writes a new version of a file by safe replace: the text goes to a temporary file in the
// same folder, and Commit() flushes it to disk, copies the old file's mode (on Windows its
// attributes), renames it over the target and flushes the folder, so that at every moment
// one complete version exists. Destroyed without Commit(), the temporary is removed and the target is unchanged.
// A read-only target is FileError 70; write errors (a full disk, a file-size limit) are
// FileError 61 at Write() or at Commit(), never a silent success.
class TextWriter {
 public:
  explicit TextWriter(std::string_view dosName);
  // The same, with a fixed temporary name and a backup as `options` say. A failure before
  // the renames of Commit() leaves the current file and the backup as they were.
  TextWriter(std::string_view dosName, const ReplaceOptions& options);
  ~TextWriter();
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  void WriteLine(std::string_view line);  // line + CR LF
  void Write(std::string_view bytes);     // raw bytes
  // The text is complete: it is handed to the system, its writing out starts, and the write
  // buffer is given back, so that many files of one batch cost no memory while they wait
  // for its Commit(). Nothing more can be written.
  void Complete();
  void Commit();

 private:
  friend class FileBatch;
  TextWriter(std::string_view dosName, const ReplaceOptions& options, FolderListings* listings);
  void StartFlush();   // hands the buffered text to the system and starts writing it out
  void FinishFile();   // everything on disk, the old file's mode given, file closed
  void Install();      // renamed over the target, the old version kept as the backup
  void Drain();        // the buffered bytes handed to the system
  void WriteOut(const char* bytes, size_t count);
  std::string name_;
  std::string targetPath_;
  std::string modeSource_;  // the file whose mode the new version takes; empty: none
  std::string tempPath_;
  std::string backupName_;
  bool flush_ = true;
  bool inPlace_ = false;  // written under the target's own name: nothing to rename
  int fd_ = -1;  // the temporary, until FinishFile()
  std::unique_ptr<char[]> buffer_;
  size_t used_ = 0;
  size_t unstarted_ = 0;  // bytes handed to the system since their writing out was last started
  bool committed_ = false;
};

// A scratch file: one that only this run writes and reads back (screen save files, a
// viewer's line index, the file dialog's lists). Guarantees:
// - it is written in place, with no flush to disk, so that writing one costs no disk wait;
// - it is never written through a link: a symbolic link or a second hard link under its
//   name is replaced by a file of its own, and the file the link named stays as it was;
// - a folder, FIFO, device or socket under its name is FileError 75 and is left alone;
//   nothing ever blocks on opening it;
// - write errors (a full disk, a file-size limit) are FileError 61 at Write() or Close().
// Destroyed without Close(), what was handed to the system stays and the rest is dropped.
class ScratchWriter {
 public:
  // Creates the file or writes over it: closed or destroyed, it holds what was written and
  // nothing of what stood there before.
  explicit ScratchWriter(std::string_view dosName);
  ~ScratchWriter();
  ScratchWriter(const ScratchWriter&) = delete;
  ScratchWriter& operator=(const ScratchWriter&) = delete;

  void Write(std::string_view bytes);     // raw bytes
  void WriteLine(std::string_view line);  // line + CR LF
  void Close();

 private:
  void Drain();
  void WriteOut(std::string_view bytes);
  void CutOldTail();
  std::string name_;
  int fd_ = -1;
  std::string buffer_;
  // The file is written over in place and cut to what was written at the end: emptying
  // it on opening would free its blocks and make the system write the new ones out at
  // once on closing (as for a file replaced by truncating it), a disk wait for each.
  long long oldSize_ = 0;
  long long written_ = 0;
};

// Writes the lines (each + CR LF) as the file's new content, by safe replace.
void WriteTextLines(std::string_view dosName, const std::vector<std::string>& lines,
                    FileKind kind = FileKind::kData);

// Several files written as one step: each is written under a temporary name; Commit()
// flushes them all together (several at once, on a few threads), then puts them in place in the order they were opened (each
// with its backup, where its options name one), and flushes each folder once. Destroyed
// without Commit(), every temporary is removed and every target is unchanged.
class FileBatch {
 public:
  FileBatch();
  ~FileBatch();
  TextWriter& Open(std::string_view dosName, const ReplaceOptions& options = {});
  void Commit();

 private:
  static void FinishAll(std::vector<std::unique_ptr<TextWriter>>& writers);
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace booktune::platform
