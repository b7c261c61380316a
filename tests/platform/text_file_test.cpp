#include "platform/text_file.h"

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_files.h"
#include "platform/file_error.h"
#include "platform/scratch_file.h"
#include "support/folder_test.h"

namespace booktune::platform {
namespace {

using testing::ReadFile;
using testing::WriteFile;
using Lines = std::vector<std::string>;

using testing::FileErrorNumberOf;
using testing::FolderNames;

class TextFileTest : public testing::FolderTest {};

struct LineCase {
  std::string bytes;
  Lines lines;
};

const std::vector<LineCase>& DosLineCases() {
  static const std::vector<LineCase> cases = {
      {"", {}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb", {"a", "b"}},                    // final line without line end
      {"\r\n", {""}},
      {"a\r\n\r\n\nb", {"a", "", "", "b"}},
      {"a\rb\r\n", {"a\rb"}},                    // a lone CR is kept
      {"x\r", {"x\r"}},
      {"a\r\r\n", {"a\r"}},
      {"a\x1a", {"a"}},                          // Ctrl+Z ends the text
      {"a\r\n\x1arest\r\n", {"a"}},
      {"\x1a\r\nb", {}},
      {"ab\x1a" "cd\r\nef", {"ab"}},
      {std::string("n\0l\r\n\xb3\xc4\xff", 8), {std::string("n\0l", 3), "\xb3\xc4\xff"}},
  };
  return cases;
}

TEST_F(TextFileTest, ReaderSplitsLinesTheDosWay) {
  for (const LineCase& c : DosLineCases()) {
    WriteFile("lines.txt", c.bytes);
    EXPECT_EQ(ReadTextLines("lines.txt"), c.lines) << "bytes: " << ::testing::PrintToString(c.bytes);
    // Skipping passes over exactly the lines that reading returns.
    TextReader reader("lines.txt");
    size_t skipped = 0;
    while (reader.SkipLine()) ++skipped;
    EXPECT_EQ(skipped, c.lines.size()) << "bytes: " << ::testing::PrintToString(c.bytes);
  }
}

// Lines taken n at a time by ReadBufferedLines where they lie in the buffer, one by one
// where they do not; `ends` gets the byte after each line taken n at a time.
Lines ReadInGroups(const std::string& name, size_t n, std::string& ends) {
  TextReader reader(name);
  Lines lines;
  std::string_view group[TextReader::kMostBufferedLines];
  std::string line;
  for (;;) {
    if (reader.ReadBufferedLines(n, group)) {
      for (size_t k = 0; k < n; ++k) {
        lines.emplace_back(group[k]);
        ends += group[k].data()[group[k].size()];
      }
    } else if (reader.ReadLine(line)) {
      lines.push_back(line);
    } else {
      return lines;
    }
  }
}

// Records of n lines taken by ReadBufferedRecord where they lie in the buffer, one line at a
// time where they do not: the lines it shows, then the rest of the record split from its
// bytes. Each record's CR LF mark must say whether all of its lines end in CR LF.
Lines ReadInRecords(const std::string& name, size_t n, size_t shown) {
  TextReader reader(name);
  Lines lines;
  std::string_view first[TextReader::kMostBufferedLines];
  std::string_view whole;
  bool crLf = false;
  std::string line;
  for (;;) {
    if (reader.ReadBufferedRecord(n, shown, first, whole, crLf)) {
      for (size_t k = 0; k < shown; ++k) lines.emplace_back(first[k]);
      std::string_view rest = whole;
      size_t bareEnds = 0;
      for (size_t k = 0; k < n; ++k) {
        const size_t end = rest.find('\n');
        EXPECT_NE(end, std::string_view::npos);
        const bool cr = end > 0 && rest[end - 1] == '\r';
        if (!cr) ++bareEnds;
        if (k >= shown) lines.emplace_back(rest.substr(0, cr ? end - 1 : end));
        rest.remove_prefix(end + 1);
      }
      EXPECT_TRUE(rest.empty());
      EXPECT_EQ(crLf, bareEnds == 0);
    } else if (reader.ReadLine(line)) {
      lines.push_back(line);
    } else {
      return lines;
    }
  }
}

TEST_F(TextFileTest, BufferedLinesReadAsTheLineByLineCalls) {
  std::vector<LineCase> cases = DosLineCases();
  // Lines of every length across the edges of the read buffer, CR LF and LF alone, and a
  // CR as the last byte of a read.
  std::string bytes;
  Lines lines;
  unsigned state = 7;
  while (bytes.size() < 200000) {
    state = state * 1103515245u + 12345u;
    lines.push_back(std::string((state >> 16) % 300, char('a' + lines.size() % 26)));
    bytes += lines.back() + ((state >> 10) % 4 == 0 ? "\n" : "\r\n");
  }
  cases.push_back({bytes, lines});
  for (const LineCase& c : cases) {
    WriteFile("lines.txt", c.bytes);
    for (size_t n : {size_t(1), size_t(2), size_t(3), size_t(18), TextReader::kMostBufferedLines}) {
      std::string ends;
      EXPECT_EQ(ReadInGroups("lines.txt", n, ends), c.lines)
          << n << " at a time, bytes: " << ::testing::PrintToString(c.bytes.substr(0, 40));
      EXPECT_EQ(ends.find_first_not_of("\r\n"), std::string::npos);
      for (size_t shown : {size_t(0), size_t(1), size_t(3), n}) {
        if (shown > n) continue;
        EXPECT_EQ(ReadInRecords("lines.txt", n, shown), c.lines)
            << n << " a record, " << shown << " shown, bytes: " << ::testing::PrintToString(c.bytes.substr(0, 40));
      }
    }
  }

  // The byte after a line is its line end as it stands; more lines than a call takes read
  // nothing.
  WriteFile("ends.txt", "a\r\nb\nc\r\r\nd");
  std::string ends;
  EXPECT_EQ(ReadInGroups("ends.txt", 3, ends), (Lines{"a", "b", "c\r", "d"}));
  EXPECT_EQ(ends, "\r\n\r");
  TextReader reader("ends.txt");
  std::string_view group[TextReader::kMostBufferedLines + 1];
  EXPECT_FALSE(reader.ReadBufferedLines(TextReader::kMostBufferedLines + 1, group));
  EXPECT_EQ(reader.ReadRequiredLine(), "a");
}

TEST_F(TextFileTest, ReaderHandlesLinesLongerThanItsBuffer) {
  // The CR of the second line is the last byte of the first 64 KiB, its LF the first of
  // the next read.
  std::string first(100, 'f');
  std::string second(65536 - 102 - 1, 's');
  std::string huge(300000, 'h');
  WriteFile("long.txt", first + "\r\n" + second + "\r\n" + huge + "\r\nend");
  EXPECT_EQ(ReadTextLines("long.txt"), (Lines{first, second, huge, "end"}));
}

TEST_F(TextFileTest, RequiredLinePastTheEndIsError62) {
  WriteFile("two.txt", "1\r\n2\r\n");
  TextReader reader("two.txt");
  EXPECT_EQ(reader.ReadRequiredLine(), "1");
  EXPECT_FALSE(reader.AtEnd());
  EXPECT_EQ(reader.ReadRequiredLine(), "2");
  EXPECT_TRUE(reader.AtEnd());
  try {
    reader.ReadRequiredLine();
    FAIL() << "no error";
  } catch (const FileError& error) {
    EXPECT_EQ(error.Number(), 62);
    EXPECT_EQ(error.FileName(), "two.txt");
    EXPECT_STREQ(error.what(), "error 62 (Input past end of file) on two.txt");
  }
}

TEST_F(TextFileTest, AtEndSeesCtrlZ) {
  WriteFile("z.txt", "1\r\n\x1a\r\n2\r\n");
  TextReader reader("z.txt");
  EXPECT_EQ(reader.ReadRequiredLine(), "1");
  EXPECT_TRUE(reader.AtEnd());
  std::string line;
  EXPECT_FALSE(reader.ReadLine(line));
}

TEST_F(TextFileTest, CopyRestCarriesWhatStandsAfterCtrlZ) {
  // A rewrite that copies every line and then the rest gives the file back byte for byte
  // when its lines end in CR LF, whatever stands after the Ctrl+Z.
  const std::string tail = "\x1aLateKey=5\r\nOtherKey=7";
  const std::string cases[] = {
      "a\r\nb\r\n" + tail,
      tail,
      "a\r\n\x1a",
      "a\r\n\x1a\x1a\r\n\x1a",
      std::string(65534, 'q') + "\r\n" + tail,           // the Ctrl+Z first in a new buffer
      std::string(65535, 'q') + "\r\n" + tail,           // and one byte into it
      "a\r\n" + tail + std::string(200000, 'z') + "\r\n",  // a rest longer than the buffer
      "a\r\nb\r\n",                                     // no Ctrl+Z: nothing more
  };
  for (const std::string& content : cases) {
    SCOPED_TRACE(::testing::PrintToString(content.substr(0, 40)));
    WriteFile("in.txt", content);
    {
      TextReader in("in.txt");
      TextWriter out("out.txt");
      while (in.CopyLine(out)) {
      }
      in.CopyRest(out);
      EXPECT_TRUE(in.AtEnd());
      out.Commit();
    }
    EXPECT_EQ(ReadFile("out.txt"), content);
  }
}

TEST_F(TextFileTest, CopyRestNeedsTheEndOfTheText) {
  WriteFile("in.txt", "a\r\nb\r\n\x1az");
  TextReader in("in.txt");
  TextWriter out("out.txt");
  EXPECT_THROW(in.CopyRest(out), std::logic_error);
}

TEST_F(TextFileTest, SeekReadsFromAByteOffset) {
  WriteFile("help.hlp", "one\r\n**\r\ntwo\r\nlines\r\n**\r\n");
  TextReader reader("help.hlp");
  reader.Seek(9);
  EXPECT_EQ(reader.ReadRequiredLine(), "two");
  EXPECT_EQ(reader.ReadRequiredLine(), "lines");
  reader.Seek(2);
  EXPECT_EQ(reader.ReadRequiredLine(), "e");
  std::string line;
  while (reader.ReadLine(line)) {
  }
  reader.Seek(0);  // after the end was reached
  EXPECT_EQ(reader.ReadRequiredLine(), "one");
  reader.Seek(1000);  // beyond the end reads as end of file
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_FALSE(reader.ReadLine(line));
  reader.Seek((1LL << 32) + 9);  // beyond 4 GB, not at byte 9
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(FileErrorNumberOf([&] { reader.Seek(-1); }), 63);
}

TEST_F(TextFileTest, TellGivesWhereTheNextLineStarts) {
  // Across the reader's 64 KiB buffer, after a Seek, and for a last line without its end.
  std::string big(70000, 'x');
  WriteFile("t.txt", "ab\r\n\r\nc\n" + big + "\r\nend");
  TextReader reader("t.txt");
  std::vector<long long> starts;
  while (!reader.AtEnd()) {
    starts.push_back(reader.Tell());
    reader.SkipLine();
  }
  EXPECT_EQ(starts, (std::vector<long long>{0, 4, 6, 8, 8 + 70002}));
  reader.Seek(6);
  EXPECT_EQ(reader.Tell(), 6);
  EXPECT_EQ(reader.ReadRequiredLine(), "c");
  EXPECT_EQ(reader.Tell(), 8);
}

TEST_F(TextFileTest, ReadLineWithALimitKeepsTheStartAndPassesOverTheRest) {
  struct Case {
    std::string bytes;
    size_t limit;
    Lines lines;
  } cases[] = {
      {"abcdef\r\nxy\r\n", 3, {"abc", "xy"}},
      {"abc\r\nxy\r\n", 3, {"abc", "xy"}},  // the CR of a line exactly as long as the limit
      {"abcd\r\r\n", 4, {"abcd"}},
      {"abcdef", 2, {"ab"}},
      {"abcdef\x1a" "gh", 4, {"abcd"}},
      {std::string(200000, 'y') + "\nz", 5, {"yyyyy", "z"}},
  };
  for (const Case& c : cases) {
    WriteFile("t.txt", c.bytes);
    TextReader reader("t.txt");
    Lines got;
    std::string line;
    while (reader.ReadLine(line, c.limit)) got.push_back(line);
    EXPECT_EQ(got, c.lines) << c.bytes.substr(0, 20) << " limit " << c.limit;
  }
}

TEST_F(TextFileTest, OpeningFailuresGiveDosNumbers) {
  std::filesystem::create_directory("folder");
  EXPECT_EQ(FileErrorNumberOf([] { TextReader("missing.inf"); }), 53);
  EXPECT_EQ(FileErrorNumberOf([] { TextReader("nofolder\\missing.inf"); }), 76);
  EXPECT_EQ(FileErrorNumberOf([] { TextReader("folder"); }), 75);
  EXPECT_EQ(FileErrorNumberOf([] { TextWriter("nofolder\\new.inf"); }), 76);
  EXPECT_EQ(FileErrorNumberOf([] { TextWriter("folder"); }), 75);
}

TEST_F(TextFileTest, ReaderFindsTheFileWhateverItsCase) {
  WriteFile("../ZAB.CNF", "key=1\r\n");
  EXPECT_EQ(ReadTextLines("..\\zab.cnf"), Lines{"key=1"});
}

TEST_F(TextFileTest, WriterEndsLinesWithCrLf) {
  WriteTextLines("card.inf", {"12", "", "name \xb3"});
  EXPECT_EQ(ReadFile("card.inf"), "12\r\n\r\nname \xb3\r\n");
  TextWriter writer("raw.dat");
  writer.Write(std::string("a\nb\0", 4));
  writer.WriteLine("c");
  writer.Commit();
  EXPECT_EQ(ReadFile("raw.dat"), std::string("a\nb\0c\r\n", 7));
}

TEST_F(TextFileTest, WriterWithoutCommitLeavesTheOldFile) {
  WriteFile("card.inf", "old\r\n");
  {
    TextWriter writer("card.inf");
    writer.WriteLine("new");
    EXPECT_EQ(FolderNames().size(), 2u);  // the temporary exists beside the file
    EXPECT_EQ(ReadFile("card.inf"), "old\r\n");
  }
  EXPECT_EQ(ReadFile("card.inf"), "old\r\n");
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"card.inf"});
  {
    TextWriter writer("fresh.inf");
    writer.WriteLine("x");
  }
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"card.inf"});
}

