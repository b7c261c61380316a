/*
 * Checks the DOS-style file functions: wildcard matching, rename templates, lookup of backslash
 * paths whatever their letter case, searching, and deleting, renaming, copying and reading files.
 * The functions that work on strings alone run through tables of cases. The others run on real
 * files through the fixture, whose current folder is main/circuit, so ".." leads to a parent the
 * tests may fill too. Files are mostly laid out with the host's own names and then reached by DOS
 * names, often in another letter case. Failures are compared by their DOS error number: 53 for a
 * missing file, 76 for a missing folder on the way to it.
 */
#include "platform/dos_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/file_error.h"
#include "platform/folder_names.h"
#include "support/table_case.h"
#include "support/folder_test.h"

namespace booktune::platform {
namespace {

using testing::ReadFile;
using testing::WriteFile;
using Names = std::vector<std::string>;

using testing::FileErrorNumberOf;
using testing::FolderNames;

class DosFilesTest : public testing::FolderTest {
 protected:
  // Each file holds its own name as its content, so after a rename ReadFile tells which file ended
  // up under a name.
  static void Touch(const Names& names) {
    for (const std::string& name : names) WriteFile(name, name);
  }
};

// ---- Wildcards --------------------------------------------------------------------

struct MatchCase {
  const char* pattern;
  const char* name;
  bool matches;
};

// Pattern and name are compared field by field, the part before the dot and the extension each on
// its own. With "card?a.*" the name "cardsan.001" fails because the "n" is left over once the six
// pattern characters are used up. Fields that are too long are not cut to size: "toolongpattern.*"
// does not match "toolongp.txt".
TEST(WildcardTest, MatchesByEightDotThreeFields) {
  const std::vector<MatchCase> cases = {
      {"card?a.*", "cardsa.001", true},
      {"card?a.*", "cardra.out", true},
      {"card?a.*", "CARDFA.001", true},      // letter case does not count
      {"card?a.*", "cardsan.001", false},    // the name part must have six characters
      {"card?a.*", "carda.001", false},
      {"card?a.*", "cardsa", true},
      {"card?an.*", "cardsan.001", true},
      {"card?an.*", "cardsa.001", false},
      {"cardra.*", "cardra.012", true},
      {"cardra.*", "cardran.012", false},
      {"cardrao.*", "cardrao.001", true},
      {"*.*", "anything.txt", true},
      {"*.*", "noext", true},
      {"*", "noext", true},
      {"*", "name.ext", false},              // no "." matches only names without extension
      {"*.txt", "READ.TXT", true},
      {"*.txt", "read.txta", false},
      {"a*.t*", "abc.txt", true},
      {"a*x.*", "abc.txt", true},            // "*" fills the field; the rest is ignored
      {"ab??.*", "ab.1", true},              // "?" matches nothing at the end of a field
      {"ab??.*", "abcd.1", true},
      {"ab??.*", "abcde.1", false},
      {"a?c.*", "ac.1", false},              // but not inside it
      {"tpcopy.?", "tpcopy.9", true},
      {"tpcopy.?", "tpcopy.10", false},
      {"abc.", "abc", true},
      {"abc", "abc", true},
      {"*.*", "notes.backup", false},        // POSIX names that are not 8.3 never match
      {"*.*", "longername.txt", false},
      {"*.*", "a.b.c", false},
      {"*.*", ".hidden", false},
      {"*.*", "trail.", false},
      {"toolongpattern.*", "toolongp.txt", false},
      {"", "a", false},
  };
  for (const MatchCase& c : cases)
    EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
}

// Dots and backslashes do not count as wildcards, so a plain path with a folder in it gives false.
TEST(WildcardTest, HasWildcards) {
  EXPECT_TRUE(HasWildcards("card?a.*"));
  EXPECT_TRUE(HasWildcards("*.txt"));
  EXPECT_FALSE(HasWildcards("..\\card.lgs"));
}

struct TemplateCase {
  const char* source;
  const char* templateName;
  const char* target;
};

// The template is filled in field by field: a letter replaces the source's character at that
// place, "?" copies it, and "*" copies the rest of the field. "cardsan.001" by "card?a.*" takes
// "s" for the "?", then "a", and the "n" is dropped, giving "cardsa.001". Copied letters keep
// their case while the template's own letters come as written, hence "cardFao.012" from
// "CARDFA.012". A template without an extension drops the source's.
TEST(WildcardTest, RenameTemplatesFollowDosRules) {
  const std::vector<TemplateCase> cases = {
      {"cardsa.001", "card?ao.*", "cardsao.001"},
      {"cardra.out", "card?ao.*", "cardrao.out"},
      {"CARDFA.012", "card?ao.*", "cardFao.012"},
      {"cardsan.001", "card?a.*", "cardsa.001"},
      {"cardra.003", "cardrao.*", "cardrao.003"},
      {"cardran.003", "cardra.*", "cardra.003"},
      {"cardsa", "card?ao.*", "cardsao"},
      {"abc.txt", "*.bak", "abc.bak"},
      {"abc.txt", "x*.*", "xbc.txt"},
      {"abc.txt", "?????x.?", "abcx.t"},   // "?" past the source's end gives nothing
      {"abc.txt", "new", "new"},
      {"abc.txt", "*.", "abc"},
      {"abc.txt", "*", "abc"},
  };
  for (const TemplateCase& c : cases)
    EXPECT_EQ(RenameByTemplate(c.source, c.templateName), c.target)
        << c.source << " by " << c.templateName;
}

// ---- Names ----------------------------------------------------------------------------

TEST(DosPathTest, SplitPathAtTheLastBackslash) {
  // The directory part keeps its last backslash and is ".\\" when the path names none, so
  // directory and name can be joined without a check. A path that ends in a backslash has an empty
  // name.
  const std::vector<std::tuple<const char*, const char*, const char*>> cases = {
      {"card.inf", ".\\", "card.inf"},
      {"..\\zab.cnf", "..\\", "zab.cnf"},
      {"..\\plugins\\ringmend\\ringnote.hlp", "..\\plugins\\ringmend\\", "ringnote.hlp"},
      {"C:\\ZAB\\", "C:\\ZAB\\", ""},
      {"", ".\\", ""},
  };
  for (auto [path, directory, name] : cases) {
    DosPathParts parts = SplitPath(path);
    EXPECT_EQ(parts.directory, directory) << path;
    EXPECT_EQ(parts.name, name) << path;
  }
}

#ifndef _WIN32  // POSIX only: cmake/windows.cmake says why
// Each part of the path is looked up without regard to case and comes back in the spelling found
// on disk, joined by slashes.
TEST_F(DosFilesTest, ExistingNamesAreFoundWhateverTheirCase) {
  WriteFile("CARD.INF", "1");
  WriteFile("../Plugins/RingMend/ringnote.hlp", "help");
  WriteFile("../zab.cnf", "cnf");
  EXPECT_EQ(ResolveDosPath("card.inf"), "CARD.INF");
  EXPECT_EQ(ResolveDosPath("..\\PLUGINS\\ringmend\\RINGNOTE.HLP"),
            "../Plugins/RingMend/ringnote.hlp");
  EXPECT_EQ(ReadFile(ResolveDosPath("..\\ZAB.CNF")), "cnf");
  // Steps such as ".." and "." may stand anywhere in the path; this one leaves the folder and
  // comes back into it.
  EXPECT_EQ(ReadFile(ResolveDosPath("..\\circuit\\.\\card.inf")), "1");
  EXPECT_EQ(ResolveDosPath("newfile.Dat"), "newfile.Dat");        // new names as given
  // Only the part that exists takes the spelling on disk: "plugins" becomes "Plugins", while "NEW"
  // and all after it stay as given.
  EXPECT_EQ(ResolveDosPath("..\\plugins\\NEW\\x.txt"), "../Plugins/NEW/x.txt");
  EXPECT_TRUE(FileExists("Card.Inf"));
}
#endif

#ifndef _WIN32  // POSIX only: cmake/windows.cmake says why
TEST_F(DosFilesTest, ExactSpellingIsPreferred) {
  WriteFile("CARD.INF", "upper");
  WriteFile("card.inf", "lower");
  WriteFile("Card.Inf", "mixed");
  EXPECT_EQ(ResolveDosPath("card.inf"), "card.inf");
  EXPECT_EQ(ResolveDosPath("Card.Inf"), "Card.Inf");
  // Capitals come before small letters in byte order, so of the three names "CARD.INF" is first:
  // its "A" sorts before the "a" of "Card.Inf".
  EXPECT_EQ(ResolveDosPath("cARD.INF"), "CARD.INF");  // no exact one: the first in byte order
}
#endif

#ifndef _WIN32  // POSIX only: cmake/windows.cmake says why
TEST_F(DosFilesTest, AbsoluteNamesAndDriveLetters) {
  std::string here = CurrentDirectory();
  // 13 is the length of "\\main\\circuit", the tail that the fixture's folder must have.
  EXPECT_EQ(here.substr(here.size() - 13), "\\main\\circuit");
  EXPECT_EQ(here[0], '\\');
  EXPECT_EQ(here.find('/'), std::string::npos);
  // The DOS spelling must lead back to the same folder, so a name built on CurrentDirectory() can
  // be given to the other functions.
  EXPECT_EQ(ResolveDosPath(here), std::filesystem::current_path());
  WriteFile("card.inf", "1");
  EXPECT_TRUE(FileExists(here + "\\CARD.INF"));
  EXPECT_TRUE(FileExists("C:" + here + "\\card.inf"));  // the drive is the root
  EXPECT_EQ(ResolveDosPath("C:\\"), "/");
  // A drive alone, without a backslash, must also be found as a directory.
  EXPECT_TRUE(FileAttributeProbe("D:").directory);
}
#endif

// ---- Existence, attributes, search ---------------------------------------------------

TEST_F(DosFilesTest, FileExistsOnlyForReadableFiles) {
  // Each refusal below is a plain false and not an exception: a folder, a missing file, a missing
  // folder on the way and an empty name.
  WriteFile("card.inf", "1");
  std::filesystem::create_directory("sub");
  EXPECT_TRUE(FileExists("card.inf"));
  EXPECT_FALSE(FileExists("sub"));
  EXPECT_FALSE(FileExists("missing.inf"));
  EXPECT_FALSE(FileExists("nofolder\\card.inf"));
  EXPECT_FALSE(FileExists(""));
}

TEST_F(DosFilesTest, AttributeProbe) {
  WriteFile("card.inf", "1");
  WriteFile("locked.inf", "1");
  ::chmod("locked.inf", 0444);
  std::filesystem::create_directory("Sub");
  using Found = FileAttributes::Found;
  // The defaults let a case give only what differs from a plain writable file.
  struct Expected {
    Found found;
    bool directory = false;
    bool readOnly = false;
  };
  // kNothing means that the folder is there but the last name is not; kNoPath means that the way
  // to it fails, also when a file stands where a folder should, as in "card.inf\\x". Wildcards are
  // an invalid name here even though "*.inf" would match files that exist.
  const std::vector<std::pair<const char*, Expected>> cases = {
      {"card.inf", {Found::kEntry}},
      {"locked.inf", {Found::kEntry, false, true}},
      {"sub", {Found::kEntry, true}},
      {"..", {Found::kEntry, true}},
      {"missing", {Found::kNothing}},
      {"nofolder\\x", {Found::kNoPath}},
      {"card.inf\\x", {Found::kNoPath}},
      {"*.inf", {Found::kInvalidName}},
      {"card?.inf", {Found::kInvalidName}},
      {"", {Found::kInvalidName}},
  };
  for (auto [name, expected] : cases) {
    const FileAttributes got = FileAttributeProbe(name);
    EXPECT_EQ(got.found, expected.found) << name;
    EXPECT_EQ(got.directory, expected.directory) << name;
    EXPECT_EQ(got.readOnly, expected.readOnly) << name;
  }
}

TEST_F(DosFilesTest, FindEntriesByPatternAndKind) {
  WriteFile("b.txt", "");
  WriteFile("A.TXT", "");
  WriteFile("c.dat", "");
  WriteFile("long-name.txt", "");
  std::filesystem::create_directory("Zeta");
  std::filesystem::create_directory("alpha");
  std::filesystem::create_directory("dir.txt");
  std::filesystem::create_directory("My Documents");
  std::filesystem::create_directory(".hidden");
  WriteFile(".profile", "");
  // The last argument chooses the kind, false for files and true for folders, so "dir.txt" is not
  // listed here. "long-name.txt" is, although its nine letters before the dot would fail in
  // WildcardMatch.
  EXPECT_EQ(FindEntries(".", "*.txt", false), (Names{"A.TXT", "b.txt", "long-name.txt"}));
  EXPECT_EQ(FindEntries(".", "*.*", false), (Names{"A.TXT", "b.txt", "c.dat", "long-name.txt"}));
  // Names that begin with a dot are left out of both kinds. Byte order would put "My Documents"
  // and "Zeta" before "alpha"; the case-blind order does not.
  EXPECT_EQ(FindEntries(".", "*.*", true), (Names{"alpha", "dir.txt", "My Documents", "Zeta"}));
  EXPECT_EQ(FindEntries("..\\CIRCUIT", "?.dat", false), Names{"c.dat"});
  EXPECT_EQ(FindEntries("..", "*.*", true), Names{"circuit"});
  // A folder that does not exist gives an empty list, where DeleteMatching and RenameMatching
  // raise error 76.
  EXPECT_TRUE(FindEntries("nofolder", "*.*", false).empty());
}

// Names alike in their first eight letters whatever their case, names that begin others,
// and names that differ only in case: listed in the case-blind order, and where that finds
// them equal, by their bytes.
TEST_F(DosFilesTest, FindEntriesSortsNamesAlikeInTheirBeginningsCaseBlind) {
  const Names names = {"Register.txt", "registers",  "REGISTER",  "register", "regist",   "Regist~1",
                       "registeR.TXT", "register-2", "b",         "B",        "a-b",      "zz.txt",
                       "registered",   "REGISTERED", "Regis",     "register1", "register10"};
  for (const std::string& name : names) WriteFile(name, "");
  // What the folder holds: every name, or on a file system blind to letter case the first
  // spelling of each.
  Names expected = FolderNames();
  // The expected order comes from LessCaseBlind itself, so this ties the listing to that
  // function's order, including its handling of ties.
  std::sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) { return LessCaseBlind(a, b); });
  EXPECT_EQ(FindEntries(".", "*", false), expected);
}

