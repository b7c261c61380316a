#include "platform/scratch_file.h"

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <functional>

#include "platform/file_error.h"
#include "support/folder_test.h"

namespace booktune::platform {
namespace {

using testing::ReadFile;
using testing::WriteFile;

class ScratchFileTest : public testing::FolderTest {};

std::string ReadAll(ScratchFile& file) {
  std::string out(size_t(file.Size()), '\0');
  out.resize(file.ReadAt(0, out.data(), out.size()));
  return out;
}

TEST_F(ScratchFileTest, CreatesAMissingFileAndTakesOverAnExistingOne) {
  {
    ScratchFile file("browse.ixf");
    EXPECT_TRUE(file.Created());
    EXPECT_EQ(file.Size(), 0);
    file.Append("abcd");
    file.Append(std::string(70000, 'z'));  // more than one piece
    EXPECT_EQ(file.Size(), 70004);
    char got[6] = {};
    EXPECT_EQ(file.ReadAt(2, got, 4), 4u);
    EXPECT_EQ(std::string(got, 4), "cdzz");
    EXPECT_EQ(file.ReadAt(70002, got, 6), 2u);  // fewer at the end
    EXPECT_EQ(file.ReadAt(-4, got, 4), 0u);
  }
  EXPECT_EQ(ReadFile("browse.ixf").size(), 70004u);
  WriteFile("BROWSE.IXF.keep", "");
  ScratchFile again("BROWSE.IXF");  // found whatever its letter case
  EXPECT_FALSE(again.Created());
  EXPECT_EQ(again.Size(), 70004);
  EXPECT_EQ(ReadAll(again).substr(0, 5), "abcdz");
}

#ifndef _WIN32  // POSIX only: cmake/windows.cmake says why
TEST_F(ScratchFileTest, ALinkOfThatNameIsReplacedNotWrittenThrough) {
  WriteFile("precious.dat", "keep me");
  std::filesystem::create_symlink("precious.dat", "browse.ixf");
  {
    ScratchFile file("browse.ixf");
    EXPECT_TRUE(file.Created());
    file.Append("1234");
  }
  EXPECT_EQ(ReadFile("precious.dat"), "keep me");
  EXPECT_FALSE(std::filesystem::is_symlink("browse.ixf"));
  EXPECT_EQ(ReadFile("browse.ixf"), "1234");
  // A dangling link does not create its target either.
  std::filesystem::remove("browse.ixf");
  std::filesystem::create_symlink("elsewhere.dat", "browse.ixf");
  ScratchFile(std::string_view("browse.ixf")).Append("x");
  EXPECT_FALSE(std::filesystem::exists("elsewhere.dat"));
  // A second hard link is not taken over as an index either.
  std::filesystem::remove("browse.ixf");
  std::filesystem::create_hard_link("precious.dat", "browse.ixf");
  {
    ScratchFile file("browse.ixf");
    EXPECT_TRUE(file.Created());
    file.Append("5678");
  }
  EXPECT_EQ(ReadFile("precious.dat"), "keep me");
  EXPECT_EQ(ReadFile("browse.ixf"), "5678");
}
#endif

TEST_F(ScratchFileTest, OnlyARegularFileIsUsed) {
  std::filesystem::create_directory("browse.ixf");
  try {
    ScratchFile file("browse.ixf");
    ADD_FAILURE() << "a folder was opened";
  } catch (const FileError& error) {
    EXPECT_EQ(error.Number(), 75);
  }
  // Something that is no file on disk, and that would block a reader or feed it endless bytes:
  // a FIFO, or a device on Windows.
#ifdef _WIN32
  const char* special = "NUL";
#else
  const char* special = "pipe.ixf";
  ASSERT_EQ(::mkfifo(special, 0600), 0);
#endif
  EXPECT_EQ(testing::FileErrorNumberOf([&] { ScratchFile file(special); }), 75);  // and it does not hang
}

#ifndef _WIN32  // POSIX only: cmake/windows.cmake says why
TEST_F(ScratchFileTest, AFullDiskIsError61NotASilentLoss) {
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    struct rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    try {
      ScratchFile file("big.ixf");
      for (int i = 0; i < 100; ++i) file.Append(std::string(1024, 'a'));
      (void)file.ReadAt(0, nullptr, 0);
    } catch (const FileError& error) {
      ::_exit(error.Number() == 61 ? 0 : 2);
    }
    ::_exit(1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}
#endif

}  // namespace
}  // namespace booktune::platform
