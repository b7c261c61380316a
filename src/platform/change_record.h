// The hook that every file operation of the platform passes before it replaces, deletes or
// renames a file. While a change is open (history.h) the version that stands under the
// name is kept in the change's history entry first; outside a change the hook costs one
// test. Internal to the platform: the layers above open and close changes, nothing more.
#pragma once

#include <string>
#include <vector>

namespace booktune::platform {

// Keeps what stands at `path` (a POSIX path, relative to the circuit folder or absolute)
// in the open change's entry, once per change and file: a regular file or a symbolic link
// as a hard link where the file system allows, else as a copy flushed to disk; a name under
// which nothing stands is noted as one the change makes, so that undoing it removes the
// file. The history's own files are never kept. The first file kept makes the entry. A
// failure throws FileError naming the history's file, and the caller then changes nothing.
void KeepBeforeChange(const std::string& path);
// The same for several files, then FlushChangeRecord(): for an operation on many files
// that records them all before it touches the first.
void KeepBeforeChange(const std::vector<std::string>& paths);

// The same for a rename of `from` to `to`: the target is kept as KeepBeforeChange keeps it;
// the source's version is noted as moved to the target instead of linked, as it lives on
// there.
// With `targetFree` the rename never replaces a file (it fails where one stands): the target
// is noted as made without looking.
void KeepBeforeRename(const std::string& from, const std::string& to, bool targetFree = false);

// The rename of `from` to `to` failed after KeepBeforeRename: the source, still there, is
// kept by a link after all.
void RenameFailed(const std::string& from, const std::string& to);

// Makes what was kept so far durable: the entry's manifest and its folder are flushed.
// Called before a new version is renamed over a file, so that no rename or deletion outlasts
// a crash without the version it replaced. An entry that notes only names the change made
// waits: a crash can only leave such a file behind.
void FlushChangeRecord();
// The same before a folder of the circuit is flushed: a new entry goes to disk with it, so
// that no name the change made is on disk without the entry that notes it.
void FlushChangeRecordForFolder();

}  // namespace booktune::platform