// Here the name is matched as a whole, with no limit on its length or its number of dots. "*" may
// stand anywhere and what follows it still counts: in "a*b*c" the stars take "xx" and "yy" of
// "axxbyyc", but "axxxxxxxxbyy" has no "c" at its end. A final ".*" also accepts a name without a
// dot, as "head.*" does "head".
TEST(BrowseMatchTest, LongNamesMatchAsWellAs83Ones) {
  using PatternAndName = std::pair<std::string_view, std::string_view>;
  const std::vector<testing::TestCase<PatternAndName, bool>> cases = {
      {{"*.*", "template.html"}, true},   {{"*.*", "Documents"}, true},
      {{"*.*", "a.b.c"}, true},           {{"*.html", "head.HTML"}, true},
      {{"*.htm", "head.html"}, false},    {{"head.*", "head"}, true},
      {{"h?ad.*", "head.html"}, true},    {{"h?ad.*", "hd.html"}, false},
      {{"*", "x.y"}, true},               {{"card?a.*", "cardsa.001"}, true},
      {{"card?a.*", "cardsan.001"}, false}, {{"*.*", ".profile"}, false},
      {{"*foot*", "html-footer.txt"}, true}, {{"a*b*c", "axxbyyc"}, true},
      {{"a*b*c", "axxxxxxxxbyy"}, false},
  };
  testing::ForEachCase(cases, [](const PatternAndName& in, bool matches) {
    EXPECT_EQ(BrowseMatch(in.first, in.second), matches);
  });
}

