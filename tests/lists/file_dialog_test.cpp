#include "lists/file_dialog.h"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "lists/scroll_bar.h"
#include "platform/folder_names.h"
#include "terminal/scripted_console.h"
#include "support/table_case.h"
#include "support/toolkit_test.h"
#include "ui/program_flow.h"

namespace booktune::lists {
namespace {

namespace fs = std::filesystem;

constexpr int kSelection = 15;                // bright white on black
constexpr int kEntry = 15 + 16 * 3;           // bright white on cyan
constexpr int kFileList = 17, kDirList = 46;  // first column of each entry area

class FileDialogTest : public testing::ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    here_ = fs::current_path().string();
    for (const char* name : {"tpl/head.htm", "tpl/Foot.htm", "tpl/notes.txt", "tpl/readme.txt",
                             "tpl/sub/x.txt", "zab.cnf"})
      testing::WriteFile(name, "x\r\n");
    fs::create_directories("empty/inner");
  }
  void TearDown() override {
    for (const char* name : {"files.dat", "files.idx", "dirs.dat", "dirs.idx"})
      EXPECT_FALSE(fs::exists(name)) << name << " was left behind";
    ToolkitTest::TearDown();
  }
  std::string Run(std::string_view script, std::string_view start, std::string_view mask = "") {
    Keys(script);
    return FileDialog(mask, start);
  }
  // Stops while the dialog still waits for input, to look at the screen.
  void RunUntilIdle(std::string_view script, std::string_view start, std::string_view mask = "") {
    EXPECT_THROW(Run(script, start, mask), terminal::ScriptExhausted);
  }
  // The text of list row i (1 to 10), trimmed.
  std::string ListRow(int column, int i) {
    std::string text = Cells(7 + i, column, column + 20);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  // The folder on the bottom row: 39 cells from column 14, trimmed.
  std::string BottomRowFolder() {
    std::string text = Cells(20, 14, 52);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  // A folder of ASCII names as the bottom row shows it: whole when it fits, else its last 36
  // characters after "...".
  static std::string FolderAsShown(const std::string& folder) {
    return folder.size() <= 39 ? folder : "..." + folder.substr(folder.size() - 36);
  }
  // A name below the program's folder in full, as the machine spells it ("/" between the
  // parts on POSIX, "\\" on Windows).
  std::string Full(std::string_view below) const {
    return fs::path(here_ + "/" + std::string(below)).make_preferred().string();
  }
  // The root of the program's folder's file system, as the dialog names it, and a name on it.
  static std::string Root() { return fs::current_path().root_path().make_preferred().string(); }
  static std::string OnRoot(std::string_view name) {
    return fs::path(Root() + std::string(name)).make_preferred().string();
  }
  // The drive entries of the directories list ("[ C: ]"), where the machine has drives.
  static std::vector<std::string> DriveEntries() {
    std::vector<std::string> entries;
    for (char letter = 'C'; letter <= 'T'; ++letter)
      if (platform::DriveExists(letter) == 1) entries.push_back(std::string("[ ") + letter + ": ]");
    return entries;
  }
  // The directories list of a folder with these folders: "..", the drive entries (which
  // sort before every folder of these tests), the folders.
  static std::vector<std::string> DirectoriesList(const std::vector<std::string>& folders) {
    std::vector<std::string> list = {".."};
    for (const std::string& entry : DriveEntries()) list.push_back(entry);
    list.insert(list.end(), folders.begin(), folders.end());
    return list;
  }
  // The row of the directories list (from 1) that shows the folder's k-th folder, and the
  // keys that move there from "..".
  static int FolderRow(int k) { return 1 + int(DriveEntries().size()) + k; }
  static std::string DownToFolder(int k) {
    std::string keys;
    for (int row = 1; row < FolderRow(k); ++row) keys += "{Down}";
    return keys;
  }
  std::string NameField() {
    std::string text = Cells(5, 25, 68);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  std::string here_;
};

TEST_F(FileDialogTest, OpensWithBothListsAndTheFileListActive) {
  RunUntilIdle("", "tpl");
  EXPECT_NE(Row(3).find("Open File"), std::string::npos) << Row(3);
  EXPECT_EQ(Cells(5, 14, 24), "File Name: ");
  EXPECT_EQ(NameField(), "");
  EXPECT_EQ(Attr(5, 30), 0 + 16 * 3);
  std::vector<std::string> files, dirs;
  for (int i = 1; i <= 5; ++i) files.push_back(ListRow(kFileList, i));
  for (int i = 1; i <= FolderRow(2); ++i) dirs.push_back(ListRow(kDirList, i));
  EXPECT_EQ(files, (std::vector<std::string>{"Foot.htm", "head.htm", "notes.txt", "readme.txt", ""}))
      << "an empty mask lists every file";
  EXPECT_EQ(dirs, DirectoriesList({"sub", ""}));
  for (int c = kFileList; c <= 37; ++c) EXPECT_EQ(Attr(8, c), kSelection) << c;
  EXPECT_EQ(Attr(8, kDirList), kEntry) << "only the active list shows its selection";
  EXPECT_EQ(BottomRowFolder(), FolderAsShown(Full("tpl")));
  EXPECT_NE(Row(20).find(" Cancel "), std::string::npos);
  EXPECT_NE(Row(20).find(" OK "), std::string::npos);
}

TEST_F(FileDialogTest, NamesLongerThanEightDotThreeAreListedAndChosen) {
  testing::WriteFile("web/template.html", "x\r\n");
  testing::WriteFile("web/.hidden", "x\r\n");
  fs::create_directories("web/My Templates");
  RunUntilIdle("", "web");
  EXPECT_EQ(ListRow(kFileList, 1), "template.html");
  EXPECT_EQ(ListRow(kFileList, 2), "");
  EXPECT_EQ(ListRow(kDirList, FolderRow(1)), "My Templates");
  EXPECT_EQ(Run("{Enter}", "web", "*.html"), Full("web/template.html"));
}

TEST_F(FileDialogTest, FoldersAndTheChosenFileTakeTheSpellingOnDisk) {
  testing::WriteFile("Web/Page.htm", "x\r\n");
  EXPECT_EQ(Run("{Enter}", "..\\circuit\\web\\page.htm"), Full("Web/Page.htm"));
  EXPECT_EQ(Run("f..\\WEB\\PAGE.HTM{Enter}", "tpl"), Full("Web/Page.htm"));
  EXPECT_EQ(Run("fweb{Enter}{Enter}", ""), Full("Web/Page.htm"));
}

TEST_F(FileDialogTest, EnterOnAFileReturnsItsFullName) {
  EXPECT_EQ(Run("{Down}{Enter}", "tpl"), Full("tpl/head.htm"));
  EXPECT_EQ(Run("{End}{Up}{Enter}", "tpl", "*.txt"), Full("tpl/notes.txt"));
}

TEST_F(FileDialogTest, EnterOnANameWithAWildcardShowsItAsTheMask) {
  testing::WriteFile("tpl/w?.txt", "x\r\n");
  RunUntilIdle("{End}{Enter}", "tpl");
  EXPECT_EQ(NameField(), "w?.txt");
  EXPECT_EQ(ListRow(kFileList, 1), "w?.txt");
  EXPECT_EQ(ListRow(kFileList, 2), "");
}

TEST_F(FileDialogTest, WhereTheStartLeads) {
  const std::vector<testing::TestCase<std::string, std::string>> cases = {
      {"tpl", Full("tpl")},
      {"tpl/head.htm", Full("tpl")},             // a file opens its folder
      {".\\tpl\\sub", Full("tpl/sub")},          // below the program's folder
      {Full("tpl/sub/"), Full("tpl/sub")},
      {"", here_},
      {"missing/head.htm", here_},               // nothing to list: the program's folder
      {"C:\\ZAB\\HEAD.HTM", here_},              // no such folder (or no drive letters)
  };
  testing::ForEachCase(cases, [&](const std::string& start, const std::string& directory) {
    Keys("");
    RunUntilIdle("", start);
    EXPECT_EQ(BottomRowFolder(), FolderAsShown(directory));
    EXPECT_EQ(NameField(), "");
  });
}

// The directories list holds a "[ C: ]" entry for each drive from C: to T: there is, among
// the folders in their order, and the entry opens the drive's root. Where the machine has
// no drives, a folder of that name is a folder like any other.
TEST_F(FileDialogTest, DrivesAreListedAmongTheFoldersAndOpenTheirRoot) {
  fs::create_directories("drives/Alpha");
  fs::create_directories("drives/zulu");
  std::vector<std::string> expected = {".."};
  for (char letter = 'C'; letter <= 'T'; ++letter)
    if (platform::DriveExists(letter) == 1) expected.push_back(std::string("[ ") + letter + ": ]");
  const bool drives = expected.size() > 1;
  if (!drives) {
    fs::create_directories("drives/[ C: ]");
    expected.push_back("[ C: ]");
  }
  expected.insert(expected.end(), {"Alpha", "zulu"});
  ASSERT_LE(expected.size(), 10u);
  RunUntilIdle("", "drives");
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(ListRow(kDirList, int(i) + 1), expected[i]) << i;
  Keys("");
  RunUntilIdle("{Down}{Enter}", "drives");
  EXPECT_EQ(BottomRowFolder(), drives ? std::string(1, expected[1][2]) + ":\\"
                                      : FolderAsShown(here_ + "/drives/[ C: ]"));
}

// A template stored as the simulation names it opens the dialog in its folder, whatever the
// letter case, and also when the file itself is gone.
TEST_F(FileDialogTest, AStoredNameInTheMainFolderOpensItsFolder) {
  testing::WriteFile("../templates/head.htm", "x\r\n");
  const std::string templates = fs::canonical("../templates").string();
  const std::vector<testing::TestCase<std::string, std::string>> cases = {
      {"..\\templates\\head.htm", templates},
      {"..\\TEMPLATES\\HEAD.HTM", templates},
      {"..\\templates\\gone.htm", templates},
      {"..\\templates", templates},
      {"..\\nowhere\\gone.htm", here_},
  };
  testing::ForEachCase(cases, [&](const std::string& start, const std::string& directory) {
    Keys("");
    RunUntilIdle("", start);
    EXPECT_EQ(BottomRowFolder(), FolderAsShown(directory));
    if (directory == templates) {
      EXPECT_EQ(ListRow(kFileList, 1), "head.htm");
    }
    EXPECT_EQ(NameField(), "");
  });
}

TEST_F(FileDialogTest, AFolderWithoutMatchesOpensOnTheDirectoriesList) {
  RunUntilIdle("", "empty");
  EXPECT_EQ(ListRow(kFileList, 1), "");
  EXPECT_EQ(ListRow(kDirList, 1), "..");
  EXPECT_EQ(ListRow(kDirList, FolderRow(1)), "inner");
  EXPECT_EQ(Attr(8, kDirList), kSelection);
  EXPECT_EQ(Attr(8, kFileList), kEntry);
  // Tab has no list to go to; ".." leads up to the program's folder, whose files show.
  Keys("");
  RunUntilIdle("{Tab}{Enter}", "empty");
  std::vector<std::string> files;
  for (int i = 1; i <= 10; ++i) files.push_back(ListRow(kFileList, i));
  EXPECT_NE(std::find(files.begin(), files.end(), "zab.cnf"), files.end());
  for (const char* scratch : {"files.dat", "files.idx", "dirs.dat", "dirs.idx"})
    EXPECT_EQ(std::find(files.begin(), files.end(), scratch), files.end())
        << "the dialog's own scratch files are not listed";
  EXPECT_EQ(Attr(8, kFileList), kEntry) << "the directories list stays active";
}

TEST_F(FileDialogTest, AShorterFolderLeavesNothingOfTheLongerOneOnTheBottomRow) {
  const std::string deep = "tpl/a-folder-name-long-enough-to-fill-the-row";
  fs::create_directories(deep);
  ASSERT_GE(Full(deep).size(), 39u);
  RunUntilIdle("f/.{Enter}", deep);
  EXPECT_EQ(Cells(20, 14, 52), Root() + std::string(39 - Root().size(), ' '));
}

// A deep folder shows its end, where its own name is, with the cut marked at the start.
TEST_F(FileDialogTest, ADeepFolderShowsItsLastCharactersOnTheBottomRow) {
  const std::string name = "0123456789abcdefghijklmnopqrstuvwxyz";  // 36 characters
  fs::create_directories("tpl/" + name);
  ASSERT_GT(Full("tpl/" + name).size(), 39u);
  RunUntilIdle("", "tpl/" + name);
  EXPECT_EQ(Cells(20, 14, 52), "..." + name);
  Keys("");
  RunUntilIdle("", Root());
  EXPECT_EQ(Cells(20, 14, 52), Root() + std::string(39 - Root().size(), ' ')) << "a short folder stands whole";
}

// Names spelled in UTF-8 show as their characters where code page 437 has them, "?" for a
// character it has not, and a name of CP437 bytes as those; each is chosen, and typed, by
// the name the file system holds.
TEST_F(FileDialogTest, NamesInUtf8ShowAsTheirCharacters) {
  fs::create_directories("intl/\xC3\x84rger");                  // Ärger
  testing::WriteFile("intl/\xC3\x9C" "ber.htm", "x\r\n");     // Über.htm
  testing::WriteFile("intl/\xE2\x82\xAC" "uro.htm", "x\r\n"); // €uro.htm
  testing::WriteFile("intl/caf\x82.htm", "x\r\n");             // café.htm in CP437
  RunUntilIdle("", "intl");
  std::vector<std::string> files;
  for (int i = 1; i <= 4; ++i) files.push_back(ListRow(kFileList, i));
  EXPECT_EQ(files, (std::vector<std::string>{"café.htm", "Über.htm", "?uro.htm", ""}));
  EXPECT_EQ(ListRow(kDirList, 2), "Ärger");

  EXPECT_EQ(Run("{Down}{Enter}", "intl"), here_ + "/intl/\xC3\x9C" "ber.htm");
  EXPECT_EQ(Run("fÜber.htm{Enter}", "intl"), here_ + "/intl/\xC3\x9C" "ber.htm") << "typed";
  EXPECT_EQ(Run("fcafé.htm{Enter}", "intl"), here_ + "/intl/caf\x82.htm") << "typed as it stands";
  Keys("");
  RunUntilIdle("fÜ*.htm{Enter}", "intl");
  EXPECT_EQ(ListRow(kFileList, 1), "Über.htm") << "a typed mask";
  EXPECT_EQ(ListRow(kFileList, 2), "");
  Keys("");
  RunUntilIdle("{Tab}{Down}{Enter}", "intl");
  // Its last 36 characters after the cut: "Ärger" is five of them.
  const std::string above = here_ + "/intl/";
  ASSERT_GT(above.size(), 31u);
  EXPECT_EQ(BottomRowFolder(), "..." + above.substr(above.size() - 31) + "Ärger");
}

#ifdef _WIN32
// On Windows names are code page 437 already: bytes that would read as UTF-8 are shown and
// chosen as they stand, and a typed name is never taken for another spelling of itself.
TEST_F(FileDialogTest, NamesInCodePage437ShowAndAreTypedAsTheyStand) {
  // CP437 bytes C3 A9 (U+251C U+2310) are "é" in UTF-8, which is 82 in CP437; E9 is U+0398.
  testing::WriteFile(fs::path(L"intl") / L"\u251C\u2310t\u0398.htm", "x\r\n");
  RunUntilIdle("", "intl");
  EXPECT_EQ(ListRow(kFileList, 1), "├⌐tΘ.htm");
  EXPECT_EQ(ListRow(kFileList, 2), "");
  EXPECT_EQ(Run("{Enter}", "intl"), here_ + "\\intl\\\xC3\xA9t\xE9.htm");
  Keys("");
  RunUntilIdle("fétΘ.htm{Enter}", "intl");
  EXPECT_NE(Console().ScreenText().find("htm not found."), std::string::npos)
      << Console().ScreenText();
}
#endif

#ifndef _WIN32  // POSIX only: cmake/windows.cmake says why
TEST_F(FileDialogTest, AFolderThatCannotBeListedGivesItsMessageAndTheDialogStays) {
  fs::create_directories("tpl/locked/inner");
  fs::permissions("tpl/locked", fs::perms::none);
  // Root reads every folder: the dialog then runs as a user who may not read this one (and
  // who may write the dialog's scratch files here).
  // The fixture's folders, up to the one it made for this test, are opened to that user.
  std::vector<std::pair<fs::path, fs::perms>> opened;
  for (fs::path folder = fs::current_path(); folder.has_relative_path(); folder = folder.parent_path()) {
    opened.emplace_back(folder, fs::status(folder).permissions());
    fs::permissions(folder, fs::perms::all);
    if (folder.filename().string().rfind("booktune-test-", 0) == 0) break;
  }
  for (const std::string& name : testing::FolderNames())
    if (name.rfind("tpcopy.", 0) == 0) fs::remove(name);
  const pid_t child = ::fork();
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    // Typed, chosen in the directories list ("..", "locked", "sub"), and with a mask.
    for (const char* script : {"flocked{Enter}", "{Tab}{Down}{Enter}", "flocked/*.htm{Enter}"}) {
      bool stays = false;
      Keys(script);
      try {
        FileDialog("*.*", "tpl");
      } catch (const terminal::ScriptExhausted&) {
        stays = true;
      } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        ::_exit(2);
      }
      const std::string screen = Console().ScreenText();
      // "Path <folder> cannot be read", wrapped in its box.
      const bool message = screen.find("  Path") != std::string::npos &&
                           screen.find("cannot be read") != std::string::npos &&
                           screen.find("not found") == std::string::npos;
      if (!(stays && message)) {
        std::fprintf(stderr, "%s\n%s\n", script, screen.c_str());
        ::_exit(1);
      }
    }
    ::_exit(0);
  }
  int status = -1;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  for (const auto& [folder, permissions] : opened) fs::permissions(folder, permissions);
  fs::permissions("tpl/locked", fs::perms::owner_all);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0)
      << "1: no message or the dialog ended; 2: an error; 3: no user to run as";
}
#endif

