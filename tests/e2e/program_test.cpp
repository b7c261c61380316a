// The whole program on a generated circuit, in an emulated xterm.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "e2e/program_harness.h"
#include "support/toolkit_test.h"

namespace booktune::e2e {
namespace {

namespace fs = std::filesystem;

// Indexes from 8 up are the bright half of the palette: yellow 11 is bright 3, white 15 is bright
// 7.
constexpr int kAnsiBlack = 0, kAnsiRed = 1, kAnsiBlue = 4, kAnsiYellow = 11,
              kAnsiWhite = 15;

class ProgramTest : public testing::ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    circuit_ = GenerateTestCircuit(MainFolder(), 45, 30).circuitFolder;
  }

  // Unlike StartProgram this has no default command line, so a test spells out its own. Relative
  // file names in it are resolved against circuit_, the working directory.
  std::unique_ptr<TerminalRun> Start(std::vector<std::string> arguments,
                                     std::vector<std::string> environment = {}) {
    return StartProgram(circuit_, arguments, std::move(environment));
  }

  fs::path circuit_;
};

TEST_F(ProgramTest, ShowsTheBannerAndTheMenuAndEndsThroughOk) {
  auto run = Start({"zab7", "save", "1"});
  ASSERT_TRUE(AtMainMenu(*run));

  // The banner: white on red across row 25, the text centred from column 27.
  EXPECT_EQ(run->RowText(25), std::string(26, ' ') + "ZAB 7 Booktune - Build 4.108" + std::string(26, ' '));
  // The 28 characters of text fill columns 27 to 54. Columns 1 and 80 are padding, so the colours
  // are checked on blank and written cells alike.
  for (int column : {1, 27, 54, 80}) {
    EXPECT_EQ(run->Foreground(25, column), kAnsiWhite) << column;
    EXPECT_EQ(run->Background(25, column), kAnsiRed) << column;
  }
  // The menu box: rows 2 to 21, frame on columns 6 and 74, its shadow left and below.
  EXPECT_EQ(run->CellText(2, 6), "╔");
  EXPECT_EQ(run->CellText(2, 74), "╗");
  EXPECT_EQ(run->CellText(21, 6), "╚");
  EXPECT_EQ(run->CellText(21, 74), "╝");
  EXPECT_EQ(run->Background(2, 6), kAnsiRed);
  // Column 3 is left of the frame and row 22 just under it. Without the shadow both cells would
  // show the blue of the screen.
  EXPECT_EQ(run->Background(10, 3), kAnsiBlack);
  EXPECT_EQ(run->Background(22, 40), kAnsiBlack);
  EXPECT_EQ(run->Foreground(1, 1), kAnsiYellow);
  EXPECT_EQ(run->Background(1, 1), kAnsiBlue);
  EXPECT_NE(run->RowText(5).find("Advanced Options 1"), std::string::npos) << run->RowText(5);
  EXPECT_NE(run->RowText(19).find(" OK "), std::string::npos) << run->RowText(19);
  // The program itself makes this folder, named by the second word of its command line; the
  // TERM=dumb test checks that it is absent when the start is refused.
  EXPECT_TRUE(fs::is_directory(circuit_ / "save"));

  run->Send("o");
  ExitStatus status = run->WaitForExit();
  ASSERT_TRUE(status.finished);
  EXPECT_EQ(status.ShellStatus(), 0);
  ExpectTerminalGivenBack(*run);
}

// The linux terminal type has no alternate screen to return from, so whatever the program leaves
// behind stays in view. The menu and banner must be wiped, and the cell must be black instead of
// blue.
TEST_F(ProgramTest, WithoutAnAlternateScreenOkLeavesTheClearedScreenInView) {
  auto run = Start({"zab7", "save", "1"}, {"TERM=linux"});
  ASSERT_TRUE(AtMainMenu(*run));
  run->Send("o");
  EXPECT_EQ(run->WaitForExit().ShellStatus(), 0);
  EXPECT_FALSE(run->ScreenContains("Please make your choice !")) << run->ScreenText();
  EXPECT_FALSE(run->ScreenContains("ZAB 7 Booktune")) << run->ScreenText();
  EXPECT_EQ(run->Background(3, 40), kAnsiBlack);
}