#ifndef _WIN32  // POSIX only: cmake/windows.cmake says why
TEST_F(TextFileTest, CommitReplacesTheFileAndKeepsItsMode) {
  WriteFile("CARD.INF", "old\r\n");
  ::chmod("CARD.INF", 0640);
  WriteTextLines("card.inf", {"new"});  // the existing spelling is replaced
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"CARD.INF"});
  EXPECT_EQ(ReadFile("CARD.INF"), "new\r\n");
  struct stat info;
  ASSERT_EQ(::stat("CARD.INF", &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);

  mode_t mask = ::umask(022);
  ::umask(mask);
  WriteTextLines("new.inf", {"x"});
  ASSERT_EQ(::stat("new.inf", &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0644u & ~mask);
}
#endif

TEST_F(TextFileTest, ReadOnlyFileIsNotReplaced) {
  WriteFile("card.wht", "old\r\n");
  std::filesystem::permissions("card.wht", std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                               std::filesystem::perms::others_read);
  EXPECT_EQ(FileErrorNumberOf([] { WriteTextLines("card.wht", {"new"}); }), 70);
  EXPECT_EQ(ReadFile("card.wht"), "old\r\n");
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"card.wht"});
}

#ifndef _WIN32  // POSIX only: cmake/windows.cmake says why
TEST_F(TextFileTest, WriterReplacesTheFileALinkPointsTo) {
  WriteFile("../real.cnf", "old\r\n");
  std::filesystem::create_symlink("../real.cnf", "zab.cnf");
  WriteTextLines("zab.cnf", {"new"});
  EXPECT_TRUE(std::filesystem::is_symlink("zab.cnf"));
  EXPECT_EQ(ReadFile("../real.cnf"), "new\r\n");
}
#endif

