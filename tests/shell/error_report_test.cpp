#include <gtest/gtest.h>

#include "config/config_store.h"
#include "platform/file_error.h"
#include "platform/scripted_console.h"
#include "shell/error_report.h"
#include "ui/window.h"

namespace booktune::shell {
namespace {

template <typename E>
ProgramEnding EndingOf(const E& error) {
  return EndingFor(std::make_exception_ptr(error));
}

TEST(ErrorReport, NamesTheNumberItsMeaningAndTheFile) {
  ProgramEnding ending = EndingOf(platform::FileError(53, "No such file or directory", "card.inf"));
  EXPECT_EQ(ending.status, 1);
  EXPECT_EQ(ending.report, "Booktune stopped: error 53 (File not found) on card.inf: No such file or directory");

  ending = EndingOf(platform::FileError(61, "", "..\\zab.cnf"));
  EXPECT_EQ(ending.report, "Booktune stopped: error 61 (Disk full) on ..\\zab.cnf");
}

TEST(ErrorReport, OtherEndings) {
  EXPECT_EQ(EndingOf(ui::FatalWindowError{"Cannot handle window."}).report,
            "Booktune stopped: Cannot handle window.");
  EXPECT_EQ(EndingOf(ui::FatalWindowError{"Cannot handle window."}).status, 1);
  EXPECT_EQ(EndingOf(platform::ScriptExhausted()).status, 2);
  ProgramEnding config = EndingOf(config::UnreadableConfigFile("zab.cnf"));
  EXPECT_EQ(config.status, 1);
  EXPECT_NE(config.report.find("zab.cnf"), std::string::npos) << config.report;
  EXPECT_EQ(EndingFor(std::make_exception_ptr(42)).status, 1);
}

}  // namespace
}  // namespace booktune::shell