TEST_F(ProgramTest, AClickOnOkEndsTheProgram) {
  auto run = Start({"zab7", "save", "1"});
  ASSERT_TRUE(AtMainMenu(*run));
  // Row 19 is where the first test finds the OK button.
  run->Click(19, 40);
  EXPECT_EQ(run->WaitForExit().ShellStatus(), 0);
  ExpectTerminalGivenBack(*run);
}

TEST_F(ProgramTest, APressHeldOnOkEndsTheProgramOnlyAtTheRelease) {
  auto run = Start({"zab7", "save", "1"});
  ASSERT_TRUE(AtMainMenu(*run));
  run->Press(19, 40);
  // This wait is meant to run out: still running after 700 ms shows that the press alone did
  // nothing. The next wait, after the release, gets the real end.
  EXPECT_FALSE(run->WaitForExit(700ms).finished) << "a held button counted as released";
  run->Release(19, 40);
  EXPECT_EQ(run->WaitForExit().ShellStatus(), 0);
  ExpectTerminalGivenBack(*run);
}

TEST_F(ProgramTest, ACharacterCodePage437LacksIsRefusedWithTheBell) {
  auto run = Start({"zab7", "save", "1"});
  ASSERT_TRUE(AtMainMenu(*run));
  // Checked before the character is sent, because a bell already in the output would satisfy the
  // wait below at once.
  EXPECT_FALSE(run->OutputContains("\a"));
  run->Send("\xe2\x82\xac");  // the euro sign
  EXPECT_TRUE(run->WaitUntil([&] { return run->OutputContains("\a"); })) << "no bell";
  // The refused character must leave the menu working, so the ordinary key still ends the program.
  run->Send("o");
  EXPECT_EQ(run->WaitForExit().ShellStatus(), 0);
}

TEST_F(ProgramTest, AOneWordCommandLineShowsTheUpdateMessage) {
  auto run = Start({"zab7"});
  ASSERT_TRUE(run->WaitForText("Sorry but you need an updated version")) << run->ScreenText();
  run->Send("\r");
  EXPECT_EQ(run->WaitForExit().ShellStatus(), 0);
  ExpectTerminalGivenBack(*run);
}

TEST_F(ProgramTest, AMissingCardInfEndsWithTheErrorReport) {
  // Removed before the start, so the failure comes during start-up and the program ends without a
  // key.
  fs::remove(circuit_ / "card.inf");
  auto run = Start({"zab7", "save", "1"});
  ExitStatus status = run->WaitForExit();
  ASSERT_TRUE(status.finished);
  EXPECT_EQ(status.ShellStatus(), 1);
  EXPECT_TRUE(run->OutputContains("error 53 (File not found) on card.inf")) << run->Output();
  ExpectTerminalGivenBack(*run);
}

