// Runs a program in a pseudo terminal whose screen is emulated by libvterm, so that a test
// can drive it as a person at a terminal would and read the screen back cell by cell.
//
//   e2e::TerminalRun run(program, {"arg1", "arg2"}, {.workingDirectory = dir});
//   ASSERT_TRUE(run.WaitForText("Main menu"));   // polls the screen until the text shows
//   run.Send("\r");                              // bytes as the keyboard sends them
//   run.Click(5, 38);                            // SGR mouse report: press and release
//   EXPECT_EQ(run.Foreground(5, 38), 15);        // palette index, -1 for the default
//   ExitStatus status = run.WaitForExit();       // exit code or signal
//   EXPECT_TRUE(run.Output().find("\x1b[?1000l") != std::string::npos);
//
// The program starts at once (constructor), with TERM=xterm-256color and LANG=C.UTF-8 (plus
// any extra environment) and the given working directory. Rows and columns are 1-based as
// on the program's own screen. Nothing waits for a fixed time: every Wait... call reads
// the program's output until its condition holds or its timeout passes, and returns
// whether the condition held. The destructor kills a program that is still running.
// Keys: the byte sequences of an xterm are in e2e::keys below.
#pragma once

#include <sys/types.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace booktune::e2e {

using namespace std::chrono_literals;

// How long output must pause before a frame counts as complete.
inline constexpr std::chrono::milliseconds kFrameSettle = 30ms;

struct TerminalOptions {
  int rows = 25;
  int columns = 80;
  // "" runs the program in a new empty folder of its own, removed at the end, so that what
  // it writes (screen saves) never meets a program of another test running beside it.
  std::string workingDirectory;
  std::vector<std::string> environment;  // extra "NAME=value" entries (override the defaults)
};

struct ExitStatus {
  bool finished = false;  // false: still running when the wait ended
  bool exited = false;    // ended by exit(); code holds the status
  int code = -1;
  int signal = 0;         // ended by this signal
  long peakResidentKiB = 0;  // the program's own peak resident size, once it has ended
  // Exit code, or 128 + signal, or -1 while running: what a shell would show as $?.
  int ShellStatus() const { return exited ? code : (signal != 0 ? 128 + signal : -1); }
};

enum class Button { kLeft = 0, kMiddle = 1, kRight = 2 };

class TerminalRun {
 public:
  TerminalRun(const std::string& program, const std::vector<std::string>& arguments,
              const TerminalOptions& options = {});
  ~TerminalRun();
  TerminalRun(const TerminalRun&) = delete;
  TerminalRun& operator=(const TerminalRun&) = delete;

  // --- input ---
  void Send(std::string_view bytes);
  // SGR (1006) mouse reports at a cell.
  void Press(int row, int column, Button button = Button::kLeft);
  void Release(int row, int column, Button button = Button::kLeft);
  void Move(int row, int column);           // motion with no button held
  void Drag(int row, int column, Button button = Button::kLeft);  // motion, button held
  void Click(int row, int column, Button button = Button::kLeft);  // press + release
  // Changes the terminal's size (the program gets SIGWINCH).
  void Resize(int rows, int columns);
  // Sends a signal to the program.
  void Kill(int signal);

  // --- waiting (each reads the program's output meanwhile) ---
  // Waits for the text, then for the rest of the output burst that brought it.
  bool WaitForText(std::string_view utf8, std::chrono::milliseconds timeout = 5000ms);
  bool WaitForTextGone(std::string_view utf8, std::chrono::milliseconds timeout = 5000ms);
  bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 5000ms);
  // Reads until the program has written nothing for the quiet time (or timeout passed).
  void WaitForQuiet(std::chrono::milliseconds quiet = 100ms, std::chrono::milliseconds timeout = 5000ms);
  // Waits for the program to end, reading its output to the end.
  ExitStatus WaitForExit(std::chrono::milliseconds timeout = 5000ms);
  // Reads whatever output is there now, without waiting.
  void Pump();

  // --- the screen ---
  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  // The cell's character as UTF-8; " " for an empty cell, "" off the screen.
  std::string CellText(int row, int column) const;
  std::string RowText(int row) const;  // one character per cell
  std::string ScreenText() const;                   // rows joined by "\n"
  bool ScreenContains(std::string_view utf8) const;
  int Foreground(int row, int column) const;  // palette index 0-255, -1 default colour
  int Background(int row, int column) const;
  bool Bold(int row, int column) const;
  bool Reverse(int row, int column) const;
  bool CursorVisible() const;
  bool AlternateScreen() const;  // is the program on the alternate screen now

  // --- what the program wrote ---
  const std::string& Output() const { return output_; }
  size_t OutputSize() const { return output_.size(); }
  bool OutputContains(std::string_view bytes) const;
  // How the output leaves a mode that `on` switches on and `off` switches off: never
  // switched either way, or as the later of the last `on` and the last `off` left it.
  enum class Mode { kNeverSwitched, kOn, kOff };
  Mode ModeAtEnd(std::string_view on, std::string_view off) const;

  pid_t Pid() const { return pid_; }
  bool Running() const { return !status_.finished; }

 private:
  bool ReadSome(int timeoutMs);
  void CheckChild(bool block);
  void SendMouse(int code, int row, int column, bool release);

  struct Impl;
  Impl* impl_ = nullptr;
  int master_ = -1;
  pid_t pid_ = -1;
  int rows_;
  int columns_;
  std::string output_;
  ExitStatus status_;
  std::string ownFolder_;
};