TEST_F(FileDialogTest, DotDotAtTheRootStays) {
  Keys("");
  RunUntilIdle("{Tab}{Home}{Enter}", Root());
  EXPECT_EQ(Cells(20, 14, 14 + int(Root().size())), Root() + " ");
  EXPECT_EQ(ListRow(kDirList, 1), "..");
}

TEST_F(FileDialogTest, ATypedMaskFiltersAndStaysInTheFieldUntilTheFolderChanges) {
  RunUntilIdle("f*.txt{Enter}", "tpl");
  EXPECT_EQ(NameField(), "*.txt");
  EXPECT_EQ(ListRow(kFileList, 1), "notes.txt");
  EXPECT_EQ(ListRow(kFileList, 2), "readme.txt");
  EXPECT_EQ(ListRow(kFileList, 3), "");

  Keys("");
  RunUntilIdle("f*.txt{Enter}{Tab}" + DownToFolder(1) + "{Enter}", "tpl");  // into sub
  EXPECT_EQ(NameField(), "*.*");
  EXPECT_EQ(ListRow(kFileList, 1), "x.txt");
}

TEST_F(FileDialogTest, TypedNames) {
  struct Case {
    std::string typed;
    std::string message;   // the message, or its end when it is wrapped; "" when none
    std::string directory;  // shown afterwards
    std::string field;
  } cases[] = {
      {"/nope.htm", "File " + OnRoot("nope.htm") + " not found.", Full("tpl"), "/nope.htm"},
      {"nope.htm", "htm not found.", Full("tpl"), "nope.htm"},
      {"/nodir/x.htm", "Path " + OnRoot("nodir/x.htm") + " not found", Full("tpl"), "/nodir/x.htm"},
      {"*.xyz", "No such files found", Full("tpl"), "*.xyz"},
      {"C:", "Path C:\\*.* not found", Full("tpl"), "C:"},
      {"sub", "", Full("tpl/sub"), "*.*"},
      {"..\\tpl\\sub\\", "", Full("tpl/sub"), "*.*"},
      {"..\\empty\\", "No such files found", Full("tpl"), "..\\empty\\"},
      {"sub/*.txt", "", Full("tpl/sub"), "*.txt"},
  };
  for (const Case& c : cases) {
    // Where there are drives, C: is one: the drive entries' test opens it.
    if (c.typed == "C:" && !DriveEntries().empty()) continue;
    Keys("");
    RunUntilIdle("f" + c.typed + "{Enter}", "tpl", "*.*");
    if (!c.message.empty()) {
      EXPECT_NE(Console().ScreenText().find(c.message), std::string::npos)
          << c.typed << "\n" << Console().ScreenText();
      Keys("");
      RunUntilIdle("f" + c.typed + "{Enter}{Enter}", "tpl", "*.*");
    }
    EXPECT_EQ(NameField(), c.field) << c.typed;
    EXPECT_EQ(BottomRowFolder(), FolderAsShown(c.directory)) << c.typed;
  }
}