// "*.*" and "*" list every name that is not hidden, whatever its form.
TEST(BrowseMatchTest, StarDotStarAndStarMatchEveryNameThatIsNotHidden) {
  // Wildcard characters in the name itself, as in "?.?", are ordinary characters; only the pattern
  // gives them a meaning.
  for (std::string_view name : {"a", "A.B", "template.html", "a.b.c", "a..b", "end.", "My Documents", "[x].txt",
                                "*", "?.?", "long-name-without-dot", "x.verylongextension", "\xE9t\xE9.txt", "a b.c d",
                                "cardsa.001", "12345678.123", "123456789.1234"}) {
    EXPECT_TRUE(BrowseMatch("*.*", name)) << name;
    EXPECT_TRUE(BrowseMatch("*", name)) << name;
  }
  for (std::string_view name : {"", ".", "..", ".profile", ".a.b"}) {
    EXPECT_FALSE(BrowseMatch("*.*", name)) << name;
    EXPECT_FALSE(BrowseMatch("*", name)) << name;
  }
}

// ---- Delete, rename, copy, folders ------------------------------------------------------

TEST_F(DosFilesTest, DeleteFileErrors) {
  WriteFile("CARDO.OVV", "x");
  DeleteFile("cardo.ovv");
  EXPECT_EQ(FolderNames(), Names{});
  EXPECT_EQ(FileErrorNumberOf([] { DeleteFile("cardo.ovv"); }), 53);
  EXPECT_EQ(FileErrorNumberOf([] { DeleteFile("nofolder\\cardo.ovv"); }), 76);
  // The IfExists form answers false both for a missing file and for a missing folder, the two
  // cases that are errors 53 and 76 above.
  EXPECT_FALSE(DeleteFileIfExists("cardo.ovv"));
  EXPECT_FALSE(DeleteFileIfExists("nofolder\\cardo.ovv"));
}

