#include "platform/folder_names.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/table_case.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace booktune::platform {
namespace {

using testing::ForEachCase;
using testing::TestCase;
using FolderAndName = std::pair<std::string_view, std::string_view>;

// Full names are the machine's own: "/a/b" on POSIX, "C:\a\b" on Windows. The parents'
// table gives a folder's parent and the folder part of a file in it.
#ifndef _WIN32
const std::vector<TestCase<FolderAndName, std::string_view>> kJoins = {
    {{"/a/b", "x.htm"}, "/a/b/x.htm"},
    {{"/a/b", "..\\x.htm"}, "/a/x.htm"},
    {{"/a/b", "../../../x"}, "/x"},
    {{"/a/b", "./c//d/"}, "/a/b/c/d"},
    {{"/a/b", "/etc"}, "/etc"},
    {{"/a/b", "\\etc\\x"}, "/etc/x"},
    {{"/", ".."}, "/"},
    {{"/a", ".."}, "/"},
    {{"/a/b", "*.txt"}, "/a/b/*.txt"},
    {{"/a/b", "C:"}, "/a/b/C:"},  // no drive letters here
};
const std::vector<TestCase<std::string_view, std::pair<std::string_view, std::string_view>>> kParents = {
    {"/zab/circuit", {"/zab", "/zab/circuit"}},
    {"/zab", {"/", "/zab"}},
    {"/", {"/", "/"}},
};
const std::vector<TestCase<FolderAndName, std::string_view>> kBelow = {
    {{"/zab", "/zab/templates/head.htm"}, "templates\\head.htm"},
    {{"/zab/", "/zab/zab.cnf"}, "zab.cnf"},
    {{"/", "/etc/hosts"}, "etc\\hosts"},
    {{"/zab", "/zab2/head.htm"}, ""},  // a folder whose name only begins alike
    {{"/zab", "/ZAB/head.htm"}, ""},   // names that differ in letter case are others
    {{"/zab", "/zab"}, ""},
    {{"/zab", "zab/x"}, ""},  // not a full name
};
#else
const std::vector<TestCase<FolderAndName, std::string_view>> kJoins = {
    {{"C:\\a\\b", "x.htm"}, "C:\\a\\b\\x.htm"},
    {{"C:\\a\\b", "../x.htm"}, "C:\\a\\x.htm"},
    {{"C:\\a\\b", "..\\..\\..\\x"}, "C:\\x"},
    {{"C:\\a\\b", ".\\c\\\\d\\"}, "C:\\a\\b\\c\\d"},
    {{"C:\\a\\b", "d:\\zab"}, "D:\\zab"},  // a drive makes the folder irrelevant
    {{"C:\\a\\b", "D:"}, "D:\\"},          // a drive alone is its root
    {{"D:\\a\\b", "\\etc/x"}, "D:\\etc\\x"},  // the root of the folder's drive
    {{"c:/a", "b"}, "C:\\a\\b"},
    {{"C:\\", ".."}, "C:\\"},
    {{"C:", ".."}, "C:\\"},
    {{"C:\\a", ".."}, "C:\\"},
    {{"C:\\a\\b", "*.txt"}, "C:\\a\\b\\*.txt"},
    {{"\\\\server\\share\\a", "..\\.."}, "\\\\server\\share\\"},
};
const std::vector<TestCase<std::string_view, std::pair<std::string_view, std::string_view>>> kParents = {
    {"C:\\zab\\circuit", {"C:\\zab", "C:\\zab\\circuit"}},
    {"C:\\zab", {"C:\\", "C:\\zab"}},
    {"C:\\", {"C:\\", "C:\\"}},
    {"c:", {"C:\\", "C:\\"}},  // ".." in a drive's root leaves it there
    {"\\\\server\\share\\zab", {"\\\\server\\share\\", "\\\\server\\share\\zab"}},
};
const std::vector<TestCase<FolderAndName, std::string_view>> kBelow = {
    {{"C:\\zab", "C:\\zab\\templates\\head.htm"}, "templates\\head.htm"},
    {{"C:\\zab\\", "C:\\zab\\zab.cnf"}, "zab.cnf"},
    {{"C:\\ZAB", "c:\\zab\\Templates/head.htm"}, "Templates\\head.htm"},  // case-blind
    {{"C:\\zab", "C:/zab/zab.cnf"}, "zab.cnf"},
    {{"C:\\", "C:\\zab.cnf"}, "zab.cnf"},
    {{"C:\\zab", "C:\\zab2\\head.htm"}, ""},
    {{"C:\\zab", "D:\\zab\\head.htm"}, ""},
    {{"C:\\zab", "C:\\zab"}, ""},
    {{"C:\\zab", "zab\\x"}, ""},
};
#endif

TEST(FolderNamesTest, JoinFolderName) {
  ForEachCase(kJoins, [](const FolderAndName& in, std::string_view joined) {
    EXPECT_EQ(JoinFolderName(in.first, in.second), joined);
  });
  // A relative folder keeps what lies above it, on every machine.
  EXPECT_EQ(JoinFolderName("a", "../.."), "..");
  EXPECT_EQ(JoinFolderName("a", ".."), ".");
}

TEST(FolderNamesTest, PartsLeaveOutEmptyPartsAndDots) {
  EXPECT_EQ(NameParts("/a//b/./c\\d/"), (std::vector<std::string_view>{"a", "b", "c", "d"}));
  EXPECT_EQ(NameParts(".."), std::vector<std::string_view>{".."});
  EXPECT_TRUE(NameParts("/").empty());
}

TEST(FolderNamesTest, ParentAndFolderPart) {
  ForEachCase(kParents, [](std::string_view name, const std::pair<std::string_view, std::string_view>& got) {
    EXPECT_EQ(ParentFolder(name), got.first);
    EXPECT_EQ(FolderPart(std::string(name) + "\\card.inf"), got.second);
  });
  EXPECT_EQ(ParentFolder("card.inf"), "card.inf");
  EXPECT_EQ(FolderPart("card.inf"), ".");
  EXPECT_EQ(ParentFolder("..\\zab.cnf"), "..");
  EXPECT_EQ(FolderPart("..\\zab.cnf"), "..");
}

TEST(FolderNamesTest, DosNameBelowAFolder) {
  ForEachCase(kBelow, [](const FolderAndName& in, std::string_view below) {
    EXPECT_EQ(DosNameBelow(in.first, in.second), below);
  });
}

TEST(FolderNamesTest, DriveLetters) {
  EXPECT_TRUE(BeginsWithDrive("C:"));
  EXPECT_TRUE(BeginsWithDrive("d:\\zab"));
  EXPECT_FALSE(BeginsWithDrive("1:"));
  EXPECT_FALSE(BeginsWithDrive("C"));
  EXPECT_EQ(DriveExists('1'), 0);
#ifndef _WIN32
  for (char letter = 'C'; letter <= 'T'; ++letter) EXPECT_EQ(DriveExists(letter), 0);
#else
  // The drive the program runs on is there, in either letter case; a letter the system
  // does not know is not.
  const std::string here = CurrentFolder();
  ASSERT_TRUE(BeginsWithDrive(here)) << here;
  EXPECT_EQ(DriveExists(here[0]), 1);
  EXPECT_EQ(DriveExists(char(here[0] - 'A' + 'a')), 1);
  const DWORD drives = ::GetLogicalDrives();
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if ((drives & (1UL << (letter - 'A'))) == 0) {
      EXPECT_EQ(DriveExists(letter), 0) << letter;
    }
  }
#endif
}

TEST(FolderNamesTest, TheCurrentFolderIsAFullNameOfThisMachine) {
  const std::string here = CurrentFolder();
  EXPECT_EQ(JoinFolderName("", here), here);
  EXPECT_EQ(JoinFolderName(here, "sub\\.."), here);
#ifdef _WIN32
  EXPECT_TRUE(here[0] >= 'A' && here[0] <= 'Z') << "the drive letter in upper case: " << here;
#endif
}

}  // namespace
}  // namespace booktune::platform
