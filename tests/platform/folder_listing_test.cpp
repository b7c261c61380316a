#include "platform/folder_listing.h"

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/dos_files.h"
#include "platform/folder_names.h"
#include "platform/history.h"
#include "support/folder_test.h"

namespace booktune::platform {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;
using testing::WriteFile;

class FolderListingTest : public testing::FolderTest {
 protected:
  static Names Files(const ListedFolder& listed) { return Spelled(listed, listed.files); }
  static Names Folders(const ListedFolder& listed) { return Spelled(listed, listed.folders); }

  // The listing agrees with what the C++ library finds in the folder: its regular files
  // and its folders whose names match, in the case-blind order.
  static void ExpectAsListedByTheLibrary(const fs::path& folder, std::string_view filePattern,
                                         std::string_view folderPattern) {
    Names files, folders;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (entry.is_regular_file() && BrowseMatch(filePattern, name)) files.push_back(name);
      if (entry.is_directory() && BrowseMatch(folderPattern, name)) folders.push_back(name);
    }
    for (Names* names : {&files, &folders})
      std::sort(names->begin(), names->end(), [](const std::string& a, const std::string& b) { return LessCaseBlind(a, b); });
    const ListedFolder listed = ListFolderSorted(folder.string(), filePattern, folderPattern);
    EXPECT_EQ(Files(listed), files) << folder << " " << filePattern;
    EXPECT_EQ(Folders(listed), folders) << folder << " " << folderPattern;
  }

 private:
  static Names Spelled(const ListedFolder& listed, const std::vector<ListedFolder::Name>& names) {
    Names spelled;
    for (ListedFolder::Name name : names) spelled.emplace_back(listed[name]);
    return spelled;
  }
};

// Names alike in their first eight bytes whatever their case, names shorter than eight,
// names that begin others, names that differ only in case, and bytes above ASCII, which
// are no letters: in LessCaseBlind's order, ties of case by their bytes.
TEST_F(FolderListingTest, NamesComeInTheCaseBlindOrder) {
  Names names = {"Register.txt", "registers",  "REGISTER", "register",  "regist",
                 "Regist~1",     "b",          "B",        "a-b",       "zz.txt",
                 "registered",   "REGISTERED", "Regis",    "register1", "register10",
                 "_under",       "Z",          "[x]"};
  // A name of UTF-8 bytes where the file system keeps them (on Windows the test's names
  // and the platform's are spelled differently above ASCII).
  if (NamesAreUtf8()) names.push_back("\xc3\xa9t\xc3\xa9.txt");
  for (const std::string& name : names) WriteFile(name, "");
  fs::create_directories("Sub/deeper");
  fs::create_directory("alpha");
  fs::create_directory("ALPHA2");
  Names expected = testing::FolderNames();
  expected.erase(std::remove_if(expected.begin(), expected.end(),
                                [](const std::string& n) { return fs::is_directory(n); }),
                 expected.end());
  std::sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) { return LessCaseBlind(a, b); });
  const ListedFolder listed = ListFolderSorted(".", "*", "*.*");
  EXPECT_EQ(Files(listed), expected);
  EXPECT_EQ(Folders(listed), (Names{"alpha", "ALPHA2", "Sub"}));
}

TEST_F(FolderListingTest, PatternsKindsAndFoldersThatCannotBeListed) {
  for (const char* name : {"b.txt", "A.TXT", "c.dat", "long-name.txt", ".profile"}) WriteFile(name, "");
  for (const char* name : {"Zeta", "alpha", "dir.txt", ".hidden"}) fs::create_directory(name);
  ListedFolder listed = ListFolderSorted(".", "*.txt", std::nullopt);
  EXPECT_EQ(Files(listed), (Names{"A.TXT", "b.txt", "long-name.txt"}));
  EXPECT_EQ(Folders(listed), Names{}) << "no pattern leaves the kind out";
  listed = ListFolderSorted("..\\CIRCUIT", std::nullopt, "*.txt");
  EXPECT_EQ(Files(listed), Names{});
  EXPECT_EQ(Folders(listed), Names{"dir.txt"});
  ExpectAsListedByTheLibrary(".", "*.*", "*.*");
  listed = ListFolderSorted("nofolder", "*.*", "*.*");
  EXPECT_TRUE(listed.files.empty() && listed.folders.empty());
  listed = ListFolderSorted("b.txt", "*.*", "*.*");
  EXPECT_TRUE(listed.files.empty() && listed.folders.empty()) << "a file is no folder";
}

// The history folder of the program's folder is its own; one of that name elsewhere is a
// folder like any other.
TEST_F(FolderListingTest, TheHistoryFolderIsLeftOutOfTheProgramsFolderOnly) {
  fs::create_directories(std::string(kHistoryFolder) + "/1");
  fs::create_directory("tgu");
  fs::create_directories("../other/" + std::string(kHistoryFolder));
  EXPECT_EQ(Folders(ListFolderSorted("", "*.*", "*.*")), Names{"tgu"});
  EXPECT_EQ(Folders(ListFolderSorted(CurrentFolder(), "*.*", "*.*")), Names{"tgu"});
  EXPECT_EQ(Folders(ListFolderSorted("..\\other", "*.*", "*.*")), Names{std::string(kHistoryFolder)});
}

#ifndef _WIN32  // POSIX only: cmake/windows.cmake says why
// Links are listed as what they lead to; one that leads nowhere is neither kind.
TEST_F(FolderListingTest, LinksAreTakenAsWhatTheyLeadTo) {
  WriteFile("target.txt", "");
  fs::create_directory("folder");
  fs::create_symlink("target.txt", "to-file.txt");
  fs::create_directory_symlink("folder", "to-folder");
  fs::create_symlink("missing", "dangling.txt");
  const ListedFolder listed = ListFolderSorted(".", "*.*", "*.*");
  EXPECT_EQ(Files(listed), (Names{"target.txt", "to-file.txt"}));
  EXPECT_EQ(Folders(listed), (Names{"folder", "to-folder"}));
}
#endif

// A folder larger than one reading of the system's and than one block of it, in no order
// on disk, names sharing long beginnings and differing in case and in their last bytes.
TEST_F(FolderListingTest, ALargeFolderComesWholeAndInOrder) {
  std::mt19937 random(19);
  const std::string letters = "aAbBzZ09_-~.";
  Names made;
  for (int i = 0; i < 1500; ++i) {
    std::string name = i % 3 == 0 ? "cardfile" : i % 3 == 1 ? "CardFile" : "";
    const int length = 1 + int(random() % 14);
    for (int k = 0; k < length; ++k) name += letters[random() % letters.size()];
    if (name.front() == '.' || name.back() == '.') name = "x" + name + "x";
    made.push_back(name);
  }
  for (const std::string& name : made) WriteFile("big/" + name, "");
  for (int i = 0; i < 40; ++i) fs::create_directory("big/dir" + std::to_string(i * 7919 % 1000));
  const ListedFolder listed = ListFolderSorted("big", "*", "*");
  EXPECT_GT(listed.files.size(), 1000u);
  EXPECT_TRUE(std::is_sorted(listed.files.begin(), listed.files.end(),
                             [&](ListedFolder::Name a, ListedFolder::Name b) { return LessCaseBlind(listed[a], listed[b]); }));
  ExpectAsListedByTheLibrary("big", "*", "*");
  ExpectAsListedByTheLibrary("big", "card*", "dir1*");
}

}  // namespace
}  // namespace booktune::platform