// In keys mode the terminal receives nothing but what goes to the standard error.
TEST_F(ProgramTest, KeysModeLeavesTheTerminalAloneAndWritesTheLastScreen) {
  // Through OK: the program ends on the cleared screen.
  testing::WriteFile(circuit_ / "keys.txt", "{Tab}{Enter}{Alt+C}{Alt+O}");
  // The program's own options stand ahead of the zab7 words.
  auto run = Start({"--keys", "keys.txt", "--screen", "last.txt", "zab7", "save", "1"});
  EXPECT_EQ(run->WaitForExit().ShellStatus(), 0);
  EXPECT_EQ(run->Output(), "");
  std::string last = testing::ReadFile(circuit_ / "last.txt");
  // 25 rows of 80 spaces and a line end make 2025 bytes, and row i starts at byte i * 81. A
  // leftover frame character would take three bytes in UTF-8 and change the size.
  ASSERT_EQ(last.size(), 25u * 81u);
  for (size_t i = 0; i < 25; ++i) EXPECT_EQ(last.substr(i * 81, 81), std::string(80, ' ') + "\n");

  // A script used up in the main menu: the menu is the last screen.
  testing::WriteFile(circuit_ / "keys.txt", "{Tab}{Tab}");
  run = Start({"--keys", "keys.txt", "--screen", "last.txt", "zab7", "save", "1"});
  // Running out of keys is no normal end: the status is not 0 and the reason goes to the standard
  // error, as plain text without an escape byte.
  EXPECT_NE(run->WaitForExit().ShellStatus(), 0);
  EXPECT_FALSE(run->OutputContains("\x1b")) << run->Output();
  EXPECT_TRUE(run->OutputContains("the key script ended")) << run->Output();
  last = testing::ReadFile(circuit_ / "last.txt");
  EXPECT_NE(last.find("Please make your choice !"), std::string::npos) << last;
  // Frame characters take several bytes, so these rows have no fixed length and are searched
  // instead of cut at multiples of 81.
  EXPECT_NE(last.find("\u2554"), std::string::npos) << "the menu box's frame";
  EXPECT_NE(last.find(std::string(26, ' ') + "ZAB 7 Booktune - Build 4.108" + std::string(26, ' ') + "\n"),
            std::string::npos)
      << last;
}

// One failing command line: `what` labels a failed check, `options` go before the zab7 words, and
// `message` must follow "Booktune stopped: " in the output.
struct OptionFailure {
  std::string what;
  std::vector<std::string> options;
  std::string message;
};

TEST_F(ProgramTest, AKeyScriptOrScreenFileThatFailsEndsWithStatus1AndNamesIt) {
  // This script is valid, so the cases that use it can fail only through their screen file.
  testing::WriteFile(circuit_ / "keys.txt", "{Alt+O}");
  fs::create_directory(circuit_ / "folder");
  const std::vector<OptionFailure> cases = {
      {"key script is a folder", {"--keys", "folder"}, "cannot read the key script folder: Is a directory"},
      {"key script is missing", {"--keys", "none.txt"}, "cannot read the key script none.txt: No such file"},
      {"screen file is a folder", {"--keys", "keys.txt", "--screen", "folder"},
       "cannot write the screen file folder: Is a directory"},
      {"screen file in a missing folder", {"--keys", "keys.txt", "--screen", "gone/last.txt"},
       "cannot write the screen file gone/last.txt: No such file"},
      {"screen file on a full device", {"--keys", "keys.txt", "--screen", "/dev/full"},
       "cannot write the screen file /dev/full: No space left on device"},
  };
  for (const OptionFailure& c : cases) {
    std::vector<std::string> arguments = c.options;
    for (const char* word : {"zab7", "fresh", "1"}) arguments.push_back(word);
    auto run = Start(arguments);
    ExitStatus status = run->WaitForExit();
    EXPECT_EQ(status.ShellStatus(), 1) << c.what;
    // The message is looked for as a part of the output, so "No such file" also matches the
    // system's longer wording.
    EXPECT_TRUE(run->OutputContains("Booktune stopped: " + c.message)) << c.what << "\n" << run->Output();
    // options[1] is the key script's name. When the script is what fails, the folder "fresh" must
    // not exist, which shows that the program proper never began. The screen file cases make no
    // such check.
    if (c.options[1] != "keys.txt") {
      EXPECT_FALSE(fs::exists(circuit_ / "fresh")) << c.what << ": the program ran";
    }
    // The next case must not find this one's folder. A missing path is no error for fs::remove,
    // which takes a folder only when it is empty.
    fs::remove(circuit_ / "fresh");
  }
}