#ifndef _WIN32  // POSIX only: cmake/windows.cmake says why
TEST_F(TextFileTest, FileTooBigIsDiskFullAndChangesNothing) {
  WriteFile("big.dat", "old\r\n");
  struct rlimit saved;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct rlimit small = saved;
  small.rlim_cur = 16 * 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  int number = FileErrorNumberOf([] {
    TextWriter writer("big.dat");
    for (int i = 0; i < 5000; ++i) writer.WriteLine(std::string(70, 'x'));
    writer.Commit();
  });
  ::setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_EQ(number, 61);
  EXPECT_EQ(ReadFile("big.dat"), "old\r\n");
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"big.dat"});
}
#endif

TEST_F(TextFileTest, StaleTemporariesOfEndedProcessesAreRemoved) {
  testing::RunningProcess other;
  std::string stale = ".card.inf.tmp-" + std::to_string(testing::EndedProcessId()) + "-3";
  std::string live = ".card.inf.tmp-" + std::to_string(other.Id()) + "-1";
  WriteFile(stale, "half");
  WriteFile(live, "being written");
  WriteFile("notes.tmp-1-1", "not ours");
  WriteTextLines("card.inf", {"1"});
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{live, "card.inf", "notes.tmp-1-1"}));
}

TEST_F(TextFileTest, BatchWritesAllFilesOnCommit) {
  WriteFile("cardsa.001", "old s\r\n");
  {
    FileBatch batch;
    batch.Open("cardsan.001").WriteLine("s1");
    batch.Open("..\\card.lgs").WriteLine("lgs");
    batch.Open("cardsa.001").WriteLine("s2");
    EXPECT_FALSE(std::filesystem::exists("cardsan.001"));
    batch.Commit();
  }
  EXPECT_EQ(ReadFile("cardsan.001"), "s1\r\n");
  EXPECT_EQ(ReadFile("../card.lgs"), "lgs\r\n");
  EXPECT_EQ(ReadFile("cardsa.001"), "s2\r\n");
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"cardsa.001", "cardsan.001"}));
  EXPECT_EQ(FolderNames(".."), (std::vector<std::string>{"card.lgs", "circuit"}));
}