// Byte sequences an xterm sends for the keys.
namespace keys {
inline constexpr std::string_view kEnter = "\r";
inline constexpr std::string_view kTab = "\t";
inline constexpr std::string_view kShiftTab = "\x1b[Z";
inline constexpr std::string_view kEsc = "\x1b";
inline constexpr std::string_view kBackspace = "\x7f";
inline constexpr std::string_view kCtrlBackspace = "\x08";
inline constexpr std::string_view kCtrlEnter = "\n";
inline constexpr std::string_view kCtrlC = "\x03";
inline constexpr std::string_view kUp = "\x1b[A";
inline constexpr std::string_view kDown = "\x1b[B";
inline constexpr std::string_view kRight = "\x1b[C";
inline constexpr std::string_view kLeft = "\x1b[D";
inline constexpr std::string_view kHome = "\x1b[H";
inline constexpr std::string_view kEnd = "\x1b[F";
inline constexpr std::string_view kPgUp = "\x1b[5~";
inline constexpr std::string_view kPgDn = "\x1b[6~";
inline constexpr std::string_view kDelete = "\x1b[3~";
inline constexpr std::string_view kCtrlLeft = "\x1b[1;5D";
inline constexpr std::string_view kCtrlRight = "\x1b[1;5C";
inline constexpr std::string_view kCtrlDelete = "\x1b[3;5~";
// Alt plus a letter or digit: ESC then the key.
inline std::string Alt(char c) { return std::string("\x1b") + c; }
}  // namespace keys

// Mode switches worth checking at the end of a run.
namespace modes {
inline constexpr std::string_view kMouseOn = "\x1b[?1000h";
inline constexpr std::string_view kMouseOff = "\x1b[?1000l";
inline constexpr std::string_view kDragOn = "\x1b[?1002h";
inline constexpr std::string_view kDragOff = "\x1b[?1002l";
inline constexpr std::string_view kAltScreenOn = "\x1b[?1049h";
inline constexpr std::string_view kAltScreenOff = "\x1b[?1049l";
inline constexpr std::string_view kCursorShown = "\x1b[?25h";
inline constexpr std::string_view kCursorHidden = "\x1b[?25l";
inline constexpr std::string_view kMotionOn = "\x1b[?1003h";
inline constexpr std::string_view kMotionOff = "\x1b[?1003l";
inline constexpr std::string_view kMetaSendsEscapeOn = "\x1b[?1036h";
inline constexpr std::string_view kMetaSendsEscapeOff = "\x1b[?1036l";
}  // namespace modes

// After a run on the terminal console: every mode it switched on (mouse and drag reports,
// Alt as ESC, the alternate screen, the hidden cursor) is switched off again. The mouse
// and Alt modes must have been switched on, so that a console that never set them up
// cannot pass.
inline void ExpectTerminalGivenBack(const TerminalRun& run) {
  using Mode = TerminalRun::Mode;
  EXPECT_EQ(run.ModeAtEnd(modes::kMouseOn, modes::kMouseOff), Mode::kOff) << "mouse reports";
  EXPECT_EQ(run.ModeAtEnd(modes::kDragOn, modes::kDragOff), Mode::kOff) << "drag reports";
  EXPECT_NE(run.ModeAtEnd(modes::kMotionOn, modes::kMotionOff), Mode::kOn) << "motion reports";
  EXPECT_EQ(run.ModeAtEnd(modes::kMetaSendsEscapeOn, modes::kMetaSendsEscapeOff), Mode::kOff)
      << "Alt as ESC";
  EXPECT_FALSE(run.AlternateScreen()) << "still on the alternate screen";
  EXPECT_TRUE(run.CursorVisible()) << "cursor left hidden";
}

}  // namespace booktune::e2e
