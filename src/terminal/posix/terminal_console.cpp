/*
 * Drives a real terminal: curses draws, while input and mouse switching go past curses straight to
 * the file descriptors. The constructor arms the signal guard, starts curses, sets modes and
 * colours and turns the mouse on; Shutdown undoes this in reverse and disarms the guard last.
 * Frames go from SendFrame through CursesWriter to DrawCell, which turns a CP437 byte and a PC
 * attribute into a curses cell. ReadInput polls, feeds the bytes to decoder_ and queues what comes
 * out. Whatever changes the mouse reports must also call UpdateResume, or a stop and continue
 * would bring back the old state.
 */
#include "terminal/posix/terminal_console.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

#include "terminal/cp437.h"
#include "terminal/posix/terminal_guard.h"

namespace booktune::terminal {

namespace {

constexpr int kInput = STDIN_FILENO;
constexpr int kOutput = STDOUT_FILENO;

// Button reports, drag reports, SGR coordinates; Alt sends ESC rather than the eighth bit.
constexpr const char* kMouseOn = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
// Also ends any-motion reports (1003), which kMouseOn does not start but PointerShapeShown may
// have.
constexpr const char* kMouseOff = "\x1b[?1003l\x1b[?1002l\x1b[?1006l\x1b[?1000l";
constexpr const char* kMetaSendsEscapeOn = "\x1b[?1036h";
constexpr const char* kMetaSendsEscapeOff = "\x1b[?1036l";
constexpr const char* kAnyMotionOn = "\x1b[?1003h";
constexpr const char* kAnyMotionOff = "\x1b[?1003l";

// Times the pause after ESC, so it uses a clock that setting the system time cannot move.
double MonotonicSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Local time with its fraction: 10:30:15.5 gives 37815.5.
double SecondsSinceMidnight() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  time_t seconds = now.tv_sec;
  tm local{};
  localtime_r(&seconds, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + double(now.tv_nsec) / 1e9;
}

// PC colour numbers have blue in bit 0 and red in bit 2; curses the other way round.
short CursesColour(int pc) {
  // Bits 0 and 2 change places, bits 1 and 3 stay: PC 1 becomes 4, and PC 12 (1100) becomes 9
  // (1001).
  return short(((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2) | (pc & 8));
}

std::string TerminfoString(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  // tigetstr answers null for an absent capability and -1 for a name that is not a string
  // capability. Both become "", so callers can append the result unchecked. The terminal
  // description must be loaded first, which newterm does.
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return "";
  return value;
}

// The forced setting wins, then a mouse entry in terminfo, then the name in TERM.
bool MouseWanted(std::optional<bool> forced) {
  if (forced) return *forced;
  if (!TerminfoString("kmous").empty()) return true;
  const char* term = std::getenv("TERM");
  if (term == nullptr) return false;
  for (const char* family : {"xterm", "screen", "tmux", "rxvt", "vte", "foot", "kitty", "alacritty"}) {
    // A substring is enough, so "xterm-256color" matches "xterm".
    if (std::strstr(term, family) != nullptr) return true;
  }
  return false;
}

// The line-drawing character a CP437 frame glyph falls back to without Unicode.
const cchar_t* AcsFor(std::uint8_t ch) {
  // Single, double and mixed frames share one set of line characters, so their difference is lost
  // here.
  switch (ch) {
    case 179: case 186: return WACS_VLINE;
    case 196: case 205: return WACS_HLINE;
    case 218: case 201: case 213: case 214: return WACS_ULCORNER;
    case 191: case 187: case 184: case 183: return WACS_URCORNER;
    case 192: case 200: case 212: case 211: return WACS_LLCORNER;
    case 217: case 188: case 190: case 189: return WACS_LRCORNER;
    case 195: case 204: case 198: case 199: return WACS_LTEE;
    case 180: case 185: case 181: case 182: return WACS_RTEE;
    case 194: case 203: case 209: case 210: return WACS_TTEE;
    case 193: case 202: case 207: case 208: return WACS_BTEE;
    case 197: case 206: case 215: case 216: return WACS_PLUS;
    case 176: case 177: return WACS_CKBOARD;
    case 178: case 219: return WACS_BLOCK;
    case 254: return WACS_BULLET;
    case 248: return WACS_DEGREE;
    case 241: return WACS_PLMINUS;
    case 243: return WACS_LEQUAL;
    case 242: return WACS_GEQUAL;
    case 227: return WACS_PI;
    default: return nullptr;
  }
}

}  // namespace

TerminalConsole::TerminalConsole() : TerminalConsoleBase("terminal") {
  if (!isatty(kInput) || !isatty(kOutput)) {
    throw TerminalUnavailable("standard input and output must be a terminal");
  }
  // Must come before newterm, because curses takes its character encoding from the locale.
  std::setlocale(LC_CTYPE, "");
  utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;

  // Read before curses changes anything: these are the modes the guard puts back after a signal.
  termios original{};
  tcgetattr(kInput, &original);
  // The guard goes in first, so that curses leaves SIGINT, SIGTERM and SIGWINCH to us.
  ArmTerminalGuard(kInput, kOutput, original, std::string(kMouseOff) + kMetaSendsEscapeOff);
  // newterm reports failure by returning null, where initscr would end the process, so the caller
  // can get an exception.
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    DisarmTerminalGuard();
    throw TerminalUnavailable("the terminal type is unknown; set TERM");
  }
  screenHandle_ = screen;
  if (TerminfoString("cup").empty()) {
    // Without cursor addressing nothing but a stream of blanks would reach the screen.
    endwin();
    // The destructor does not run for a constructor that throws, so the screen and the guard are
    // released by hand.
    delscreen(screen);
    screenHandle_ = nullptr;
    DisarmTerminalGuard();
    const char* term = std::getenv("TERM");
    throw TerminalUnavailable(std::string("the terminal type ") + (term != nullptr ? term : "") +
                              " cannot place the cursor; set TERM to one that can (xterm-256color, ...)");
  }
  KeyDecoderOptions decoding;
  // Anything but 8 counts as 127, also when the user has set some other erase character.
  decoding.eraseCharacter = original.c_cc[VERASE] == 8 ? 8 : 127;
  decoding.utf8 = utf8_;
  // The keys this terminal type sends where they differ from the forms the decoder knows.
  AddTerminfoKeys(decoding, TerminfoString);
  decoder_ = KeyDecoder(decoding);