TEST_F(TextFileTest, BatchReplacesFilesThatExistInAnotherCase) {
  std::filesystem::create_directory("sub");
  WriteFile("CARDSAN.001", "old 1\r\n");
  WriteFile("CardSan.003", "old 3\r\n");
  WriteFile("sub/CARD.LGS", "old lgs\r\n");
  {
    FileBatch batch;
    for (const char* name : {"cardsan.001", "cardsan.002", "cardsan.003", "sub\\card.lgs"})
      batch.Open(name).WriteLine(name);
    batch.Commit();
  }
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"CARDSAN.001", "CardSan.003", "cardsan.002", "sub"}));
  EXPECT_EQ(ReadFile("CARDSAN.001"), "cardsan.001\r\n");
  EXPECT_EQ(ReadFile("CardSan.003"), "cardsan.003\r\n");
  EXPECT_EQ(FolderNames("sub"), std::vector<std::string>{"CARD.LGS"});
}

#ifndef _WIN32  // POSIX only: cmake/windows.cmake says why
// What another process does to a folder between two lookups is seen by the second one,
// however many files a batch before it found or created there.
TEST_F(TextFileTest, FilesMadeByAnotherProcessAreFoundByTheNextLookup) {
  auto anotherProcessWrites = [](const char* name) {
    pid_t child = ::fork();
    if (child == 0) {
      WriteFile(name, "theirs\r\n");
      ::_exit(0);
    }
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
  };
  {
    FileBatch batch;
    batch.Open("cardsan.001").WriteLine("1");
    batch.Open("cardsan.002").WriteLine("2");
    batch.Commit();
  }
  EXPECT_FALSE(FileExists("cardsan.003"));
  anotherProcessWrites("CARDSAN.003");
  EXPECT_TRUE(FileExists("cardsan.003"));

  anotherProcessWrites("CARDSAN.004");
  {
    FileBatch batch;
    batch.Open("cardsan.003").WriteLine("3");
    batch.Open("cardsan.004").WriteLine("4");
    batch.Commit();
  }
  anotherProcessWrites("CARDSAN.005");
  WriteTextLines("cardsan.005", {"5"});
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"CARDSAN.003", "CARDSAN.004", "CARDSAN.005",
                                                     "cardsan.001", "cardsan.002"}));
  EXPECT_EQ(ReadFile("CARDSAN.004"), "4\r\n");
  EXPECT_EQ(ReadFile("CARDSAN.005"), "5\r\n");
}
#endif