TEST_F(DosFilesTest, DeleteMatchingRemovesOnlyMatches) {
  Touch({"cardsao.001", "CARDRAO.002", "cardrao.out", "cardsa.001", "cardsan.001",
         "cardsao.backup"});
  std::filesystem::create_directory("cardfao.dir");
  // The three are "cardsao.001", "CARDRAO.002" and "cardrao.out". "cardfao.dir" fits the pattern
  // but is a folder, and the extension of "cardsao.backup" is too long for 8.3.
  EXPECT_EQ(DeleteMatching("card?ao.*"), 3);
  EXPECT_EQ(FolderNames(), (Names{"cardfao.dir", "cardsa.001", "cardsan.001", "cardsao.backup"}));
  // No match is a count of 0 and not an error, unlike in RenameMatching, which raises 53.
  EXPECT_EQ(DeleteMatching("card?ao.*"), 0);
  EXPECT_EQ(DeleteMatching("CARDSA.001"), 1);
  EXPECT_EQ(FileErrorNumberOf([] { DeleteMatching("nofolder\\*.*"); }), 76);
}

TEST_F(DosFilesTest, CardDeletionRenamesKeepFamilyLetters) {
  Touch({"cardsa.001", "cardsa.002", "cardra.001", "cardra.out", "CARDFA.001", "cardsan.001",
         "cardran.001", "cardfan.001", "cardsa.backup", "card.inf"});
  // This rename must come first: it frees names such as "cardsa.001", which the second one gives
  // to "cardsan.001". The other way round the targets would still exist and the rename would fail
  // with 58.
  EXPECT_EQ(RenameMatching("card?a.*", "card?ao.*"), 5);
  EXPECT_EQ(FolderNames(), (Names{"card.inf", "cardFao.001", "cardfan.001", "cardran.001",
                                  "cardrao.001", "cardrao.out", "cardsa.backup", "cardsan.001",
                                  "cardsao.001", "cardsao.002"}));
  EXPECT_EQ(ReadFile("cardsao.002"), "cardsa.002");
  EXPECT_EQ(RenameMatching("card?an.*", "card?a.*"), 3);
  EXPECT_EQ(FolderNames(), (Names{"card.inf", "cardFao.001", "cardfa.001", "cardra.001",
                                  "cardrao.001", "cardrao.out", "cardsa.001", "cardsa.backup",
                                  "cardsao.001", "cardsao.002"}));
  // The contents show that both steps moved the right files: the former "cardsan.001" is now
  // "cardsa.001", and the former "cardsa.001" is "cardsao.001".
  EXPECT_EQ(ReadFile("cardsa.001"), "cardsan.001");
  EXPECT_EQ(ReadFile("cardsao.001"), "cardsa.001");
}

