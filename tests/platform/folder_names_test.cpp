#include "platform/folder_names.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/table_case.h"

namespace booktune::platform {
namespace {

using testing::ForEachCase;
using testing::TestCase;
using FolderAndName = std::pair<std::string_view, std::string_view>;

TEST(FolderNamesTest, JoinFolderName) {
  const std::vector<TestCase<FolderAndName, std::string_view>> cases = {
      {{"/a/b", "x.htm"}, "/a/b/x.htm"},
      {{"/a/b", "..\\x.htm"}, "/a/x.htm"},
      {{"/a/b", "../../../x"}, "/x"},
      {{"/a/b", "./c//d/"}, "/a/b/c/d"},
      {{"/a/b", "/etc"}, "/etc"},
      {{"/a/b", "\\etc\\x"}, "/etc/x"},
      {{"/", ".."}, "/"},
      {{"/a", ".."}, "/"},
      {{"/a/b", "*.txt"}, "/a/b/*.txt"},
      {{"a", "../.."}, ".."},  // a relative folder keeps what lies above it
      {{"a", ".."}, "."},
  };
  ForEachCase(cases, [](const FolderAndName& in, std::string_view joined) {
    EXPECT_EQ(JoinFolderName(in.first, in.second), joined);
  });
}

TEST(FolderNamesTest, PartsLeaveOutEmptyPartsAndDots) {
  EXPECT_EQ(NameParts("/a//b/./c\\d/"), (std::vector<std::string_view>{"a", "b", "c", "d"}));
  EXPECT_EQ(NameParts(".."), std::vector<std::string_view>{".."});
  EXPECT_TRUE(NameParts("/").empty());
}

TEST(FolderNamesTest, ParentAndFolderPart) {
  const std::vector<TestCase<std::string_view, std::pair<std::string_view, std::string_view>>> cases = {
      {"/zab/circuit", {"/zab", "/zab"}},
      {"/zab", {"/", "/"}},
      {"/", {"/", "/"}},
      {"card.inf", {"card.inf", "."}},
      {"..\\zab.cnf", {"..", ".."}},
  };
  ForEachCase(cases, [](std::string_view name, const std::pair<std::string_view, std::string_view>& got) {
    EXPECT_EQ(ParentFolder(name), got.first);
    EXPECT_EQ(FolderPart(name), got.second);
  });
}

TEST(FolderNamesTest, DosNameBelowAFolder) {
  const std::vector<TestCase<FolderAndName, std::string_view>> cases = {
      {{"/zab", "/zab/templates/head.htm"}, "templates\\head.htm"},
      {{"/zab/", "/zab/zab.cnf"}, "zab.cnf"},
      {{"/", "/etc/hosts"}, "etc\\hosts"},
      {{"/zab", "/zab2/head.htm"}, ""},  // a folder whose name only begins alike
      {{"/zab", "/zab"}, ""},
      {{"/zab", "zab/x"}, ""},  // not a full name
  };
  ForEachCase(cases, [](const FolderAndName& in, std::string_view below) {
    EXPECT_EQ(DosNameBelow(in.first, in.second), below);
  });
}

TEST(FolderNamesTest, DriveLetters) {
  EXPECT_TRUE(BeginsWithDrive("C:"));
  EXPECT_TRUE(BeginsWithDrive("d:\\zab"));
  EXPECT_FALSE(BeginsWithDrive("1:"));
  EXPECT_FALSE(BeginsWithDrive("C"));
  for (char letter = 'C'; letter <= 'T'; ++letter) EXPECT_EQ(DriveExists(letter), 0);
}

}  // namespace
}  // namespace booktune::platform
