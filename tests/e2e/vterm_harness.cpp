/*
 * Forks a program onto a pseudo terminal and keeps two records of what it writes: the raw bytes in
 * output_ and the screen that libvterm builds from them. Everything the program prints enters
 * through ReadSome, so the screen, the cursor state and output_ change just while some call is
 * reading. The waiting methods are loops around ReadSome and CheckChild, which records the exit
 * status once. Input goes the other way, from Send into the master side of the terminal, and
 * replies libvterm makes to queries take the same descriptor. The screen getters read the
 * emulator's present state, so a test waits or pumps before it looks.
 */
#include "e2e/vterm_harness.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "terminal/cp437.h"

namespace booktune::e2e {

namespace {

using Clock = std::chrono::steady_clock;

// An entry is split at its first "=", so "A=b=c" sets A to "b=c". An entry without "=" removes
// that variable instead. It changes the calling process, which is why the constructor runs it in
// the child, after the defaults it may override.
void PutEnvironment(const std::vector<std::string>& entries) {
  for (const std::string& entry : entries) {
    size_t eq = entry.find('=');
    if (eq == std::string::npos) {
      unsetenv(entry.c_str());
    } else {
      setenv(entry.substr(0, eq).c_str(), entry.substr(eq + 1).c_str(), 1);
    }
  }
}

}  // namespace

struct TerminalRun::Impl {
  VTerm* vt = nullptr;
  VTermScreen* screen = nullptr;
  bool cursorVisible = true;
  bool altScreen = false;
  int master = -1;
  VTermScreenCallbacks callbacks{};

  // libvterm calls this while vterm_input_write parses output, so both flags are as fresh as the
  // last read. Returning 1 tells the library the property was handled.
  static int SetTermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* self = static_cast<Impl*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible = value->boolean != 0;
    if (prop == VTERM_PROP_ALTSCREEN) self->altScreen = value->boolean != 0;
    return 1;
  }

  // Answers the terminal sends back (device attributes, cursor reports) go to the program.
  static void Output(const char* bytes, size_t length, void* user) {
    auto* self = static_cast<Impl*>(user);
    // master stays -1 until the fork has succeeded, so anything the emulator emits during its
    // setup is dropped here.
    while (length > 0 && self->master >= 0) {
      ssize_t written = write(self->master, bytes, length);
      if (written <= 0) return;
      bytes += written;
      length -= size_t(written);
    }
  }

  VTermScreenCell Cell(int row, int column) const {
    VTermScreenCell cell{};
    // Callers count from 1 and libvterm from 0: cell (1, 1) is read at position (0, 0).
    VTermPos pos{row - 1, column - 1};
    vterm_screen_get_cell(screen, pos, &cell);
    return cell;
  }
};

namespace {

std::string NewFolder() {
  std::string name = (std::filesystem::temp_directory_path() / "booktune-run.XXXXXX").string();
  // mkdtemp replaces the six X's in place, so the string must be writable and afterwards holds the
  // real folder name.
  if (::mkdtemp(name.data()) == nullptr) {
    throw std::runtime_error(std::string("mkdtemp: ") + std::strerror(errno));
  }
  return name;
}

}  // namespace

TerminalRun::TerminalRun(const std::string& program, const std::vector<std::string>& arguments,
                         const TerminalOptions& options)
    : impl_(new Impl), rows_(options.rows), columns_(options.columns) {
  impl_->vt = vterm_new(rows_, columns_);
  vterm_set_utf8(impl_->vt, 1);
  impl_->screen = vterm_obtain_screen(impl_->vt);
  impl_->callbacks.settermprop = &Impl::SetTermProp;
  vterm_screen_set_callbacks(impl_->screen, &impl_->callbacks, impl_);
  // Without this libvterm ignores switches to the alternate screen, and AlternateScreen() could
  // not report them.
  vterm_screen_enable_altscreen(impl_->screen, 1);
  vterm_screen_reset(impl_->screen, 1);
  vterm_output_set_callback(impl_->vt, &Impl::Output, impl_);

  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows_);
  size.ws_col = static_cast<unsigned short>(columns_);
  std::string folder = options.workingDirectory;
  // ownFolder_ is set just when the folder was made here. The destructor deletes what it names, so
  // a folder passed in by the caller is left alone.
  if (folder.empty()) folder = ownFolder_ = NewFolder();
  // The size goes in with the fork, so the program finds the right rows and columns from its first
  // query on.
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
  if (pid_ == 0) {
    // The child leaves through _exit, so it does not run the test process's exit handlers or flush
    // its copied stream buffers. 126 means the folder could not be entered and 127 below that the
    // program could not be started. Because the folder changes first, a relative program path is
    // looked up inside it.
    if (chdir(folder.c_str()) != 0) _exit(126);
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    // Both of these would take precedence over LANG and could undo the UTF-8 setting.
    unsetenv("LC_ALL");
    unsetenv("LC_CTYPE");
    unsetenv("TMUX");
    PutEnvironment(options.environment);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    // execv needs the list to end in a null pointer. The pointers stay good because program and
    // arguments outlive the call.
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  impl_->master = master_;
  // ReadSome reads until nothing is left, which needs a read that fails with EAGAIN instead of
  // blocking.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

TerminalRun::~TerminalRun() {
  // Once the status has been collected the process id may belong to another process, so it must
  // not be signalled. The waitpid reaps the child and makes sure it has ended before its folder is
  // removed below.
  if (pid_ > 0 && !status_.finished) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
  impl_->master = -1;
  vterm_free(impl_->vt);
  delete impl_;
  std::error_code ignored;
  if (!ownFolder_.empty()) std::filesystem::remove_all(ownFolder_, ignored);
}

// --- input ---------------------------------------------------------------------------

void TerminalRun::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = write(master_, bytes.data(), bytes.size());
    // A full input queue can mean the program is itself stuck writing output. Reading some of it
    // lets the program go on and take its input, where a plain retry could wait forever.
    if (written < 0 && (errno == EAGAIN || errno == EINTR)) {
      ReadSome(10);
      continue;
    }
    if (written <= 0) return;
    bytes.remove_prefix(size_t(written));
  }
}