TEST_F(TextFileTest, BatchWithoutCommitWritesNothing) {
  WriteFile("cardsa.001", "old\r\n");
  {
    FileBatch batch;
    batch.Open("cardsa.001").WriteLine("new");
    batch.Open("cardsan.001").WriteLine("new");
  }
  EXPECT_EQ(ReadFile("cardsa.001"), "old\r\n");
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"cardsa.001"});
}

}  // namespace
}  // namespace booktune::platform

namespace booktune::platform {
namespace {

TEST_F(TextFileTest, WriterWithANamedTemporaryReplacesThroughIt) {
  testing::WriteFile("../zab.cnf", "old\r\n");
  testing::WriteFile("../temptemp.cnf", "left from an interrupted change\r\n");
  {
    TextWriter writer("..\\zab.cnf", {.temporaryName = "temptemp.cnf"});
    writer.WriteLine("new");
    EXPECT_EQ(testing::ReadFile("../zab.cnf"), "old\r\n");
    writer.Commit();
  }
  EXPECT_EQ(testing::ReadFile("../zab.cnf"), "new\r\n");
  EXPECT_FALSE(std::filesystem::exists("../temptemp.cnf"));
  EXPECT_FALSE(std::filesystem::exists("temptemp.cnf"));
  {
    TextWriter abandoned("..\\zab.cnf", {.temporaryName = "temptemp.cnf"});
    abandoned.WriteLine("never");
  }
  EXPECT_EQ(testing::ReadFile("../zab.cnf"), "new\r\n");
  EXPECT_FALSE(std::filesystem::exists("../temptemp.cnf"));
}

}  // namespace
}  // namespace booktune::platform

namespace booktune::platform {
namespace {

TEST_F(TextFileTest, ReplaceWithBackupKeepsTheOldVersionUnderTheBackupName) {
  testing::WriteFile("circdb.dat", "current\r\n");
  testing::WriteFile("circdb.old", "older\r\n");
  {
    TextWriter writer("circdb.dat", {.temporaryName = "circdb.new", .backupName = "circdb.old"});
    writer.WriteLine("fresh");
    EXPECT_EQ(testing::ReadFile("circdb.new"), "") << "nothing is visible before Commit";
    writer.Commit();
  }
  EXPECT_EQ(testing::ReadFile("circdb.dat"), "fresh\r\n");
  EXPECT_EQ(testing::ReadFile("circdb.old"), "current\r\n");
  EXPECT_FALSE(std::filesystem::exists("circdb.new"));
}

TEST_F(TextFileTest, ReplaceWithBackupAbandonedLeavesCurrentAndBackup) {
  testing::WriteFile("circdb.dat", "current\r\n");
  testing::WriteFile("circdb.old", "older\r\n");
  {
    TextWriter writer("circdb.dat", {.temporaryName = "circdb.new", .backupName = "circdb.old"});
    writer.WriteLine("half");
  }
  EXPECT_EQ(testing::ReadFile("circdb.dat"), "current\r\n");
  EXPECT_EQ(testing::ReadFile("circdb.old"), "older\r\n");
  EXPECT_FALSE(std::filesystem::exists("circdb.new"));
}

TEST_F(TextFileTest, BatchWithBackupsFlushesAllThenKeepsEachBackup) {
  testing::WriteFile("cardsa.001", "s1\r\n");
  testing::WriteFile("cardsao.001", "stale\r\n");
  {
    FileBatch batch;
    batch.Open("cardsa.001", {.temporaryName = "cardsan.001", .backupName = "cardsao.001"}).WriteLine("n1");
    batch.Open("cardsa.002", {.temporaryName = "cardsan.002", .backupName = "cardsao.002"}).WriteLine("n2");
    batch.Commit();
  }
  EXPECT_EQ(testing::ReadFile("cardsa.001"), "n1\r\n");
  EXPECT_EQ(testing::ReadFile("cardsao.001"), "s1\r\n");
  EXPECT_EQ(testing::ReadFile("cardsa.002"), "n2\r\n");
  EXPECT_FALSE(std::filesystem::exists("cardsao.002")) << "no old version, no backup";
  EXPECT_FALSE(std::filesystem::exists("cardsan.001"));
}

}  // namespace
}  // namespace booktune::platform

