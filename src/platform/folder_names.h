// Full names of folders and files as the file system spells them, for the file dialog, which
// keeps the folder it shows in that form: here the parts joined by "/", the root "/". Typed
// names may use "\" as well. These are the rules of such names, written once: one splitter,
// one parent, one join.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace booktune::platform {

// "\" or "/".
bool IsNameSeparator(char c);
// A drive letter and ":" at the start ("C:", "d:\zab").
bool BeginsWithDrive(std::string_view name);
// 1 when the drive letter names a drive that can be made the current one: never on a file
// system without drive letters, as this one is.
int DriveExists(char letter);

// The parts of a name between its separators, leaving out empty parts and ".".
std::vector<std::string_view> NameParts(std::string_view name);

// The program's current folder as a full name.
std::string CurrentFolder();
// The folder a full name stands in; the root stands in itself, and a name without a
// separator is returned as it is.
std::string ParentFolder(std::string_view name);
// The folder part of a name without its final separator: "/zab" for "/zab/card.inf", "/"
// for "/card.inf", "." for a name without a folder.
std::string FolderPart(std::string_view name);
// A typed name joined to a folder: an absolute name stands for itself, any other is taken
// below the folder; "." and ".." parts are resolved (".." above the root is the root), "\"
// becomes "/", and repeated or trailing separators go (the root stays "/", an empty result
// is ".").
std::string JoinFolderName(std::string_view folder, std::string_view typed);
// The part of an absolute full name below a folder, in DOS form ("templates\head.htm" for
// "/zab/templates/head.htm" below "/zab"); "" when the name does not lie below the folder.
std::string DosNameBelow(std::string_view folder, std::string_view fullName);

}  // namespace booktune::platform