TEST_F(ProgramTest, AKeyScriptMayBeAPipe) {
  ASSERT_EQ(::mkfifo((circuit_ / "keys.pipe").c_str(), 0644), 0);
  // The program is started before the pipe is opened for writing, because that open blocks until
  // there is a reader.
  auto run = Start({"--keys", "keys.pipe", "zab7", "save", "1"});
  {
    // Leaving the block closes the pipe, which gives the reader its end of file.
    std::ofstream pipe(circuit_ / "keys.pipe");
    pipe << "{Alt+O}";
  }
  EXPECT_EQ(run->WaitForExit().ShellStatus(), 0) << run->Output();
}

TEST_F(ProgramTest, ACommandLineFolderWithWildcardsIsNotCreated) {
  testing::WriteFile(circuit_ / "keys.txt", "{Alt+O}");
  auto run = Start({"--keys", "keys.txt", "zab7", "sa*ve?", "1"});
  // Such a name is passed over, not refused: the run still ends with status 0.
  EXPECT_EQ(run->WaitForExit().ShellStatus(), 0) << run->Output();
  EXPECT_FALSE(fs::exists(circuit_ / "sa*ve?"));
}

// The resident size of this process, from the system's account of its pages.
long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  // The first two fields are the total and the resident size, both in pages. With pages of 4096
  // bytes, 1000 resident pages give 4000 KiB. If the file cannot be read, the result is 0.
  statm >> size >> resident;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

TEST_F(ProgramTest, AnEndlessNumberLineCostsNoMemory) {
  // card.inf: the count, then half a gigabyte without a line end (a sparse file: no disk).
  {
    // The block closes the stream, so "45" is in the file before truncate lengthens it. The added
    // part reads as NUL bytes, which hold no line end.
    std::ofstream info(circuit_ / "card.inf", std::ios::binary | std::ios::trunc);
    info << "45";
  }
  constexpr off_t kLength = off_t(512) << 20;
  ASSERT_EQ(::truncate((circuit_ / "card.inf").c_str(), kLength), 0);
  testing::WriteFile(circuit_ / "keys.txt", "{Alt+O}");
  // A child's peak counts the memory it shared with this process until it started the
  // program, so the figure says something only while this process is small.
  if (ResidentKiB() > 128L * 1024)
    GTEST_SKIP() << "this test process holds " << ResidentKiB() << " KiB; run the test alone";
  auto run = Start({"--keys", "keys.txt", "zab7", "save", "1"});
  // The program may have to read through all 512 MiB, so it gets a full minute.
  ExitStatus status = run->WaitForExit(60000ms);
  ASSERT_EQ(status.ShellStatus(), 0) << run->Output();
  // 256 MiB is half the line's length, so a program that kept the whole line in memory would go
  // over the limit.
  EXPECT_LT(status.peakResidentKiB, 256L * 1024) << "peak resident size in KiB";
}

TEST_F(ProgramTest, ATerminalThatCannotPlaceTheCursorIsRefusedBeforeAnythingIsDrawn) {
  auto run = Start({"zab7", "save", "1"}, {"TERM=dumb"});
  EXPECT_EQ(run->WaitForExit().ShellStatus(), 1);
  EXPECT_TRUE(run->OutputContains("cannot place the cursor")) << run->Output();
  EXPECT_FALSE(run->ScreenContains("ZAB 7 Booktune")) << run->ScreenText();
  // The refusal comes before the disk is touched as well as before the screen is drawn.
  EXPECT_FALSE(fs::exists(circuit_ / "save"));
}

TEST_F(ProgramTest, CtrlCEndsTheProgramWhileTheTerminalIsTooSmall) {
  // Started without the fixture's Start, which has no way to set the terminal's size. 24 rows are
  // one short of the 25 needed.
  TerminalOptions options;
  options.workingDirectory = circuit_.string();
  options.rows = 24;
  TerminalRun run(ProgramPath(), {"zab7", "save", "1"}, options);
  ASSERT_TRUE(run.WaitForText("Ctrl+C")) << run.ScreenText();
  EXPECT_TRUE(run.ScreenContains("at least 80 x 25")) << run.ScreenText();
  EXPECT_TRUE(run.ScreenContains("this one is 80 x 24")) << run.ScreenText();
  run.Send("o");  // thrown away: the menu cannot be seen
  // Had the "o" been kept for the menu, the program could end with status 0 instead of the 130
  // expected below, which is 128 plus 2, the number of SIGINT.
  run.Send(keys::kCtrlC);
  ExitStatus status = run.WaitForExit();
  ASSERT_TRUE(status.finished) << "Ctrl+C did not end the program";
  EXPECT_EQ(status.ShellStatus(), 130);
  ExpectTerminalGivenBack(run);
}