// In an SGR report the column comes before the row, and the last letter tells press from release.
// A left click at row 5, column 38 sends "0;38;5M" and then "0;38;5m" after the prefix.
void TerminalRun::SendMouse(int code, int row, int column, bool release) {
  Send("\x1b[<" + std::to_string(code) + ";" + std::to_string(column) + ";" + std::to_string(row) +
       (release ? "m" : "M"));
}

void TerminalRun::Press(int row, int column, Button button) { SendMouse(int(button), row, column, false); }
void TerminalRun::Release(int row, int column, Button button) { SendMouse(int(button), row, column, true); }
// 32 marks motion and 3 stands for no button, which gives 35. A drag with the right button is 32 +
// 2 = 34.
void TerminalRun::Move(int row, int column) { SendMouse(35, row, column, false); }
void TerminalRun::Drag(int row, int column, Button button) { SendMouse(32 + int(button), row, column, false); }

void TerminalRun::Click(int row, int column, Button button) {
  Press(row, column, button);
  Release(row, column, button);
}

void TerminalRun::Resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  // The emulator is resized before the program hears of it, so the redraw that follows lands on a
  // screen of the new size.
  vterm_set_size(impl_->vt, rows, columns);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(master_, TIOCSWINSZ, &size);  // the kernel sends SIGWINCH to the foreground group
}

void TerminalRun::Kill(int signal) {
  if (pid_ > 0 && !status_.finished) kill(pid_, signal);
}

// --- reading and waiting -------------------------------------------------------------

bool TerminalRun::ReadSome(int timeoutMs) {
  if (master_ < 0) return false;
  pollfd fd{master_, POLLIN, 0};
  if (poll(&fd, 1, timeoutMs) <= 0) return false;
  bool any = false;
  char buffer[8192];
  for (;;) {
    ssize_t count = read(master_, buffer, sizeof buffer);
    if (count <= 0) break;  // EAGAIN: drained; EIO: the program closed the terminal
    output_.append(buffer, size_t(count));
    vterm_input_write(impl_->vt, buffer, size_t(count));
    any = true;
  }
  if (!any) {
    // Hang-up with nothing to read: the program has gone; do not spin on the poll.
    if (fd.revents & (POLLHUP | POLLERR)) {
      CheckChild(false);
      if (!status_.finished) usleep(1000);
    }
  }
  return any;
}

void TerminalRun::CheckChild(bool block) {
  if (status_.finished || pid_ <= 0) return;
  int raw = 0;
  rusage usage{};
  // Without block, wait4 returns 0 while the program runs and the status stays untouched. wait4 is
  // used because it also reports the resource usage of this one child.
  pid_t done = wait4(pid_, &raw, block ? 0 : WNOHANG, &usage);
  if (done != pid_) return;
  status_.finished = true;
  status_.peakResidentKiB = usage.ru_maxrss;
  if (WIFEXITED(raw)) {
    status_.exited = true;
    status_.code = WEXITSTATUS(raw);
  } else if (WIFSIGNALED(raw)) {
    // ShellStatus adds 128 to this, so a program ended by SIGKILL (9) shows as 137.
    status_.signal = WTERMSIG(raw);
  }
}

void TerminalRun::Pump() {
  while (ReadSome(0)) {
  }
}

bool TerminalRun::WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  auto deadline = Clock::now() + timeout;
  for (;;) {
    // The condition is tested on fresh output before the deadline is looked at, so even a zero
    // timeout tests it once.
    Pump();
    if (condition()) return true;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    CheckChild(false);
    if (status_.finished) {
      // The program may have written its last output between the pump above and its exit. After
      // this final read nothing more can come, so the answer is given without waiting out the
      // timeout.
      Pump();
      return condition();
    }
    // The slice is capped at 20 ms, so a silent program's exit is noticed soon, and it never runs
    // past the time left.
    ReadSome(int(std::min<long long>(left.count(), 20)));
  }
}

