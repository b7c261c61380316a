// What the history asks of Windows: file information by handle, hard links
// (CreateHardLinkW) or flushed copies, an entry's folder and manifest, FlushFileBuffers, and
// versions put back with MoveFileExW.
#include "platform/internal/history_files.h"

#include <windows.h>

#include <cstdio>

#include "platform/dos_files.h"
#include "platform/file_error.h"
#include "platform/history.h"
#include "platform/internal/history_entry.h"
#include "platform/internal/safe_replace.h"
#include "platform/text_rules.h"
#include "platform/windows/win32.h"

namespace booktune::platform {
namespace {

// SyncHistoryFolder flushes "." as this folder's parent, so the name must stay one directly in the
// current folder.
const std::string kHistory(kHistoryFolder);

// Closes its handle on every way out, a throw included. The Throw calls read the last error before
// unwinding reaches the destructor, so CloseHandle cannot disturb it.
class Handle {
 public:
  explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
  ~Handle() {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }
  // A copy would close the same handle a second time, by when Windows may have given its value to
  // another object.
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_;
};

// Looking, copying and flushing must not lock others out, so reading, writing, renaming and
// deleting all stay shared; only the manifest is opened with less.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Separates an absent file, which many callers accept, from one that is there but cannot be
// reached, which must be an error.
bool NothingThere(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME;
}

// The file itself, a link not followed unless `follow`; only its attributes are read.
HANDLE OpenForLooking(const std::string& path, bool follow) {
  // Asking for attributes alone does not clash with a program that has the file open without
  // sharing. FILE_FLAG_BACKUP_SEMANTICS is needed for folders.
  return ::CreateFileW(WideName(path).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS | (follow ? 0 : FILE_FLAG_OPEN_REPARSE_POINT), nullptr);
}

// Volume, high and low index as "7:2:5". The colons keep different numbers from running into the
// same text, since identities are compared as strings.
std::string Identity(const BY_HANDLE_FILE_INFORMATION& info) {
  return std::to_string(info.dwVolumeSerialNumber) + ":" + std::to_string(info.nFileIndexHigh) + ":" +
         std::to_string(info.nFileIndexLow);
}

// Seconds and nanoseconds since 1970, as POSIX notes a modification time.
std::string TimeOf(const FILETIME& time) {
  // FILETIME counts 100-nanosecond ticks from 1601 in two 32-bit halves, joined here before the
  // ticks up to 1970 are taken off.
  const unsigned long long ticks = (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  constexpr unsigned long long kTicksTo1970 = 116444736000000000ULL;
  const long long since = static_cast<long long>(ticks - kTicksTo1970);
  // The part after the dot is a count of nanoseconds without leading zeros, not a decimal
  // fraction: 10000005 ticks give second 1 and 5 * 100, thus "1.500". The text suits comparing for
  // equality, not sorting.
  return std::to_string(since / 10000000) + "." + std::to_string((since % 10000000) * 100);
}

// WriteFile takes a 32-bit count and may write less than asked, so this goes on from where each
// call stopped. 2.5 GiB takes at least three calls of up to 1 GiB. A failure leaves the bytes
// already written in the file.
void WriteAll(HANDLE handle, std::string_view bytes, const std::string& dosName) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1 << 30));
    if (!::WriteFile(handle, bytes.data(), chunk, &written, nullptr)) ThrowLastWindowsError(dosName);
    // A call that succeeds but writes nothing would keep the loop going forever, so it is reported
    // as a full disk.
    if (written == 0) ThrowWindowsError(ERROR_DISK_FULL, dosName);
    bytes.remove_prefix(written);
  }
}

// Unlike FlushFolder, a failure here is thrown: the caller must not go on as if the file's bytes
// were on disk.
void Flush(HANDLE handle, const std::string& dosName) {
  if (!::FlushFileBuffers(handle)) ThrowLastWindowsError(dosName);
}