TEST_F(FileDialogTest, ATypedFileNameReturnsIt) {
  EXPECT_EQ(Run("fsub\\x.txt{Enter}", "tpl"), Full("tpl/sub/x.txt"));
  EXPECT_EQ(Run("f..\\zab.cnf{Enter}", "tpl"), Full("zab.cnf"));
}

TEST_F(FileDialogTest, OkWithoutAChoiceCancelAndEscape) {
  EXPECT_EQ(Run("{Esc}qo", "tpl"), "");
  EXPECT_EQ(Run("{Down}c", "tpl"), "");
  EXPECT_EQ(Run("{Down}{Alt+O}{Ctrl+Enter}O", "tpl"), "") << "plain keys are taken in either case";
}

TEST_F(FileDialogTest, TwoClicksOnOneRowOpenItAClickOnAnotherOnlyMoves) {
  EXPECT_EQ(Run("{Click 9 20}{Click 9 20}", "tpl"), Full("tpl/head.htm"));
  Keys("");
  RunUntilIdle("{Click 9 20}{Click 10 20}", "tpl");
  EXPECT_EQ(Attr(10, 20), kSelection);
  EXPECT_EQ(Attr(9, 20), kEntry);
  // A click in the other list makes it active; a double click there opens the folder.
  Keys("");
  const std::string sub = std::to_string(7 + FolderRow(1)) + " 50}";
  RunUntilIdle("{Click " + sub + "{Click " + sub, "tpl");
  EXPECT_EQ(ListRow(kFileList, 1), "x.txt");
  EXPECT_EQ(Run("{Click 20 60}", "tpl"), "") << "Cancel";
  EXPECT_EQ(Run("{Click 9 20}{Click 20 66}", "tpl"), "") << "OK without a file";
  RunUntilIdle("{Click 5 40}nope.htm{Enter}", "tpl");
  EXPECT_NE(Console().ScreenText().find("htm not found."), std::string::npos)
      << "a click on the name field edits it";
}