  // Raw mode delivers Ctrl+C and Ctrl+Z as bytes instead of signals, and nonl keeps Enter as a
  // carriage return.
  raw();
  noecho();
  nonl();
  meta(stdscr, TRUE);
  // Curses must not interpret key sequences; ReadInput reads the bytes itself and decoder_ takes
  // them apart.
  keypad(stdscr, FALSE);
  intrflush(stdscr, FALSE);
  typeahead(-1);  // never cut a screen update short because input is waiting
  leaveok(stdscr, TRUE);
  curs_set(0);
  SetUpColours();

  mousePresent_ = MouseWanted(MouseForcedByEnvironment());
  // With terminfo loaded, the guard gets the full restore string in place of the mouse and Alt
  // bytes it was armed with.
  SetTerminalRestoreBytes(RestoreBytes());
  WriteTerminal(kMetaSendsEscapeOn);
  if (mousePresent_) WriteTerminal(kMouseOn);
  // Has to follow raw() and the setting of mousePresent_, since it records the current modes and
  // whether to ask for mouse reports.
  UpdateResume();
  int height = 0;
  int width = 0;
  getmaxyx(stdscr, height, width);
  SetSize(width, height);

  StartClock(SecondsSinceMidnight());
  ShutDownAtExit();
}

TerminalConsole::~TerminalConsole() { Shutdown(); }

void TerminalConsole::Shutdown() {
  // The last screen stays in view where the terminal has no alternate screen.
  if (!BeginShutdown()) return;
  WriteTerminal(std::string(kMouseOff) + kMetaSendsEscapeOff);
  attrset(A_NORMAL);
  curs_set(1);
  endwin();
  delscreen(static_cast<SCREEN*>(screenHandle_));
  screenHandle_ = nullptr;
  // Disarmed last, so that a signal arriving during the steps above still restores the terminal.
  DisarmTerminalGuard();
}

// What a signal handler writes to give the terminal back without curses.
std::string TerminalConsole::RestoreBytes() const {
  // Built ahead of time because a signal handler cannot safely look up terminfo. Absent
  // capabilities add nothing, and the guard keeps at most 1024 bytes.
  std::string bytes = std::string(kMouseOff) + kMetaSendsEscapeOff;
  bytes += TerminfoString("sgr0");
  bytes += TerminfoString("op");
  bytes += TerminfoString("cnorm");
  bytes += TerminfoString("rmcup");
  return bytes;
}

// What takes the terminal again when the program continues after a stop.
void TerminalConsole::UpdateResume() const {
  // Call this again after each change to the modes, mousePresent_ or pointerTracking_, as the
  // guard replays only what it was last given.
  std::string bytes = TerminfoString("smcup") + TerminfoString("civis") + kMetaSendsEscapeOn;
  if (mousePresent_) bytes += kMouseOn;
  if (pointerTracking_) bytes += kAnyMotionOn;
  termios modes{};
  tcgetattr(kInput, &modes);
  SetTerminalResume(modes, bytes);
}

void TerminalConsole::WriteTerminal(std::string_view bytes) const {
  // Continues after a partial write and retries when a signal interrupts; on another error the
  // rest is dropped without a report.
  const char* data = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t written = write(kOutput, data, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    data += written;
    left -= size_t(written);
  }
}

void TerminalConsole::SetUpColours() {
  hasColours_ = has_colors();
  if (!hasColours_) return;
  start_color();
  // 256 attributes need 257 pairs, because pair 0 is the terminal's default and attribute n uses
  // pair n + 1.
  colours16_ = COLORS >= 16 && COLOR_PAIRS >= 257;
  if (colours16_) {
    for (int attr = 0; attr < 256; ++attr) {
      // Attribute 0x1E, yellow on blue, becomes pair 31 with curses colours 11 on 4.
      init_extended_pair(attr + 1, CursesColour(attr & 15), CursesColour(attr >> 4));
    }
    return;
  }
  // Eight colours: pair 0 is white on black, so black on black takes white on black's place.
  assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  for (int fg = 0; fg < 8; ++fg) {
    for (int bg = 0; bg < 8; ++bg) {
      int pair = fg * 8 + bg;
      // White on black would be 7 * 8 + 0 = 56, but pair 0 already shows it. Pair 56 therefore
      // holds black on black, and DrawCell makes the same swap.
      if (pair == COLOR_WHITE * 8 + COLOR_BLACK) continue;
      if (pair == 0) pair = COLOR_WHITE * 8 + COLOR_BLACK;
      if (pair < COLOR_PAIRS) init_pair(short(pair), short(fg), short(bg));
    }
  }
}

void TerminalConsole::Beep(int, int) {
  if (!IsShutDown()) beep();
}

// --- size ----------------------------------------------------------------------------

void TerminalConsole::RefreshSize() {
  // The flag is also set when the program continues after a stop, so the steps below run even if
  // the size is the same; ForgetShown is needed then too.
  if (!TakeTerminalResized() || IsShutDown()) return;
  winsize size{};
  if (ioctl(kOutput, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resizeterm(size.ws_row, size.ws_col);
  }
  int height = 0;
  int width = 0;
  getmaxyx(stdscr, height, width);
  SetSize(width, height);
  ForgetShown();
}

void TerminalConsole::DrawNotice(const std::vector<std::string>& notice) {
  attrset(A_NORMAL);
  erase();
  int row = 0;
  for (const std::string& line : notice) mvaddnstr(row++, 0, line.c_str(), Columns());
  refresh();
}

// --- output --------------------------------------------------------------------------

void TerminalConsole::DrawCell(int row, int column, std::uint8_t ch, std::uint8_t attr) {
  int foreground = attr & 15;
  int background = attr >> 4;
  attr_t attrs = A_NORMAL;
  int pair = 0;
  if (!hasColours_) {
    if (background != 0) attrs |= A_REVERSE;
    if (foreground & 8) attrs |= A_BOLD;
  } else if (colours16_) {
    pair = attr + 1;
  } else {
    if (foreground & 8) attrs |= A_BOLD;
    pair = CursesColour(foreground & 7) * 8 + CursesColour(background & 7);
    if (pair == COLOR_WHITE * 8 + COLOR_BLACK) pair = 0;
    else if (pair == 0) pair = COLOR_WHITE * 8 + COLOR_BLACK;
  }

  wchar_t glyph[2] = {L' ', L'\0'};
  if (utf8_) {
    glyph[0] = wchar_t(Cp437ToUnicode(ch));
  } else if (const cchar_t* line = AcsFor(ch); line != nullptr) {
    // The line character comes with an attribute that selects the alternate character set; without
    // it a plain letter would appear. Its colour pair is ignored.
    attr_t lineAttrs = 0;
    short linePair = 0;
    getcchar(line, glyph, &lineAttrs, &linePair, nullptr);
    attrs |= lineAttrs;
  } else {
    glyph[0] = wchar_t(static_cast<unsigned char>(Cp437AsciiLookAlike(ch)));
  }
  // A zero would make an empty string for setcchar, so it is drawn as a blank.
  if (glyph[0] == 0) glyph[0] = L' ';
  cchar_t cell;
  // ncurses takes the pair from the int behind the last argument, which overrides the 0 before it.
  setcchar(&cell, glyph, attrs, 0, &pair);
  // The bottom right cell makes curses report an error for the cursor; the cell is drawn.
  mvwadd_wch(stdscr, row - 1, column - 1, &cell);
}

void TerminalConsole::PointerShapeShown(bool wanted) {
  if (wanted == pointerTracking_ || !mousePresent_) return;
  pointerTracking_ = wanted;
  WriteTerminal(wanted ? kAnyMotionOn : kAnyMotionOff);
  // Keeps motion reports as they are now when the program continues after a stop.
  UpdateResume();
}

// Turns the changes SendChangedCells finds into curses calls. It holds a reference to the console
// and lives only for one SendFrame call.
class TerminalConsole::CursesWriter : public FrameWriter {
 public:
  explicit CursesWriter(TerminalConsole& console) : console_(console) {}

  void Clear() override {
    attrset(A_NORMAL);
    erase();
    // Makes the next doupdate clear and repaint the whole terminal, whatever curses believes is on
    // it.
    clearok(curscr, TRUE);
  }

  void WriteCells(int row, int column, std::span<const std::uint8_t> cells) override {
    // Cells are pairs of character and attribute: {65, 7, 66, 7} at column 3 draws A in column 3
    // and B in column 4. An odd last byte is ignored.
    for (size_t i = 0; i + 1 < cells.size(); i += 2) console_.DrawCell(row, column++, cells[i], cells[i + 1]);
  }

  void Finish() override {
    wnoutrefresh(stdscr);
    doupdate();
  }

 private:
  TerminalConsole& console_;
};

void TerminalConsole::SendFrame(const Frame* last, const Frame& next) {
  CursesWriter writer(*this);
  SendChangedCells(last, next, writer);
}

// --- input ---------------------------------------------------------------------------

void TerminalConsole::ReadInput(int timeoutMs) {
  if (IsShutDown()) return;
  if (decoder_.Pending()) {
    // Waits no longer than the rest of the ESC pause: 10 ms after the last byte about 21 ms
    // remain. The extra 1 makes up for truncation, so that poll does not return just short of the
    // deadline.
    int left = int((lastByteTime_ + kEscapeMilliseconds / 1000.0 - MonotonicSeconds()) * 1000.0) + 1;
    timeoutMs = std::max(0, std::min(timeoutMs, left));
  }
  pollfd input{kInput, POLLIN, 0};
  int ready = poll(&input, 1, timeoutMs);
  if (ready > 0 && (input.revents & POLLIN)) {
    char bytes[512];
    // Takes up to 512 bytes a call; more input stays in the terminal for the next one.
    ssize_t count = read(kInput, bytes, sizeof bytes);
    if (count > 0) {
      decoder_.Feed(std::string_view(bytes, size_t(count)));
      lastByteTime_ = MonotonicSeconds();
    } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
      input.revents |= POLLHUP;
    }
  }
  if (ready > 0 && (input.revents & (POLLHUP | POLLERR | POLLNVAL)) && !(input.revents & POLLIN)) {
    // The terminal has gone away: nobody is left to answer, end as on a hang-up.
    Shutdown();
    // _Exit skips destructors and exit handlers, so Shutdown must come first. The status is 128 +
    // 1 = 129.
    std::_Exit(128 + SIGHUP);
  }
  // No byte followed in time, so the decoder must settle what it holds, such as a lone ESC. Bytes
  // read just now have restarted the pause.
  if (decoder_.Pending() && MonotonicSeconds() - lastByteTime_ >= kEscapeMilliseconds / 1000.0) {
    decoder_.Timeout();
  }
  while (decoder_.HasInput()) Enqueue(decoder_.Take());
  // A character the program's code page cannot hold is refused with the error click.
  if (decoder_.TakeRefusedCharacters() > 0) Beep(1000, 11);
}

void TerminalConsole::Enqueue(const DecodedInput& input) {
  if (input.kind == DecodedInput::Kind::kMouse) {
    EnqueueMouse(input.mouse);
    return;
  }
  queue_.PushKey(input.key);
}

void TerminalConsole::EnqueueMouse(const MouseReport& report) {
  if (!mousePresent_) return;
  MouseEvent event;
  // The terminal may be larger than the text screen: a report at column 100 counts as column 80.
  event.row = std::clamp(report.row, 1, TextScreen::kRows);
  event.column = std::clamp(report.column, 1, TextScreen::kColumns);
  auto push = [this](const MouseEvent& e) { queue_.PushMouse(e); };
  switch (report.kind) {
    case MouseReport::Kind::kMove:
      event.kind = MouseEvent::Kind::kMove;
      push(event);
      return;
    case MouseReport::Kind::kWheel:
      event.kind = report.wheel > 0 ? MouseEvent::Kind::kWheelDown : MouseEvent::Kind::kWheelUp;
      push(event);
      return;
    case MouseReport::Kind::kPress:
      if (report.button == 1) {  // the middle button only moves the pointer
        event.kind = MouseEvent::Kind::kMove;
        push(event);
        return;
      }
      event.kind = MouseEvent::Kind::kPress;
      // Any button other than 0 and 1 counts as the right one.
      event.button = report.button == 0 ? MouseButton::kLeft : MouseButton::kRight;
      (report.button == 0 ? leftHeld_ : rightHeld_) = true;
      push(event);
      return;
    case MouseReport::Kind::kRelease:
      event.kind = MouseEvent::Kind::kRelease;
      // Button -1 is a release that does not name its button, so it releases whatever is held:
      // with both down, a left release and then a right one are queued. With none held, nothing
      // is.
      if (report.button == 0 || (report.button == -1 && leftHeld_)) {
        event.button = MouseButton::kLeft;
        leftHeld_ = false;
        push(event);
      }
      if (report.button == 2 || (report.button == -1 && rightHeld_)) {
        event.button = MouseButton::kRight;
        rightHeld_ = false;
        push(event);
      }
      if (report.button == 1) {
        event.kind = MouseEvent::Kind::kMove;
        push(event);
      }
      return;
  }
}

std::unique_ptr<Console> OpenTerminalConsole() { return std::make_unique<TerminalConsole>(); }

// Changes nothing on the terminal, so it can be called without a console.
bool StandardStreamsAreTerminal() { return ::isatty(0) == 1 && ::isatty(1) == 1; }

}  // namespace booktune::terminal