// A folder's moves and new names on disk; a folder that cannot be opened for it (a share, a
// read-only medium) has them on disk by the write-through of the moves.
void FlushFolder(const std::string& folder, const std::string& dosName) {
  // FlushFileBuffers needs write access to the handle, hence GENERIC_WRITE on a folder that is
  // only flushed.
  Handle handle(::CreateFileW(WideName(folder).c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!handle.Valid()) {
    if (NothingThere(::GetLastError())) ThrowLastWindowsError(dosName);
    return;
  }
  ::FlushFileBuffers(handle.Get());
}

// A link cannot be made where the file system has none, across volumes, or past its limit.
bool LinkUnsupported(DWORD error) {
  // Access denied is in the list because some places refuse links but allow copies; if the copy is
  // refused too, LinkOrCopy throws the copy's error. A target that already exists is not in the
  // list and is thrown at once.
  return error == ERROR_NOT_SAME_DEVICE || error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED ||
         error == ERROR_TOO_MANY_LINKS || error == ERROR_ACCESS_DENIED || error == ERROR_CALL_NOT_IMPLEMENTED;
}

// `from` linked as `to`, or else copied there (a link as the link) and flushed.
void LinkOrCopy(const std::string& from, const std::string& to, const std::string& dosName) {
  const std::wstring source = WideName(from), target = WideName(to);
  // After a link both names share one set of bytes, so nothing needs flushing here. It also means
  // that a write into either file in place would show in the other; only replacing the file by a
  // move leaves the linked version as it was.
  if (::CreateHardLinkW(target.c_str(), source.c_str(), nullptr)) return;
  const DWORD error = ::GetLastError();
  if (!LinkUnsupported(error)) ThrowWindowsError(error, dosName);
  if (!::CopyFileExW(source.c_str(), target.c_str(), nullptr, nullptr, nullptr,
                     COPY_FILE_FAIL_IF_EXISTS | COPY_FILE_COPY_SYMLINK))
    ThrowLastWindowsError(dosName);
  // CopyFileExW does not promise that the bytes are on disk, so the copy is opened again just to
  // flush it.
  Handle copy(::CreateFileW(target.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!copy.Valid() || !::FlushFileBuffers(copy.Get())) {
    // Kept before DeleteFileW can replace it. The copy goes away because one that may not be on
    // disk must not pass for a finished version.
    const DWORD failed = ::GetLastError();
    ::DeleteFileW(target.c_str());
    ThrowWindowsError(failed, dosName);
  }
}

}  // namespace

// ---- Looking at files ------------------------------------------------------------------

FileLook LookAt(const std::string& path) {
  // An absent file gives the default look with `present` not set here; other failures to open or
  // read the information throw, so a caller cannot mistake an unreachable file for a missing one.
  FileLook look;
  Handle handle(OpenForLooking(path, false));
  if (!handle.Valid()) {
    const DWORD error = ::GetLastError();
    if (!NothingThere(error)) ThrowWindowsError(error, path);
    return look;
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (!::GetFileInformationByHandle(handle.Get(), &info)) ThrowLastWindowsError(path);
  look.present = true;
  // Folders and devices are not kept. A link to a file does pass this test, and LinkOrCopy then
  // treats it as the link.
  look.keep = !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
  look.size = static_cast<long long>((static_cast<unsigned long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
  look.time = TimeOf(info.ftLastWriteTime);
  FILE_STANDARD_INFO standard;
  // The space taken on disk, or failing that the size rounded up to whole blocks of 4096: 5000
  // gives (5000 + 4095) / 4096 = 2 blocks, thus 8192, and 0 stays 0.
  look.bytes = ::GetFileInformationByHandleEx(handle.Get(), FileStandardInfo, &standard, sizeof standard)
                   ? static_cast<long long>(standard.AllocationSize.QuadPart)
                   : (look.size + 4095) / 4096 * 4096;
  look.id = Identity(info);
  look.links = info.nNumberOfLinks;
  return look;
}

// Links are followed, so two paths to the same folder give the same text. Empty text means the
// folder could not be asked, so two empty answers do not show that folders are the same.
std::string FolderIdentity(const std::string& folder) {
  Handle handle(OpenForLooking(folder, true));
  BY_HANDLE_FILE_INFORMATION info;
  if (!handle.Valid() || !::GetFileInformationByHandle(handle.Get(), &info)) return "";
  return Identity(info);
}

// Letter case counts for nothing in the names of Windows' file systems.
std::string ComparedName(std::string_view name) { return AsciiLower(name); }

// Works on the text alone, without asking the disk: "A\.\B\..\C" becomes "A\C" even if B is a link
// to somewhere else.
std::string LexicalNormal(const std::string& path) { return SystemName(SystemPath(path).lexically_normal()); }

std::string CircuitFolderName() {
  std::string folder;
  try {
    folder = CurrentDirectory();
  } catch (const FileError&) {
    return "";
  }
  // The result ends in a backslash whether or not the current folder did: "C:\BOOKS" gains one,
  // while the root "C:\" already has it.
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  return folder;
}

// Each part is padded with zeros to a fixed width, so comparing two of these texts also compares
// their clock times.
std::string LocalTimeNow() {
  SYSTEMTIME now;
  ::GetLocalTime(&now);
  char text[32];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", now.wYear, now.wMonth, now.wDay, now.wHour,
                now.wMinute, now.wSecond);
  return text;
}

// Goes through WideName, and SystemName back through NarrowName, so that names are converted as in
// the other calls here and not by the library's own rule for narrow text.
std::filesystem::path SystemPath(const std::string& name) { return std::filesystem::path(WideName(name)); }
std::string SystemName(const std::filesystem::path& path) { return NarrowName(path.native()); }

namespace {

// The file's bytes from `count` before its end (all of them when it is shorter); a link is
// opened as itself, and reads as nothing. False when it cannot be opened.
bool ReadEnd(const std::string& path, unsigned long long count, std::string& text) {
  Handle handle(::CreateFileW(WideName(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  FILE_ATTRIBUTE_TAG_INFO tag;
  LARGE_INTEGER size;
  if (!handle.Valid() || !::GetFileSizeEx(handle.Get(), &size)) return false;
  // Opening the link as itself yields a handle to the link, so this test is what keeps its target
  // from being read. `text` is left untouched then.
  if (::GetFileInformationByHandleEx(handle.Get(), FileAttributeTagInfo, &tag, sizeof tag) &&
      (tag.FileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)))
    return false;
  const unsigned long long total = static_cast<unsigned long long>(size.QuadPart);
  // With 100 bytes and a `count` of 30 reading starts at 70; with a `count` of 100 or more it
  // starts at 0, and the subtraction cannot wrap.
  const unsigned long long from = total > count ? total - count : 0;
  LARGE_INTEGER at;
  at.QuadPart = static_cast<long long>(from);
  if (!::SetFilePointerEx(handle.Get(), at, nullptr, FILE_BEGIN)) return false;
  text.assign(static_cast<size_t>(total - from), '\0');
  size_t got = 0;
  while (got < text.size()) {
    DWORD read = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(text.size() - got, 1 << 20));
    // The file may have shrunk since its size was asked, so a read of nothing ends the loop just
    // as a failed one does.
    if (!::ReadFile(handle.Get(), text.data() + got, chunk, &read, nullptr) || read == 0) break;
    got += read;
  }
  // Drops the zero bytes that were filled in for data that never came.
  text.resize(got);
  return true;
}

}  // namespace

// The largest 64-bit count exceeds any file's size, so reading starts at 0. An empty file gives
// true here but false from ReadHistoryFileTail.
bool ReadHistoryFile(const std::string& path, std::string& text) { return ReadEnd(path, ~0ULL, text); }

bool ReadHistoryFileTail(const std::string& path, size_t count, std::string& tail) {
  return ReadEnd(path, count, tail) && !tail.empty();
}

// ---- The history's folders -------------------------------------------------------------

bool MakeHistoryFolder() {
  const std::wstring wide = WideName(kHistory);
  // The history's name is the program's own: a link or junction there is removed (never
  // followed) and a folder made in its place.
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    // Windows needs RemoveDirectoryW for a link or junction to a folder and DeleteFileW for a link
    // to a file; both remove the link and leave its target alone.
    const bool removed = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? ::RemoveDirectoryW(wide.c_str())
                                                                 : ::DeleteFileW(wide.c_str());
    if (!removed) ThrowLastWindowsError(kHistory);
  }
  // True only when this call made the folder. False says that the name was taken, not that a
  // folder has it; IsRealFolder can tell.
  if (::CreateDirectoryW(wide.c_str(), nullptr)) return true;
  if (::GetLastError() != ERROR_ALREADY_EXISTS) ThrowLastWindowsError(kHistory);
  return false;
}

// Making the folder claims the number in one step: if two programs try the same one, only one gets
// true and the other can try another number.
bool MakeEntryFolder(int number) {
  if (::CreateDirectoryW(WideName(EntryFolder(number)).c_str(), nullptr)) return true;
  if (::GetLastError() == ERROR_ALREADY_EXISTS) return false;
  ThrowLastWindowsError(EntryDosName(number));
}

// RemoveDirectoryW refuses a folder that still holds something, so entries are not lost by this
// call, and that refusal is deliberately not reported.
void RemoveEmptyHistoryFolder() { ::RemoveDirectoryW(WideName(kHistory).c_str()); }

bool IsRealFolder(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(WideName(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
         !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// The first flush covers the names inside the history. The history's own name lies in the parent,
// which needs flushing only if the folder is new.
void SyncHistoryFolder(bool historyMade) {
  FlushFolder(kHistory, kHistory);
  if (historyMade) FlushFolder(".", kHistory);
}

// ---- An entry's files ------------------------------------------------------------------

struct EntryFiles {
  int number = 0;
  // Stays invalid until the manifest is opened, so that a throw in between leaves the destructor
  // nothing to close.
  HANDLE manifest = INVALID_HANDLE_VALUE;
  ~EntryFiles() {
    if (manifest != INVALID_HANDLE_VALUE) ::CloseHandle(manifest);
  }
};

// Has to stand below the struct: `delete` must see the whole type to run the destructor that
// closes the manifest.
void EntryFilesDeleter::operator()(EntryFiles* files) const { delete files; }

// CREATE_NEW fails if the manifest already exists, so an earlier entry is not overwritten. The
// head is written but not flushed; that takes SyncManifest, and SyncEntryFolder for the file's
// name.
EntryFilesPointer CreateEntryFiles(int number, std::string_view head) {
  EntryFilesPointer files(new EntryFiles);
  files->number = number;
  // Others may read the manifest while it is written, never write it.
  files->manifest = ::CreateFileW(WideName(ManifestPath(number)).c_str(), GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (files->manifest == INVALID_HANDLE_VALUE) ThrowLastWindowsError(ManifestDosName(number));
  WriteAll(files->manifest, head, ManifestDosName(number));
  return files;
}

// Cuts the manifest to its first `length` bytes and goes on from there: with 120, a file of 150
// bytes loses its last 30. A `length` beyond the end would make the file longer instead.
EntryFilesPointer ReopenEntryFiles(int number, size_t length) {
  EntryFilesPointer files(new EntryFiles);
  files->number = number;
  const std::string dosName = ManifestDosName(number);
  // A link under this name is opened as itself, so the cut below cannot shorten a file that it
  // leads to.
  files->manifest = ::CreateFileW(WideName(ManifestPath(number)).c_str(), GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (files->manifest == INVALID_HANDLE_VALUE) ThrowLastWindowsError(dosName);
  LARGE_INTEGER at;
  at.QuadPart = static_cast<long long>(length);
  // SetEndOfFile cuts at the current position, so the position must be set first. It stays there,
  // and AppendLine writes on from it.
  if (!::SetFilePointerEx(files->manifest, at, nullptr, FILE_BEGIN) || !::SetEndOfFile(files->manifest))
    ThrowLastWindowsError(dosName);
  return files;
}

// Writes the bytes as given, so the caller supplies the line's end, and they are sure to be on
// disk only after SyncManifest.
void AppendLine(EntryFiles& files, std::string_view line) { WriteAll(files.manifest, line, ManifestDosName(files.number)); }

void SyncManifest(EntryFiles& files) { Flush(files.manifest, ManifestDosName(files.number)); }

void SyncEntryFolder(EntryFiles& files) { FlushFolder(EntryFolder(files.number), EntryDosName(files.number)); }

// Flushes only. The handle stays open, and other programs stay barred from writing, until the
// EntryFiles is deleted.
void CloseManifest(EntryFiles& files) { SyncManifest(files); }

// Must run before the file at `path` is changed or replaced, since it links or copies what stands
// there now. A `kept` number already used in this entry is an error.
void KeepVersion(EntryFiles& files, const std::string& path, const FileLook&, int kept) {
  LinkOrCopy(path, KeptPath(files.number, kept), KeptDosName(files.number, kept));
}

bool KeptVersionExists(EntryFiles& files, int kept) {
  return ::GetFileAttributesW(WideName(KeptPath(files.number, kept)).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// ---- Versions put back -----------------------------------------------------------------

std::string StageVersion(const std::string& kept, const std::string& path, const std::string& dosName) {
  const FileLook version = LookAt(kept);
  if (!version.present) ThrowWindowsError(ERROR_FILE_NOT_FOUND, kept);
  // A move over a link of the same file would do nothing and leave the temporary.
  if (LookAt(path).id == version.id) return "";
  // The temporary lies beside its goal, thus on the same volume, so the later move is a rename and
  // not a copy.
  std::string temp = TemporaryPathBeside(path);
  LinkOrCopy(kept, temp, dosName);
  return temp;
}

void PutInPlace(const std::string& temp, const std::string& path, const std::string& dosName) {
  // The write-through makes the call return only once the move is on disk, which FlushFolder
  // counts on for folders it cannot open.
  if (!::MoveFileExW(WideName(temp).c_str(), WideName(path).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    ThrowLastWindowsError(dosName);
}

void RemoveStaged(const std::string& temp) { ::DeleteFileW(WideName(temp).c_str()); }

void RemoveMadeFile(const std::string& path, const std::string& dosName) {
  const std::wstring wide = WideName(path);
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return;
  // The file may vanish between the look and the deletion; being gone is what was wanted, so only
  // other errors are thrown.
  if (!::DeleteFileW(wide.c_str()) && !NothingThere(::GetLastError())) ThrowLastWindowsError(dosName);
}

bool IsReadOnlyFile(const std::string& path) {
  // Links are followed here, unlike in LookAt, so the answer is about the file a link leads to. A
  // file that cannot be opened counts as not read-only.
  Handle handle(OpenForLooking(path, true));
  BY_HANDLE_FILE_INFORMATION info;
  if (!handle.Valid() || !::GetFileInformationByHandle(handle.Get(), &info)) return false;
  return (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) &&
         !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
}

}  // namespace booktune::platform