TEST_F(FileDialogTest, AWheelStepOverAListMovesItsSelectionThreeEntries) {
  fs::create_directories("wheel");
  for (int i = 10; i < 40; ++i) testing::WriteFile("wheel/f" + std::to_string(i) + ".txt", "");
  for (int i = 1; i <= 6; ++i) fs::create_directories("wheel/d" + std::to_string(i));
  auto screenAfter = [&](const std::string& script, const char* start) {
    RunUntilIdle(script, start);
    std::vector<std::string> screen;
    for (int r = 1; r <= 25; ++r) {
      std::string row = Row(r) + " |";
      for (int c = 1; c <= 80; ++c) row += " " + std::to_string(Attr(r, c));
      screen.push_back(row);
    }
    return screen;
  };
  auto repeat = [](const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
  };
  struct Case {
    std::string wheel;
    std::string keys;  // what the steps stand for
    const char* start = "wheel";
  } cases[] = {
      {"{WheelDown 10 25}", "{Down}{Down}{Down}"},
      {repeat("{WheelDown 10 25}", 5), repeat("{Down}", 15)},  // the page and the bar follow
      {"{WheelDown 12 38}", "{Down}{Down}{Down}"},             // on the scroll bar
      {"{WheelDown 7 15}", "{Down}{Down}{Down}"},              // on the frame
      {"{End}{WheelUp 15 20}{WheelUp 15 20}", "{End}" + repeat("{Up}", 6)},
      {"{WheelUp 10 25}", ""},
      {"{WheelDown 9 50}", "{Tab}{Down}{Down}{Down}"},  // the other list becomes active
      {"{Tab}{WheelDown 16 67}", "{Tab}{Down}{Down}{Down}"},
      {"{Tab}{WheelDown 9 25}", "{Tab}{Tab}{Down}{Down}{Down}"},
      // Nowhere near a list: the name field, between the lists, the buttons, outside.
      {"{WheelDown 5 40}{WheelDown 12 41}{WheelDown 20 66}{WheelUp 2 5}{WheelDown 19 25}", ""},
      {"{WheelDown 10 25}", "", "empty"},  // a list without entries stays inactive
  };
  for (const Case& c : cases) {
    std::vector<std::string> byWheel = screenAfter(c.wheel, c.start);
    EXPECT_EQ(byWheel, screenAfter(c.keys, c.start)) << c.wheel;
  }

  EXPECT_EQ(Run("{WheelDown 10 25}{WheelDown 10 25}{Enter}", "wheel"), Full("wheel/f16.txt"));
  // A click after a step is no second click on the entry the first one chose.
  Keys("");
  RunUntilIdle("{Click 9 20}{WheelDown 10 25}{Click 9 20}", "wheel");
  EXPECT_EQ(Attr(9, 20), kSelection);
  EXPECT_EQ(Attr(12, 20), kEntry);
}