TEST_F(ProgramTest, EverySignalThatEndsTheProgramGivesTheTerminalBack) {
  const int realTime = SIGRTMIN + 3;
  for (int signal : {SIGTERM, SIGHUP, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGTRAP, SIGXCPU,
                     SIGPIPE, SIGSYS, realTime}) {
    // Each signal ends its program, so each gets a new one.
    auto run = Start({"zab7", "save", "1"});
    ASSERT_TRUE(AtMainMenu(*run)) << signal;
    run->Kill(signal);
    ExitStatus status = run->WaitForExit();
    ASSERT_TRUE(status.finished) << "signal " << signal;
    // The shell's convention for an end by signal: SIGTERM, number 15, gives 143.
    EXPECT_EQ(status.ShellStatus(), 128 + signal) << "signal " << signal;
    // Adds the signal's number to failures reported inside ExpectTerminalGivenBack, which is not
    // told it.
    SCOPED_TRACE("signal " + std::to_string(signal));
    ExpectTerminalGivenBack(*run);
  }
}

TEST_F(ProgramTest, AStopGivesTheTerminalBackAndContinuingTakesItAgainAndRedraws) {
  auto run = Start({"zab7", "save", "1"});
  ASSERT_TRUE(AtMainMenu(*run));
  run->Kill(SIGTSTP);
  // The signal is handled at some later moment, so the change is waited for; the checks after it
  // then look at the restored terminal.
  ASSERT_TRUE(run->WaitUntil([&] { return !run->AlternateScreen(); })) << "still on the alternate screen";
  EXPECT_EQ(run->ModeAtEnd(modes::kMouseOn, modes::kMouseOff), TerminalRun::Mode::kOff);
  EXPECT_TRUE(run->CursorVisible());
  EXPECT_FALSE(run->ScreenContains("Please make your choice !"));
  auto stopped = [&] {
    std::string stat = testing::ReadFile("/proc/" + std::to_string(run->Pid()) + "/stat");
    // The state letter follows the process name, which stands in parentheses and may contain some
    // itself, hence the search from the end: in "12 (a) b) T 1" the last ")" is followed by " T",
    // stopped. An empty read finds none and counts as not stopped yet.
    size_t after = stat.rfind(')');
    return after != std::string::npos && stat.compare(after, 3, ") T") == 0;
  };
  // The terminal is given back before the process stops. A SIGCONT sent in between could be spent
  // too early and leave the program stopped for good.
  ASSERT_TRUE(run->WaitUntil(stopped)) << "the program did not stop";

  run->Kill(SIGCONT);
  ASSERT_TRUE(run->WaitUntil([&] { return run->AlternateScreen(); })) << "the terminal was not taken again";
  ASSERT_TRUE(run->WaitForText("Please make your choice !")) << run->ScreenText();
  EXPECT_EQ(run->ModeAtEnd(modes::kMouseOn, modes::kMouseOff), TerminalRun::Mode::kOn);
  EXPECT_NE(run->RowText(25).find("ZAB 7 Booktune"), std::string::npos) << run->ScreenText();
  // Ending with a click instead of a key shows that mouse reports reach the program again.
  run->Click(19, 40);
  EXPECT_EQ(run->WaitForExit().ShellStatus(), 0);
  ExpectTerminalGivenBack(*run);
}

}  // namespace
}  // namespace booktune::e2e
