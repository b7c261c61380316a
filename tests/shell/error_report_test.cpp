/*
 * Checks how an exception that ends the program becomes an exit status and a one-line report.
 * `EndingFor` takes an exception pointer, which the tests either build from an error object or
 * catch from a real failing call. File errors give their number, its meaning and the file, and add
 * the reason only where it says something more. The failures reported here end with status 1,
 * except a script that runs out, which ends with 2.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <filesystem>
#include <functional>
#include <type_traits>

#include "config/config_store.h"
#include "platform/file_error.h"
#include "terminal/scripted_console.h"
#include "platform/user_files.h"
#include "shell/error_report.h"
#include "support/toolkit_test.h"
#include "ui/program_flow.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace booktune::shell {
namespace {

// The pointer holds a copy of the static type `E`, so pass the error as its concrete type; through
// a reference to a base class the derived part would be cut off.
template <typename E>
ProgramEnding EndingOf(const E& error) {
  return EndingFor(std::make_exception_ptr(error));
}

TEST(ErrorReport, NamesTheNumberItsMeaningAndTheFile) {
  ProgramEnding ending = EndingOf(platform::FileError(53, "No such file or directory", "card.inf"));
  EXPECT_EQ(ending.status, 1);
  EXPECT_EQ(ending.report, "Booktune stopped: error 53 (File not found) on card.inf: No such file or directory");

  // With an empty reason the line ends at the file name, with no colon after it.
  ending = EndingOf(platform::FileError(61, "", "..\\zab.cnf"));
  EXPECT_EQ(ending.report, "Booktune stopped: error 61 (Disk full) on ..\\zab.cnf");
}

// The error is held as a pointer so that unrelated exception types fit into one table.
struct ReportCase {
  std::string what;
  std::exception_ptr error;
  int status;
  std::string report;
};

// For error 62 the reason equals the meaning and is left out, while error 61 keeps "No space left
// on device" because that differs from "Disk full". A name that starts at the root is shown with
// the platform's own separators; a relative one such as ..\zab.cnf stays as given.
TEST(ErrorReport, EachFailureHasOneLineThatSaysItsMeaningOnce) {
  const std::vector<ReportCase> cases = {
      {"meaning given as the reason", std::make_exception_ptr(platform::FileError(62, "Input past end of file", "circdb.dat")),
       1, "Booktune stopped: error 62 (Input past end of file) on circdb.dat"},
      {"no access", std::make_exception_ptr(platform::FileError(70, "Permission denied", "..\\zab.ccn")),
       1, "Booktune stopped: error 70 (Permission denied) on ..\\zab.ccn"},
      {"an absolute name shows its path", std::make_exception_ptr(platform::FileError(61, "No space left on device", "\\saves\\tpcopy.3")),
       1, "Booktune stopped: error 61 (Disk full) on " + std::filesystem::path("/saves/tpcopy.3").make_preferred().string() +
              ": No space left on device"},
      {"a configuration line that cannot be stored", std::make_exception_ptr(config::UnstorableConfigLine("..\\zab.cnf", "_k=1")),
       1, "Booktune stopped: error 75 (Path/File access error) on ..\\zab.cnf: the line \"_k=1\" cannot be stored"},
      {"a window text too long", std::make_exception_ptr(ui::FatalWindowError("Cannot handle window.")),
       1, "Booktune stopped: Cannot handle window."},
      {"a user's file", std::make_exception_ptr(platform::UserFileError("cannot read the key script k: Is a directory")),
       1, "Booktune stopped: cannot read the key script k: Is a directory"},
      {"a fresh start outside the menu", std::make_exception_ptr(ui::RestartProgram{}),
       1, "Booktune stopped: a fresh start was asked for where none can be made"},
  };
  for (const ReportCase& c : cases) {
    ProgramEnding ending = EndingFor(c.error);
    EXPECT_EQ(ending.report, c.report) << c.what;
    EXPECT_EQ(ending.status, c.status) << c.what;
  }
}

// The base classes matter to handlers that catch by base: a `ConfigFileError`, for example, must
// also be caught as a `FileError`.
TEST(ErrorReport, EveryErrorIsAStandardException) {
  static_assert(std::is_base_of_v<std::exception, ui::FatalWindowError>);
  static_assert(std::is_base_of_v<platform::FileError, config::ConfigFileError>);
  static_assert(std::is_base_of_v<std::exception, platform::UserFileError>);
  EXPECT_STREQ(ui::FatalWindowError("Cannot handle window.").what(), "Cannot handle window.");
}

class ErrorReportFiles : public testing::ToolkitTest {
 protected:
  // The pointer to the current exception has to be taken inside the handler. An action that does
  // not throw gives an empty text, which then fails the comparison with the expected report.
  static std::string ReportOf(const std::function<void()>& action) {
    try {
      action();
    } catch (...) {
      return EndingFor(std::current_exception()).report;
    }
    return "";
  }
};

#ifndef _WIN32  // POSIX only: cmake/windows.cmake says why
TEST_F(ErrorReportFiles, AScreenSaveThatFailsIsNamedByItsPath) {
  // A named pipe takes the place of slot 1's file. Opening one for writing alone can block until a
  // reader comes, so the save has to refuse it instead of waiting.
  ASSERT_EQ(::mkfifo("tpcopy.1", 0644), 0);
  std::string report = ReportOf([] { ui::SaveScreen(ui::SaveSlot{1}); });
  std::string path = std::filesystem::current_path() / "tpcopy.1";
  EXPECT_EQ(report, "Booktune stopped: error 75 (Path/File access error) on " + path + ": not a regular file");
}
#endif

#ifndef _WIN32  // POSIX only: cmake/windows.cmake says why
TEST_F(ErrorReportFiles, AColourFileThatCannotBeReadIsReportedSoAndKept) {
  testing::WriteFile("../zab.ccn", " 14 \r\n");
  ::chmod("../zab.ccn", 0);
  // Root reads every file: the load runs as a user of no privileges, in a child.
  for (const auto& folder : {CircuitFolder(), MainFolder(), MainFolder().parent_path()})
    ::chmod(folder.c_str(), 0777);
  // Privileges are given up in the child only, so the test process keeps its own. The group goes
  // first, since after `setuid` there is no right left to change it. Status 3 marks a failed
  // change, and the report travels through stderr, where the pattern is matched.
  EXPECT_EXIT(
      {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(3);
        std::string report = ReportOf([] { ui::LoadColourFile("..\\zab.ccn"); });
        std::fprintf(stderr, "[%s]", report.c_str());
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "\\[Booktune stopped: error 70 \\(Permission denied\\) on \\.\\.\\\\zab\\.ccn\\]");
  EXPECT_EQ(testing::ReadFile("../zab.ccn"), " 14 \r\n");
}
#endif

TEST(ErrorReport, OtherEndings) {
  EXPECT_EQ(EndingOf(ui::FatalWindowError{"Cannot handle window."}).report,
            "Booktune stopped: Cannot handle window.");
  EXPECT_EQ(EndingOf(ui::FatalWindowError{"Cannot handle window."}).status, 1);
  // Status 2 sets a script that ran out of keys apart from the failures, which give 1.
  EXPECT_EQ(EndingOf(terminal::ScriptExhausted()).status, 2);
  ProgramEnding config = EndingOf(config::UnstorableConfigLine("zab.cnf", "_k=1"));
  EXPECT_EQ(config.status, 1);
  EXPECT_NE(config.report.find("zab.cnf"), std::string::npos) << config.report;
  // A thrown value that is no `std::exception`, here an int, must still be turned into an ending.
  EXPECT_EQ(EndingFor(std::make_exception_ptr(42)).status, 1);
}

}  // namespace
}  // namespace booktune::shell
