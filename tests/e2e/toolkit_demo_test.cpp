// The toolkit on the real terminal console, in an emulated xterm.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "e2e/vterm_harness.h"

namespace booktune::e2e {
namespace {

const std::string kDemo = TOOLKIT_DEMO_PATH;

// ANSI palette indexes of the PC colours used here (PC red 4 is ANSI 1, PC blue 1 is ANSI 4).
constexpr int kAnsiBlack = 0, kAnsiRed = 1, kAnsiBlue = 4, kAnsiDarkGrey = 8, kAnsiYellow = 11,
              kAnsiWhite = 15;

TEST(ToolkitDemo, ShowsFramedWindowInItsColoursAndEndsOnAKey) {
  TerminalRun run(kDemo, {});
  ASSERT_TRUE(run.WaitForText("Press any key.")) << run.ScreenText();
  EXPECT_TRUE(run.AlternateScreen());
  EXPECT_FALSE(run.CursorVisible());
  EXPECT_TRUE(run.OutputContains(modes::kMouseOn));

  // Frame: row 8 from column 21 to 61, text two rows inside, title centred.
  EXPECT_EQ(run.CellText(8, 21), "╔");
  EXPECT_EQ(run.CellText(8, 22), "═");
  EXPECT_EQ(run.CellText(8, 61), "╗");
  EXPECT_EQ(run.CellText(10, 21), "║");
  EXPECT_EQ(run.CellText(14, 21), "╚");
  EXPECT_EQ(run.CellText(14, 61), "╝");
  EXPECT_NE(run.RowText(8).find(" Demo "), std::string::npos) << run.RowText(8);
  EXPECT_NE(run.RowText(9).find("Toolkit demo"), std::string::npos) << run.RowText(9);
  for (auto [row, column] : {std::pair{8, 21}, {8, 40}, {11, 61}, {11, 30}}) {
    EXPECT_EQ(run.Foreground(row, column), kAnsiWhite) << row << "," << column;
    EXPECT_EQ(run.Background(row, column), kAnsiRed) << row << "," << column;
  }
  // Shadow: dark grey on black, two columns left of the window and the row below it.
  EXPECT_EQ(run.Background(10, 18), kAnsiBlack);
  EXPECT_EQ(run.Foreground(10, 18), kAnsiDarkGrey);
  EXPECT_EQ(run.Background(15, 40), kAnsiBlack);
  // The screen around it: yellow on blue, up to the last cell.
  EXPECT_EQ(run.Foreground(1, 1), kAnsiYellow);
  EXPECT_EQ(run.Background(1, 1), kAnsiBlue);
  EXPECT_EQ(run.Background(25, 80), kAnsiBlue);

  run.Send("x");
  ExitStatus status = run.WaitForExit();
  ASSERT_TRUE(status.finished);
  EXPECT_TRUE(status.exited);
  EXPECT_EQ(status.code, 0);
  ExpectTerminalGivenBack(run);
}

TEST(ToolkitDemo, QuickClickInsideTheWindowIsSeen) {
  TerminalRun run(kDemo, {});
  ASSERT_TRUE(run.WaitForText("Press any key."));
  run.Click(11, 30);  // press and release in one write
  ExitStatus status = run.WaitForExit();
  EXPECT_EQ(status.ShellStatus(), 3);
  ExpectTerminalGivenBack(run);
}

struct KeyCodeCase {
  std::string bytes;
  int code;
};

TEST(ToolkitDemo, KeysArriveInTheirDosForm) {
  TerminalRun run(kDemo, {"--echo"});
  ASSERT_TRUE(run.WaitForText("q ends."));
  const KeyCodeCase cases[] = {
      {"\x03", 3},                                // Ctrl+C is a key, not a signal
      {std::string(keys::kCtrlLeft), -115},
      {std::string(keys::kHome), -71},
      {"\x1b[1~", -71},
      {std::string(keys::kShiftTab), -15},
      {keys::Alt('o'), -24},
      {std::string(keys::kBackspace), 8},
      {std::string(keys::kEnter), 13},
      {"\xc3\xa9", 130},                           // é, CP437 130
      {std::string(keys::kEsc), 27},               // alone, after the pause
  };
  for (const KeyCodeCase& c : cases) {
    run.Send(c.bytes);
    std::string expected = "Key code: " + std::to_string(c.code) + " ";
    EXPECT_TRUE(run.WaitForText(expected)) << expected << "\n" << run.RowText(20);
    run.Send("z");  // a different code between cases
    EXPECT_TRUE(run.WaitForText("Key code: 122 "));
  }
  run.Send("q");
  EXPECT_EQ(run.WaitForExit().ShellStatus(), 0);
  ExpectTerminalGivenBack(run);
}

TEST(ToolkitDemo, HelpPointerShowsQuestionMarkInverted) {
  TerminalRun run(kDemo, {"--help-pointer"});
  ASSERT_TRUE(run.WaitForText("Press any key."));
  run.Move(3, 5);
  ASSERT_TRUE(run.WaitUntil([&] { return run.CellText(3, 5) == "?"; })) << run.RowText(3);
  EXPECT_EQ(run.Foreground(3, 5), kAnsiBlue);
  EXPECT_EQ(run.Background(3, 5), kAnsiYellow);
  run.Move(4, 5);
  ASSERT_TRUE(run.WaitUntil([&] { return run.CellText(4, 5) == "?"; }));
  EXPECT_EQ(run.CellText(3, 5), " ");
  EXPECT_EQ(run.Background(3, 5), kAnsiBlue);
  run.Send("x");
  EXPECT_EQ(run.WaitForExit().ShellStatus(), 0);
  EXPECT_EQ(run.ModeAtEnd(modes::kMotionOn, modes::kMotionOff), TerminalRun::Mode::kOff)
      << "motion reports";
}

TEST(ToolkitDemo, SmallTerminalShowsNoticeUntilItGrows) {
  TerminalOptions options;
  options.rows = 20;
  options.columns = 70;
  TerminalRun run(kDemo, {}, options);
  ASSERT_TRUE(run.WaitForText("at least 80 x 25")) << run.ScreenText();
  EXPECT_TRUE(run.ScreenContains("70 x 20.")) << run.ScreenText();  // wrapped to 70 columns
  run.Send("x");  // not delivered while the notice is up
  run.Resize(30, 100);
  ASSERT_TRUE(run.WaitForText("Press any key.")) << run.ScreenText();
  run.WaitForQuiet();
  EXPECT_TRUE(run.Running()) << "a key typed under the notice was delivered";
  EXPECT_FALSE(run.ScreenContains("at least 80 x 25"));
  EXPECT_EQ(run.CellText(8, 21), "╔");       // at the top left
  EXPECT_EQ(run.Background(1, 80), kAnsiBlue);
  EXPECT_NE(run.Background(1, 81), kAnsiBlue);  // beyond the screen: the terminal's own
  run.Send("x");
  EXPECT_EQ(run.WaitForExit().ShellStatus(), 0);
}

TEST(ToolkitDemo, ErrorReportComesAfterTheTerminalIsGivenBack) {
  TerminalRun run(kDemo, {"--fail"});
  ASSERT_TRUE(run.WaitForText("Press any key."));
  run.Send("x");
  EXPECT_EQ(run.WaitForExit().ShellStatus(), 1);
  ExpectTerminalGivenBack(run);
  size_t report = run.Output().find("Demo error 61: disk full");
  ASSERT_NE(report, std::string::npos);
  EXPECT_GT(report, run.Output().rfind(modes::kAltScreenOff));
  EXPECT_TRUE(run.ScreenContains("Demo error 61: disk full")) << run.ScreenText();
}

TEST(ToolkitDemo, EightColourTerminalWithoutUtf8) {
  TerminalOptions options;
  options.environment = {"TERM=xterm", "LANG=C"};
  TerminalRun run(kDemo, {}, options);
  ASSERT_TRUE(run.WaitForText("Press any key.")) << run.ScreenText();
  // Line-drawing characters stand in for the double frame.
  EXPECT_EQ(run.CellText(8, 21), "┌");
  EXPECT_EQ(run.CellText(8, 22), "─");
  EXPECT_EQ(run.CellText(10, 21), "│");
  // White (bright) on red: bold light grey; yellow on blue: bold brown.
  EXPECT_EQ(run.Foreground(9, 30), 7);
  EXPECT_TRUE(run.Bold(9, 30));
  EXPECT_EQ(run.Background(9, 30), kAnsiRed);
  EXPECT_EQ(run.Foreground(1, 1), 3);
  EXPECT_TRUE(run.Bold(1, 1));
  EXPECT_EQ(run.Background(1, 1), kAnsiBlue);
  EXPECT_EQ(run.Foreground(10, 18), 0);  // dark grey shadow: bold black
  run.Send("x");
  EXPECT_EQ(run.WaitForExit().ShellStatus(), 0);
  ExpectTerminalGivenBack(run);
}

struct SignalCase {
  int signal;
  int shellStatus;
};

TEST(ToolkitDemo, SignalsWhileWaitingGiveTheTerminalBack) {
  const SignalCase cases[] = {
      {SIGTERM, 128 + SIGTERM}, {SIGHUP, 128 + SIGHUP}, {SIGINT, 128 + SIGINT},
      {SIGSEGV, 128 + SIGSEGV},  // dies of the signal after the restore
  };
  for (const SignalCase& c : cases) {
    TerminalRun run(kDemo, {});
    ASSERT_TRUE(run.WaitForText("Press any key."));
    run.Kill(c.signal);
    ExitStatus status = run.WaitForExit();
    ASSERT_TRUE(status.finished) << "signal " << c.signal;
    EXPECT_EQ(status.ShellStatus(), c.shellStatus) << "signal " << c.signal;
    if (c.signal == SIGSEGV) {
      EXPECT_EQ(status.signal, SIGSEGV);
    }
    ExpectTerminalGivenBack(run);
  }
}

}  // namespace
}  // namespace booktune::e2e