namespace booktune::platform {
namespace {

namespace fs = std::filesystem;

// Something that is no file on disk stands where a file is expected: a FIFO, or on Windows
// a device. Opening it must neither block nor read it, and nothing may replace it.
class SpecialFileTest : public TextFileTest {
 protected:
  void SetUp() override {
    TextFileTest::SetUp();
#ifndef _WIN32
    ASSERT_EQ(::mkfifo("pipe.dat", 0644), 0);
    alarm(10);  // a reader that blocks ends the test run instead of hanging it
#endif
  }
  void TearDown() override {
#ifndef _WIN32
    alarm(0);
    EXPECT_TRUE(fs::is_fifo("pipe.dat")) << "the FIFO was replaced";
#endif
    TextFileTest::TearDown();
  }
  // The names it stands under.
#ifdef _WIN32
  // A device name stays one with an extension and in any letter case.
  const std::vector<std::string> specials_ = {"nul", "com1", "Aux", "con.inf"};
#else
  const std::vector<std::string> specials_ = {"pipe.dat"};
#endif
};

std::string InCapitals(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return name;
}

TEST_F(SpecialFileTest, EveryReaderAndWriterRefusesItAsAnAccessError) {
  WriteFile("plain.txt", "x\r\n");
  for (const std::string& special : specials_) {
    const std::vector<std::pair<std::string, std::function<void()>>> uses = {
        {"TextReader", [&] { TextReader reader(InCapitals(special)); }},
        {"ReadTextLines", [&] { ReadTextLines(special); }},
        {"ReadFileBytes", [&] { ReadFileBytes(special); }},
        {"CopyFile from", [&] { CopyFile(special, "copy.txt"); }},
        {"CopyFile onto", [&] { CopyFile("plain.txt", special); }},
        {"WriteTextLines", [&] { WriteTextLines(special, {"new"}); }},
        {"TextWriter with a named temporary", [&] { TextWriter writer("plain.txt", {.temporaryName = special}); }},
        {"WriteScratchFile", [&] { WriteScratchFile(special, "bytes"); }},
        {"ScratchWriter", [&] { ScratchWriter writer(special); }},
    };
    for (const auto& [what, use] : uses) EXPECT_EQ(FileErrorNumberOf(use), 75) << what << " of " << special;
  }
  EXPECT_FALSE(fs::exists("copy.txt"));
  EXPECT_EQ(ReadFile("plain.txt"), "x\r\n");
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{
#ifndef _WIN32
                               "pipe.dat",
#endif
                               "plain.txt"}));
}

#ifndef _WIN32  // POSIX only: cmake/windows.cmake says why
class LinkTest : public TextFileTest {};

struct ScratchLinkCase {
  std::string what;
  std::function<void()> link;  // makes tpcopy.9 a link to ../zab.cnf
};

TEST_F(LinkTest, AScratchFileReplacesALinkAndLeavesTheFileItNamed) {
  const std::vector<ScratchLinkCase> cases = {
      {"symbolic link", [] { fs::create_symlink("../zab.cnf", "tpcopy.9"); }},
      {"hard link", [] { fs::create_hard_link("../zab.cnf", "tpcopy.9"); }},
      {"link to a link", [] {
         fs::create_symlink("../zab.cnf", "middle");
         fs::create_symlink("middle", "tpcopy.9");
       }},
  };
  for (const ScratchLinkCase& c : cases) {
    WriteFile("../zab.cnf", "key=value\r\n");
    c.link();
    WriteScratchFile("tpcopy.9", std::string(4000, 'S'));
    EXPECT_EQ(ReadFile("../zab.cnf"), "key=value\r\n") << c.what;
    EXPECT_FALSE(fs::is_symlink("tpcopy.9")) << c.what;
    EXPECT_EQ(fs::hard_link_count("tpcopy.9"), 1u) << c.what;
    EXPECT_EQ(ReadFile("tpcopy.9"), std::string(4000, 'S')) << c.what;
    fs::remove("tpcopy.9");
    fs::remove("middle");
  }
}

TEST_F(LinkTest, ADanglingLinkAsScratchFileMakesNoFileWhereItPoints) {
  fs::create_symlink("../made.dat", "browse.ixf");
  ScratchWriter writer("browse.ixf");
  writer.WriteLine("line");
  writer.Write(std::string(100000, 'b'));  // more than the writer buffers
  writer.Close();
  EXPECT_FALSE(fs::exists("../made.dat"));
  EXPECT_FALSE(fs::is_symlink("browse.ixf"));
  EXPECT_EQ(ReadFile("browse.ixf"), "line\r\n" + std::string(100000, 'b'));
}

// A scratch file is written over in place: what it held before is gone once it is closed,
// and also when its writer ends without Close().
TEST_F(TextFileTest, AScratchFileHoldsOnlyWhatWasWrittenLast) {
  WriteFile("files.dat", std::string(100000, 'o'));
  WriteScratchFile("files.dat", "new\r\n");
  EXPECT_EQ(ReadFile("files.dat"), "new\r\n");
  WriteScratchFile("files.dat", std::string(70000, 'n'));
  EXPECT_EQ(ReadFile("files.dat"), std::string(70000, 'n'));
  {
    ScratchWriter writer("files.dat");
    writer.Write(std::string(66000, 'p'));  // more than the writer buffers: handed on at once
    writer.Write("held");
  }
  EXPECT_EQ(ReadFile("files.dat"), std::string(66000, 'p'));
  WriteScratchFile("files.dat", "");
  EXPECT_EQ(ReadFile("files.dat"), "");
}

// Two copies of the program saving their screens in one folder: each finds the file made
// or removed by the other between its look and its open, and neither fails.
TEST_F(TextFileTest, ScratchFilesMadeAndRemovedByOtherProcessesMeanwhileAreNoError) {
  constexpr int kWriters = 4, kRounds = 400;
  std::vector<pid_t> writers;
  for (int w = 0; w < kWriters; ++w) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      try {
        for (int round = 0; round < kRounds; ++round) {
          WriteScratchFile("tpcopy.9", std::string(4000, char('a' + w)));
          if (round % 2 == w % 2) DeleteScratchFile("tpcopy.9");
        }
      } catch (const FileError&) {
        ::_exit(1);
      }
      ::_exit(0);
    }
    writers.push_back(pid);
  }
  for (pid_t pid : writers) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer failed";
  }
}