TEST_F(DosFilesTest, RenameOntoAnExistingFileChangesNothing) {
  Touch({"cardra.001", "cardra.002", "CARDRAO.002"});
  // Only "cardra.002" has a taken target, and that one in other letter case. "cardra.001" could
  // have been renamed but must keep its name too: either all matches are renamed or none.
  EXPECT_EQ(FileErrorNumberOf([] { RenameMatching("cardra.*", "cardrao.*"); }), 58);
  EXPECT_EQ(FolderNames(), (Names{"CARDRAO.002", "cardra.001", "cardra.002"}));
  EXPECT_EQ(ReadFile("CARDRAO.002"), "CARDRAO.002");
}

TEST_F(DosFilesTest, RenameOfTwoFilesOntoOneNameChangesNothing) {
  Touch({"abc.txt", "abd.txt"});
  // No "abx.txt" exists beforehand; the clash is between the two targets themselves, so looking
  // for existing files alone would not find it.
  EXPECT_EQ(FileErrorNumberOf([] { RenameMatching("ab?.txt", "abx.txt"); }), 58);
  EXPECT_EQ(FolderNames(), (Names{"abc.txt", "abd.txt"}));
}

TEST_F(DosFilesTest, RenameMatchingErrors) {
  EXPECT_EQ(FileErrorNumberOf([] { RenameMatching("cardra.*", "cardrao.*"); }), 53);
  EXPECT_EQ(FileErrorNumberOf([] { RenameMatching("nofolder\\cardra.*", "cardrao.*"); }), 76);
  Touch({"cardra.001"});
  // The source pattern may lead through a folder, as the next rename does, but the new name may
  // not: that is 52, a bad file name.
  EXPECT_EQ(FileErrorNumberOf([] { RenameMatching("cardra.*", "sub\\cardrao.*"); }), 52);
  EXPECT_EQ(RenameMatching("..\\circuit\\CARDRA.*", "cardrao.*"), 1);
  EXPECT_EQ(FolderNames(), Names{"cardrao.001"});
}

