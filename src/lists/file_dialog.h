// The open-file dialog: the matching files of one folder beside its subfolders, a name field
// for a name, a folder or a new mask, and the full name of the chosen file as the result.
//
// Both lists live in scratch files of the current folder (files.dat/files.idx and
// dirs.dat/dirs.idx: the entries as lines, and each line's starting offset as a 4-byte
// little-endian record); a drawing reads only the visible entries. The four files are
// deleted when the dialog ends, however it ends.
//
// Folders are full names as the file system spells them (platform/folder_names.h), and
// keep their letter case. The directories list holds "[ C: ]" for every drive from C: to T:
// that platform::DriveExists finds, and such an entry opens the drive's root; a name on a
// drive that is not there is not found. Where the file system has no drive letters no drive
// is listed, and a name that begins with one is not found.
#pragma once

#include <string>
#include <string_view>

namespace booktune::lists {

// The full name of the chosen file, or "" when none was chosen. An empty mask is "*.*";
// start is a folder or a file name to open on (a file opens its folder); ".\" at its start
// stands for the program's current folder, and a start that names no folder that can be
// listed opens the current folder. Ctrl+C throws ui::ProgramEndRequested.
std::string FileDialog(std::string_view mask, std::string_view start);

enum class EntryKind { kFiles, kDirectories };

// Writes the list of the folder's entries that match the pattern (files, or subfolders
// after ".."), at most 1000, sorted, as the data and index files; returns how many. Names
// that a line cannot hold (control characters) are left out, and so are the dialog's own
// scratch files when the folder is the current one.
int BuildEntryList(std::string_view directory, std::string_view pattern, EntryKind kind,
                   std::string_view dataFile, std::string_view indexFile);
// Entry k (from 1) of such a list; "" when the files do not hold it.
std::string ReadListEntry(std::string_view dataFile, std::string_view indexFile, int k);

// The name under which a file the dialog returned is stored for the simulation: a file
// inside the simulation's main folder (the parent of the program's folder) as its DOS name
// seen from the program's folder ("..\templates\head.htm", "..\circuit\head.htm"), which is
// how the simulation and this program name files; any other file keeps its full name.
std::string NameToStore(std::string_view fullName);

}  // namespace booktune::lists