TEST_F(LinkTest, ANamedTemporaryThatIsALinkCarriesNothingElsewhere) {
  WriteFile("../zab.cnf", "main\r\n");
  WriteFile("zab.cnf", "old\r\n");
  fs::create_symlink("../zab.cnf", "temptemp.cnf");
  TextWriter writer("zab.cnf", {.temporaryName = "temptemp.cnf"});
  writer.WriteLine("new");
  writer.Commit();
  EXPECT_EQ(ReadFile("zab.cnf"), "new\r\n");
  EXPECT_EQ(ReadFile("../zab.cnf"), "main\r\n");
}

TEST_F(LinkTest, AnOwnNameIsReplacedWhateverLinkStandsThereButAReadOnlyFileOfItsOwnIsNot) {
  WriteFile("../report.txt", "precious\r\n");
  fs::permissions("../report.txt", fs::perms::owner_read);
  fs::create_symlink("../report.txt", "ringnote.txt");
  WriteTextLines("ringnote.txt", {"new"}, FileKind::kOwn);
  EXPECT_FALSE(fs::is_symlink("ringnote.txt"));
  EXPECT_EQ(ReadFile("ringnote.txt"), "new\r\n");
  EXPECT_EQ(ReadFile("../report.txt"), "precious\r\n");
  EXPECT_EQ(fs::status("ringnote.txt").permissions() & fs::perms::owner_write, fs::perms::owner_write);

  fs::permissions("ringnote.txt", fs::perms::owner_read);
  EXPECT_EQ(FileErrorNumberOf([] { WriteTextLines("ringnote.txt", {"newer"}, FileKind::kOwn); }), 70);
  EXPECT_EQ(ReadFile("ringnote.txt"), "new\r\n");
}

struct DataLinkCase {
  std::string what;
  std::function<void()> link;  // makes zab.cnf a link that ends at ../shared/zab.cnf
};

TEST_F(LinkTest, ADataFileThatIsALinkIsReplacedWhereTheLinkEndsAndTheLinkStays) {
  fs::create_directory("../shared");
  const std::vector<DataLinkCase> cases = {
      {"link to an existing file", [] {
         WriteFile("../shared/zab.cnf", "old\r\n");
         fs::create_symlink("../shared/zab.cnf", "zab.cnf");
       }},
      {"chain of links", [] {
         WriteFile("../shared/zab.cnf", "old\r\n");
         fs::create_symlink("zab.cnf", "../shared/link");
         fs::create_symlink("../shared/link", "zab.cnf");
       }},
      {"dangling link", [] { fs::create_symlink("../shared/zab.cnf", "zab.cnf"); }},
  };
  for (const DataLinkCase& c : cases) {
    c.link();
    WriteTextLines("zab.cnf", {"new"});
    EXPECT_TRUE(fs::is_symlink("zab.cnf")) << c.what;
    EXPECT_EQ(ReadFile("../shared/zab.cnf"), "new\r\n") << c.what;
    fs::remove("zab.cnf");
    fs::remove("../shared/zab.cnf");
    fs::remove("../shared/link");
  }
}

#endif

}  // namespace
}  // namespace booktune::platform