TEST_F(DosFilesTest, RenameFileRefusesAnExistingTarget) {
  Touch({"card.inf", "CARDO.INF"});
  EXPECT_EQ(FileErrorNumberOf([] { RenameFile("card.inf", "cardo.inf"); }), 58);
  EXPECT_EQ(FolderNames(), (Names{"CARDO.INF", "card.inf"}));
  DeleteFile("cardo.inf");
  RenameFile("CARD.INF", "cardo.inf");
  EXPECT_EQ(FolderNames(), Names{"cardo.inf"});
  // A case-blind search for the target finds the source file itself here, which must not count as
  // an existing target.
  RenameFile("cardo.inf", "CardO.inf");  // letter case only
  EXPECT_EQ(FolderNames(), Names{"CardO.inf"});
  EXPECT_EQ(FileErrorNumberOf([] { RenameFile("missing.inf", "x.inf"); }), 53);
  EXPECT_EQ(FileErrorNumberOf([] { RenameFile("cardo.inf", "nofolder\\x.inf"); }), 76);
  // A target in another folder moves the file. Its content is still "card.inf", the name it was
  // first written under.
  RenameFile("cardo.inf", "..\\moved.inf");
  EXPECT_EQ(ReadFile("../moved.inf"), "card.inf");
}

TEST_F(DosFilesTest, CopyFileReplacesTheTargetSafely) {
  // The odd 17 bytes keep the size off any round block size, and the content repeats every 251
  // bytes, so a block that is lost, doubled or out of place would show in the comparison.
  std::string big(3 * 1024 * 1024 + 17, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = char(i * 7 % 251);
  WriteFile("../plugins/ringmend/RINGNOTE.HLP", big);
  WriteFile("../ringnote.hlp", "old");
#ifndef _WIN32  // POSIX file modes; Windows keeps the attributes (tests/platform/windows)
  ::chmod("../ringnote.hlp", 0600);
#endif
  CopyFile("..\\plugins\\ringmend\\ringnote.hlp", "..\\ringnote.hlp");
  EXPECT_EQ(ReadFile("../ringnote.hlp"), big);
#ifndef _WIN32
  struct stat info;
  ASSERT_EQ(::stat("../ringnote.hlp", &info), 0);
  // The replaced target keeps its own mode and does not take the source's. The mask leaves out the
  // bits for the file type.
  EXPECT_EQ(info.st_mode & 07777, 0600u);
#endif
  // Nothing but the target may be left beside it, such as a file used on the way.
  EXPECT_EQ(FolderNames(".."), (Names{"circuit", "plugins", "ringnote.hlp"}));

  CopyFile("..\\plugins\\ringmend\\ringnote.hlp", ".\\");  // a folder keeps the name
  EXPECT_EQ(ReadFile("ringnote.hlp"), big);
  EXPECT_EQ(FileErrorNumberOf([] { CopyFile("missing.hlp", "x.hlp"); }), 53);
  EXPECT_EQ(FileErrorNumberOf([] { CopyFile("ringnote.hlp", "nofolder\\x.hlp"); }), 76);
  // The two failed copies must leave no new file behind.
  EXPECT_EQ(FolderNames(), Names{"ringnote.hlp"});
}

TEST_F(DosFilesTest, MakeFolder) {
  MakeFolder("Results");
  EXPECT_TRUE(std::filesystem::is_directory("Results"));
  // A folder of that name in other letter case already exists, which is 75 and not the 58 that a
  // rename onto an existing file gives.
  EXPECT_EQ(FileErrorNumberOf([] { MakeFolder("results"); }), 75);
  EXPECT_EQ(FileErrorNumberOf([] { MakeFolder("nofolder\\results"); }), 76);
}

TEST_F(DosFilesTest, WholeFileBytes) {
  // The length is given because the bytes contain a zero, at which the string would otherwise end
  // after four. The line end, the zero, 0x1A and 0xFF must all come back unchanged.
  std::string bytes("a\r\nb\0\x1a\xff", 7);
  WriteFileBytes("tpcopy.1", bytes);
  EXPECT_EQ(ReadFileBytes("TPCOPY.1"), bytes);
  // Writing replaces the whole content, so an empty string leaves an empty file and nothing of the
  // longer one before.
  WriteFileBytes("tpcopy.1", "");
  EXPECT_EQ(ReadFileBytes("tpcopy.1"), "");
  EXPECT_EQ(FileErrorNumberOf([] { ReadFileBytes("tpcopy.2"); }), 53);
  EXPECT_EQ(FileErrorNumberOf([] { ReadFileBytes(".."); }), 75);
  EXPECT_EQ(FileErrorNumberOf([] { WriteFileBytes("nofolder\\tpcopy.1", "x"); }), 76);
}

TEST_F(DosFilesTest, BytesAtAnOffset) {
  WriteFile("dirs.idx", std::string("\0\0\0\0\x05\0\0\0", 8));
  EXPECT_EQ(ReadFileBytesAt("DIRS.IDX", 4, 4), std::string("\x05\0\0\0", 4));
  // Two of the four bytes asked for are left from offset 6 of an eight-byte file; a short result
  // is no error.
  EXPECT_EQ(ReadFileBytesAt("dirs.idx", 6, 4), std::string("\0\0", 2)) << "cut at the end";
  EXPECT_EQ(ReadFileBytesAt("dirs.idx", 100, 4), "") << "beyond the end";
  // Cut to 32 bits, this offset would be 4 and would wrongly return the bytes of the first read.
  EXPECT_EQ(ReadFileBytesAt("dirs.idx", (1LL << 32) + 4, 4), "") << "beyond 4 GB, not at 4";
  // A negative offset is an error of its own, 63, while one beyond the end just gives an empty
  // string.
  EXPECT_EQ(FileErrorNumberOf([] { ReadFileBytesAt("dirs.idx", -1, 4); }), 63);
  EXPECT_EQ(FileErrorNumberOf([] { ReadFileBytesAt("files.idx", 0, 4); }), 53);
  EXPECT_EQ(FileErrorNumberOf([] { ReadFileBytesAt("..", 0, 4); }), 75);
}

}  // namespace
}  // namespace booktune::platform
