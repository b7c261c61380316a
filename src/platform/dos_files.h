// DOS file services on a POSIX file system. Names are given in DOS form (`..\zab.cnf`,
// `plugins\ringmend\ringnote.hlp`, `card?a.*`), relative to the current directory or
// absolute; "\" separates folders. An existing file is found whatever its letter case
// (exact spelling first); a new file gets the spelling it was given.
// Failures throw FileError unless a function says otherwise.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace booktune::platform {

// The POSIX path for a DOS name: "\" -> "/", each existing component matched case-blind.
std::filesystem::path ResolveDosPath(std::string_view dosName);

// 1 when the file can be opened for reading; any error counts as missing.
bool FileExists(std::string_view dosName);

// 8.3 wildcard matching: name (up to 8) and extension (up to 3) matched separately; "?"
// matches one character or none at the end of a field, "*" the rest of its field;
// case-blind. A pattern without "." matches names without an extension.
bool WildcardMatch(std::string_view pattern, std::string_view fileName);
bool HasWildcards(std::string_view name);

// The target name of DOS `ren` for one source name and a template with wildcards.
std::string RenameByTemplate(std::string_view sourceName, std::string_view templateName);

// Folder part of a DOS name (up to and including the last "\"; ".\" when there is none),
// and the name part.
struct DosPathParts {
  std::string directory;
  std::string name;
};
DosPathParts SplitPath(std::string_view dosName);

void DeleteFile(std::string_view dosName);                   // missing file: FileError 53
bool DeleteFileIfExists(std::string_view dosName);           // never throws for a missing file
int DeleteMatching(std::string_view dosPattern);             // returns how many were deleted
void RenameFile(std::string_view from, std::string_view to); // DOS NAME: target must not exist
// `ren` with wildcards: every file matching the source pattern is renamed by the template.
// Returns how many were renamed; none matching is FileError 53.
int RenameMatching(std::string_view sourcePattern, std::string_view templateName);
void CopyFile(std::string_view from, std::string_view to);   // target replaced safely
void MakeFolder(std::string_view dosName);

// Attribute probe: for an existing entry bit 0 = directory, bit 1 = read-only; -2 when the
// path does not exist, -3 for an invalid name, -1 for any other failure. Never throws.
int FileAttributeProbe(std::string_view dosName);

// Directory search: entries of `directory` whose names match the 8.3 pattern. With
// directories = true only folders (without "." and ".."), else only files. Sorted
// case-blind. A missing directory gives an empty list.
std::vector<std::string> FindEntries(std::string_view directory, std::string_view pattern,
                                     bool directories);

// The current directory in DOS form (folders joined by "\", no trailing "\").
std::string CurrentDirectory();

// Whole-file byte access.
std::string ReadFileBytes(std::string_view dosName);
// Writes all bytes by safe replace (see text_file.h).
void WriteFileBytes(std::string_view dosName, std::string_view bytes);

}  // namespace booktune::platform