namespace booktune::platform {
namespace {

struct PieceCase {
  std::string what;
  std::string bytes;
};

// Lines long enough to cross the reader's buffer, with their CR just before or after it.
std::vector<PieceCase> LongLineCases() {
  constexpr size_t kBuffer = 64 * 1024;
  return {
      {"CR LF across the buffer's end", std::string(kBuffer - 1, 'a') + "\r\nnext\r\n"},
      {"CR at the buffer's end, no LF", std::string(kBuffer - 1, 'a') + "\rb\r\nnext\r\n"},
      {"two CRs across the buffer's end", std::string(kBuffer - 1, 'a') + "\r\r\nnext\r\n"},
      {"a line of three buffers", std::string(3 * kBuffer + 5, 'c') + "\r\nnext\r\n"},
      {"a final CR without LF", std::string(kBuffer - 1, 'a') + "\r"},
  };
}

TEST_F(TextFileTest, LineStartsAndCopiesAgreeWithWholeLines) {
  for (const PieceCase& c : LongLineCases()) {
    WriteFile("long.txt", c.bytes);
    Lines whole = ReadTextLines("long.txt");

    TextReader starts("long.txt");
    std::string start;
    for (const std::string& line : whole) {
      ASSERT_TRUE(starts.ReadLine(start, 10)) << c.what;
      EXPECT_EQ(start, line.substr(0, 10)) << c.what;
    }
    EXPECT_FALSE(starts.ReadLine(start, 10)) << c.what;

    {
      TextReader in("long.txt");
      TextWriter out("copy.txt");
      while (in.CopyLine(out)) {
      }
      out.Commit();
    }
    EXPECT_EQ(ReadTextLines("copy.txt"), whole) << c.what;
  }
}

// Each line read is written again with CR LF: the copy's bytes are the lines as read.
TEST_F(TextFileTest, CopiedLinesEndInCrLfWhateverTheyEndedIn) {
  std::vector<PieceCase> cases = {
      {"CR LF lines", "a\r\nbc\r\n\r\nd\r\n"},
      {"LF lines", "a\nbc\n\nd"},
      {"a CR before CR LF stays", "a\r\r\nb\r\n"},
      {"a lone CR inside a line", "a\rb\r\nc\n"},
      {"Ctrl+Z ends the text", "a\r\nb\x1a\r\nc\r\n"},
      {"Ctrl+Z after a CR", "a\r\x1a\nb\r\n"},
      {"Ctrl+Z at a line start", "a\r\n\x1a b\r\n"},
  };
  for (const PieceCase& c : LongLineCases()) cases.push_back(c);
  for (const PieceCase& c : cases) {
    WriteFile("text.txt", c.bytes);
    std::string expected;
    for (const std::string& line : ReadTextLines("text.txt")) expected += line + "\r\n";
    {
      TextReader in("text.txt");
      TextWriter out("copy.txt");
      while (in.CopyLine(out)) {
      }
      out.Commit();
    }
    EXPECT_EQ(ReadFile("copy.txt"), expected) << c.what;
  }
}

// Lines read whole out of the buffer, skipped, and copied several at a time agree with
// lines read one by one, wherever a Ctrl+Z stands (also beyond the first buffer, and after
// a seek back in front of it) and whatever the lines end in.
TEST_F(TextFileTest, LinesTakenInBlocksAgreeWithLinesReadOneByOne) {
  std::string many;
  for (int i = 0; i < 16000; ++i) many += std::to_string(i) + (i % 7 == 3 ? "\n" : "\r\n");
  std::vector<PieceCase> cases = {
      {"CR LF lines", "a\r\nbc\r\n\r\nd\r\ne\r\nf\r\n"},
      {"LF and CR LF lines", "a\nbc\r\n\nd\r\ne\nf"},
      {"Ctrl+Z in the third line", "a\r\nb\r\nc\x1a\r\nd\r\ne\r\n"},
      {"many lines", many},
      {"many lines, Ctrl+Z beyond the first buffer", many.substr(0, 70000) + "\x1a" + many.substr(70000)},
      {"many lines, Ctrl+Z in the first buffer", many.substr(0, 3000) + "\x1a" + many.substr(3000)},
  };
  for (const PieceCase& c : LongLineCases()) cases.push_back(c);
  for (const PieceCase& c : cases) {
    WriteFile("text.txt", c.bytes);
    const Lines whole = ReadTextLines("text.txt");
    std::string expected;
    for (const std::string& line : whole) expected += line + "\r\n";

    TextReader read("text.txt");
    std::string line;
    for (size_t k = 0; k < whole.size(); ++k) {
      if (k % 3 == 1) {
        read.SkipRequiredLine();
        continue;
      }
      ASSERT_TRUE(read.ReadLine(line)) << c.what << ", line " << k;
      EXPECT_EQ(line, whole[k]) << c.what << ", line " << k;
    }
    EXPECT_FALSE(read.ReadLine(line)) << c.what;

    // Lines passed over several at a time (1 to 17, past buffers and Ctrl+Z) land where
    // one by one would, and the line after them is read without a copy of its own.
    TextReader skip("text.txt");
    size_t at = 0;
    for (size_t n = 1; at < whole.size(); n = n % 17 + 1) {
      EXPECT_EQ(skip.ReadRequiredLineView(std::string::npos), whole[at]) << c.what << ", line " << at;
      ++at;
      const size_t passed = std::min(n, whole.size() - at);
      EXPECT_EQ(skip.SkipLines(int(n)), int(passed)) << c.what << ", after line " << at;
      at += passed;
    }
    EXPECT_EQ(skip.SkipLines(3), 0) << c.what;
    EXPECT_EQ(FileErrorNumberOf([&] { skip.SkipRequiredLines(1); }), 62) << c.what;
    EXPECT_EQ(FileErrorNumberOf([&] { skip.ReadRequiredLineView(5); }), 62) << c.what;

    read.Seek(0);
    if (!whole.empty()) {
      ASSERT_TRUE(read.ReadLine(line)) << c.what;
      EXPECT_EQ(line, whole[0]) << c.what << ", after the seek";
    }

    {
      TextReader in("text.txt");
      TextWriter out("copy.txt");
      size_t left = whole.size();
      for (int n = 1; left > 0; n = n % 5 + 1) {
        const int now = int(std::min(left, size_t(n)));
        in.CopyRequiredLines(out, now);
        left -= size_t(now);
      }
      EXPECT_EQ(FileErrorNumberOf([&] { in.CopyRequiredLines(out, 1); }), 62) << c.what;
      out.Commit();
    }
    EXPECT_EQ(ReadFile("copy.txt"), expected) << c.what;
  }
}

TEST_F(TextFileTest, RequiredLineOperationsPastTheEndAreError62) {
  WriteFile("one.txt", "1\r\n");
  TextReader in("one.txt");
  in.SkipRequiredLine();
  TextWriter out("copy.txt");
  EXPECT_EQ(FileErrorNumberOf([&] { in.SkipRequiredLine(); }), 62);
  EXPECT_EQ(FileErrorNumberOf([&] { in.ReadRequiredLine(5); }), 62);
  EXPECT_EQ(FileErrorNumberOf([&] { in.CopyRequiredLine(out); }), 62);
}

}  // namespace
}  // namespace booktune::platform