TEST_F(FileDialogTest, CtrlCEndsTheProgramAndLeavesNoScratchFile) {
  Keys("{Down}{Ctrl+C}");
  EXPECT_THROW(FileDialog("", "tpl"), ui::ProgramEndRequested);
  EXPECT_EQ(ScrollBars().slots[1].row, 0) << "the scroll bars are given back";
}

TEST_F(FileDialogTest, AtMostAThousandEntriesAndOnlyTheVisibleOnesAreRead) {
  fs::create_directories("many");
  for (int i = 1; i <= 1005; ++i) testing::WriteFile("many/f" + std::to_string(10000 + i) + ".txt", "");
  RunUntilIdle("{End}", "many");
  EXPECT_EQ(ListRow(kFileList, 10), "f11000.txt");
  EXPECT_EQ(Attr(17, kFileList), kSelection);
  Keys("");
  RunUntilIdle("{PgDn}{Down}{Down}", "many");
  EXPECT_EQ(ListRow(kFileList, 1), "f10011.txt");
  EXPECT_EQ(Attr(10, kFileList), kSelection) << "the row stays on PgDn";
  // The scroll bar's down arrow moves the selection by one.
  Keys("");
  RunUntilIdle("{Click 17 38}", "many");
  EXPECT_EQ(Attr(9, kFileList), kSelection);
  fs::remove_all("many");
}