// A text can show before the rest of the frame that brings it has arrived: once it shows,
// the rest of that burst of output is read too.
bool TerminalRun::WaitForText(std::string_view utf8, std::chrono::milliseconds timeout) {
  if (!WaitUntil([&] { return ScreenContains(utf8); }, timeout)) return false;
  WaitForQuiet(kFrameSettle, 1000ms);
  return true;
}

bool TerminalRun::WaitForTextGone(std::string_view utf8, std::chrono::milliseconds timeout) {
  if (!WaitUntil([&] { return !ScreenContains(utf8); }, timeout)) return false;
  WaitForQuiet(kFrameSettle, 1000ms);
  return true;
}

void TerminalRun::WaitForQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout) {
  auto deadline = Clock::now() + timeout;
  // The quiet time counts from the call, and each read that brings bytes starts it again. A
  // program that keeps writing is left at the deadline.
  auto lastOutput = Clock::now();
  while (Clock::now() < deadline && Clock::now() - lastOutput < quiet) {
    if (ReadSome(5)) lastOutput = Clock::now();
  }
}

ExitStatus TerminalRun::WaitForExit(std::chrono::milliseconds timeout) {
  auto deadline = Clock::now() + timeout;
  while (!status_.finished && Clock::now() < deadline) {
    // Reading goes on during the wait, since a program blocked on a full terminal buffer could
    // never reach its exit. On a timeout the status comes back with finished still false.
    ReadSome(10);
    CheckChild(false);
  }
  Pump();
  return status_;
}

// --- the screen ----------------------------------------------------------------------

std::string TerminalRun::CellText(int row, int column) const {
  std::string out;
  if (row < 1 || row > rows_ || column < 1 || column > columns_) return out;
  VTermScreenCell cell = impl_->Cell(row, column);
  // A cell can hold a base character followed by combining marks, and the list ends at the first
  // 0.
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) terminal::AppendUtf8(out, cell.chars[i]);
  return out.empty() ? " " : out;
}

// A position found in this string counts bytes, not columns, since box-drawing and other non-ASCII
// characters take several bytes each.
std::string TerminalRun::RowText(int row) const {
  std::string out;
  for (int column = 1; column <= columns_; ++column) {
    out += CellText(row, column);
  }
  return out;
}

std::string TerminalRun::ScreenText() const {
  std::string out;
  for (int row = 1; row <= rows_; ++row) {
    if (row > 1) out += '\n';
    out += RowText(row);
  }
  return out;
}

// Rows are searched one at a time, so a text that wraps onto the next row is not found.
bool TerminalRun::ScreenContains(std::string_view utf8) const {
  for (int row = 1; row <= rows_; ++row) {
    if (RowText(row).find(utf8) != std::string::npos) return true;
  }
  return false;
}

int TerminalRun::Foreground(int row, int column) const {
  VTermScreenCell cell = impl_->Cell(row, column);
  // A direct RGB colour has no palette index and gives -1 too, just like the default colour.
  if (VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) || !VTERM_COLOR_IS_INDEXED(&cell.fg)) return -1;
  return cell.fg.indexed.idx;
}

int TerminalRun::Background(int row, int column) const {
  VTermScreenCell cell = impl_->Cell(row, column);
  if (VTERM_COLOR_IS_DEFAULT_BG(&cell.bg) || !VTERM_COLOR_IS_INDEXED(&cell.bg)) return -1;
  return cell.bg.indexed.idx;
}

bool TerminalRun::Bold(int row, int column) const { return impl_->Cell(row, column).attrs.bold != 0; }
bool TerminalRun::Reverse(int row, int column) const { return impl_->Cell(row, column).attrs.reverse != 0; }
bool TerminalRun::CursorVisible() const { return impl_->cursorVisible; }
bool TerminalRun::AlternateScreen() const { return impl_->altScreen; }

// --- output --------------------------------------------------------------------------

bool TerminalRun::OutputContains(std::string_view bytes) const { return output_.find(bytes) != std::string::npos; }

TerminalRun::Mode TerminalRun::ModeAtEnd(std::string_view on, std::string_view off) const {
  const size_t lastOn = output_.rfind(on);
  const size_t lastOff = output_.rfind(off);
  if (lastOn == std::string::npos && lastOff == std::string::npos) return Mode::kNeverSwitched;
  if (lastOff == std::string::npos) return Mode::kOn;
  if (lastOn == std::string::npos) return Mode::kOff;
  // With the last switch-on at byte 10 and the last switch-off at byte 200, the mode ends off.
  return lastOn > lastOff ? Mode::kOn : Mode::kOff;
}

}  // namespace booktune::e2e
