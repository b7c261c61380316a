// Full names of folders and files as the file system spells them, for the file dialog, which
// keeps the folder it shows in that form: on POSIX the parts joined by "/", the root "/"; on
// Windows the parts joined by "\" after the drive's root "C:\" (its letter in upper case).
// Typed names may use "\" and "/" alike. These are the rules of such names, written once:
// one splitter, one parent, one join.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace booktune::platform {

// "\" or "/".
bool IsNameSeparator(char c);
// A drive letter and ":" at the start ("C:", "d:\zab").
bool BeginsWithDrive(std::string_view name);
// 1 when the drive letter names a drive that can be made the current one, else 0 (any
// error counts as 0): never on a file system without drive letters, as POSIX's; on Windows
// a drive that is there and ready (a drive without its disk is not).
int DriveExists(char letter);

// True where the file system spells names in UTF-8 (POSIX): the names the platform gives and
// takes are those bytes, which the file dialog shows and matches as their code page 437
// characters. False on Windows, where the platform's names are code page 437 already.
bool NamesAreUtf8();

// Names compared as the folder search orders them: case-blind (ASCII letters), ties broken
// by the bytes, so that the order is always the same.
bool EqualsCaseBlind(std::string_view a, std::string_view b);
bool LessCaseBlind(std::string_view a, std::string_view b);

// The parts of a name between its separators, leaving out empty parts and ".".
std::vector<std::string_view> NameParts(std::string_view name);

// The program's current folder as a full name.
std::string CurrentFolder();
// The folder a full name stands in; the root stands in itself, and a name without a
// separator is returned as it is.
std::string ParentFolder(std::string_view name);
// The folder part of a name without its final separator: "/zab" for "/zab/card.inf", "/"
// for "/card.inf" ("C:\" for "C:\card.inf"), "." for a name without a folder.
std::string FolderPart(std::string_view name);
// A typed name joined to a folder: a full name stands for itself (on Windows one with a
// drive letter; one that begins with a separator is taken on the folder's drive), any other
// is taken below the folder; "." and ".." parts are resolved (".." above the root is the
// root), separators become this machine's own, and repeated or trailing ones go (the root
// keeps its own, an empty result is ".").
std::string JoinFolderName(std::string_view folder, std::string_view typed);
// The part of a full name below a folder, in DOS form ("templates\head.htm" for
// "/zab/templates/head.htm" below "/zab"); "" when the name does not lie below the folder
// (on Windows, whose names are case-blind, in any letter case).
std::string DosNameBelow(std::string_view folder, std::string_view fullName);

}  // namespace booktune::platform