TEST_F(FileDialogTest, NamesALineCannotHoldAreLeftOut) {
  testing::WriteFile("tpl/a\nb.txt", "");
  testing::WriteFile("tpl/c\\d.txt", "");
  RunUntilIdle("", "tpl", "*.txt");
  EXPECT_EQ(ListRow(kFileList, 1), "notes.txt");
  EXPECT_EQ(ListRow(kFileList, 2), "readme.txt");
  EXPECT_EQ(ListRow(kFileList, 3), "");
  fs::remove("tpl/a\nb.txt");
  fs::remove("tpl/c\\d.txt");
}

TEST_F(FileDialogTest, TheListFilesHoldTheLinesAndTheirOffsets) {
  const std::vector<std::string> dirs = DirectoriesList({"sub"});
  EXPECT_EQ(BuildEntryList("tpl", "*.*", EntryKind::kDirectories, "dirs.dat", "dirs.idx"), int(dirs.size()));
  std::string lines, offsets;
  for (const std::string& dir : dirs) {
    const auto at = std::uint32_t(lines.size());
    for (int byte = 0; byte < 4; ++byte) offsets += char((at >> (8 * byte)) & 0xff);
    lines += dir + "\r\n";
  }
  EXPECT_EQ(testing::ReadFile("dirs.dat"), lines);
  EXPECT_EQ(testing::ReadFile("dirs.idx"), offsets);
  EXPECT_EQ(BuildEntryList("tpl", "*.htm", EntryKind::kFiles, "files.dat", "files.idx"), 2);
  EXPECT_EQ(testing::ReadFile("files.dat"), "Foot.htm\r\nhead.htm\r\n");
  EXPECT_EQ(ReadListEntry("files.dat", "files.idx", 2), "head.htm");
  EXPECT_EQ(ReadListEntry("files.dat", "files.idx", 3), "") << "past the last entry";
  EXPECT_EQ(BuildEntryList("nowhere", "*.*", EntryKind::kFiles, "files.dat", "files.idx"), 0);
  EXPECT_EQ(testing::ReadFile("files.idx"), "");
  for (const char* name : {"files.dat", "files.idx", "dirs.dat", "dirs.idx"}) fs::remove(name);
}

// A file inside the main folder (the parent of the current folder, the circuit's) is
// stored as the simulation names it; any other keeps its full name.
TEST_F(FileDialogTest, NamesToStore) {
  const std::string main = fs::current_path().parent_path().string();
  const std::vector<testing::TestCase<std::string, std::string>> cases = {
      {main + "/templates/head.htm", "..\\templates\\head.htm"},
      {main + "/My Templates/deep/Foot.HTML", "..\\My Templates\\deep\\Foot.HTML"},
      {main + "/zab.cnf", "..\\zab.cnf"},
      {here_ + "/tpl/head.htm", "..\\circuit\\tpl\\head.htm"},
      {main + "2/head.htm", main + "2/head.htm"},  // a folder whose name only begins alike
      {main, main},
      {"/etc/hosts", "/etc/hosts"},
  };
  testing::ForEachCase(cases, [&](const std::string& chosen, const std::string& stored) { EXPECT_EQ(NameToStore(chosen), stored); });
}

}  // namespace
}  // namespace booktune::lists
