/*
 * Takes over the Windows console for the run, draws changed cells into a screen buffer of its own
 * and turns input records into queued keys and mouse events. The constructor saves the old console
 * state in g_saved before changing anything, and RestoreConsoleNow puts it back once, whether
 * Shutdown, the end action, a crash or abort() asks first. Drawing and mouse positions are both
 * relative to the window's top left cell, which ReadWindow keeps up to date.
 */
#include "terminal/windows/terminal_console.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <vector>

#include "platform/signal_cleanup.h"
#include "terminal/cp437.h"
#include "terminal/keys.h"

namespace booktune::terminal {

namespace {

// The console:: constants are declared apart from windows.h, and ReadInput passes the system's raw
// flags and key codes on unchanged. These checks stop the build if the two sets of values ever
// differ.
static_assert(console::kRightAlt == RIGHT_ALT_PRESSED && console::kLeftAlt == LEFT_ALT_PRESSED &&
              console::kRightCtrl == RIGHT_CTRL_PRESSED && console::kLeftCtrl == LEFT_CTRL_PRESSED &&
              console::kShift == SHIFT_PRESSED && console::kEnhanced == ENHANCED_KEY);
static_assert(console::kLeftButton == FROM_LEFT_1ST_BUTTON_PRESSED && console::kRightButton == RIGHTMOST_BUTTON_PRESSED &&
              console::kMiddleButton == FROM_LEFT_2ND_BUTTON_PRESSED);
static_assert(console::kMoved == MOUSE_MOVED && console::kDoubleClick == DOUBLE_CLICK &&
              console::kWheeled == MOUSE_WHEELED && console::kHorizontalWheeled == MOUSE_HWHEELED);
static_assert(console::kVkBack == VK_BACK && console::kVkTab == VK_TAB && console::kVkReturn == VK_RETURN &&
              console::kVkShift == VK_SHIFT && console::kVkControl == VK_CONTROL && console::kVkMenu == VK_MENU &&
              console::kVkEscape == VK_ESCAPE && console::kVkPrior == VK_PRIOR && console::kVkNext == VK_NEXT &&
              console::kVkEnd == VK_END && console::kVkHome == VK_HOME && console::kVkLeft == VK_LEFT &&
              console::kVkUp == VK_UP && console::kVkRight == VK_RIGHT && console::kVkDown == VK_DOWN &&
              console::kVkInsert == VK_INSERT && console::kVkDelete == VK_DELETE && console::kVkF1 == VK_F1 &&
              console::kVkF12 == VK_F12);

constexpr WORD kPlainAttribute = 7;  // light grey on black
constexpr const wchar_t* kTitle = L"Booktune";

// What the console was when the program took it, and what gives it back. The end action
// runs on a thread of its own while the program goes on, so the console is given back
// once, by whichever comes first.
struct SavedConsole {
  // Both handles are the process's standard ones, so nothing here closes them.
  HANDLE input = nullptr;
  HANDLE output = nullptr;  // the screen buffer that was active
  DWORD inputMode = 0;
  CONSOLE_CURSOR_INFO cursor{};
  bool haveCursor = false;
  COORD cursorPlace{};
  wchar_t title[1024] = {};
  std::atomic<bool> armed{false};
};

SavedConsole g_saved;

void RestoreConsoleNow() {
  // The exchange lets exactly one caller through: if the end action's thread and Shutdown() arrive
  // together, one sees true and restores, the other sees false and returns.
  if (!g_saved.armed.exchange(false)) return;
  SetConsoleMode(g_saved.input, g_saved.inputMode);
  SetConsoleActiveScreenBuffer(g_saved.output);
  if (g_saved.haveCursor) {
    SetConsoleCursorInfo(g_saved.output, &g_saved.cursor);
    SetConsoleCursorPosition(g_saved.output, g_saved.cursorPlace);
  }
  SetConsoleTitleW(g_saved.title);
}

// A crash gives the console back too, before the process ends as it would have.
LPTOP_LEVEL_EXCEPTION_FILTER g_previousCrashFilter = nullptr;
// Holds what std::signal returned, which is SIG_ERR if installing OnAbort failed.
void (*g_previousAbortHandler)(int) = SIG_DFL;

// An earlier filter still decides what happens to the exception; without one the search for a
// handler goes on as usual.
LONG WINAPI OnCrash(EXCEPTION_POINTERS* exception) {
  RestoreConsoleNow();
  return g_previousCrashFilter != nullptr ? g_previousCrashFilter(exception) : EXCEPTION_CONTINUE_SEARCH;
}

// abort() (an error nobody caught included), which then ends the process.
void OnAbort(int signal) {
  RestoreConsoleNow();
  // These three values are markers, not functions, so calling them would itself crash.
  if (g_previousAbortHandler != SIG_DFL && g_previousAbortHandler != SIG_IGN && g_previousAbortHandler != SIG_ERR) {
    g_previousAbortHandler(signal);
  }
}

// Local time as a fraction of the day in seconds: 01:02:03.500 gives 3600 + 120 + 3 + 0.5 =
// 3723.5.
double SecondsSinceMidnight() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return now.wHour * 3600.0 + now.wMinute * 60.0 + now.wSecond + now.wMilliseconds / 1000.0;
}

}  // namespace

TerminalConsole::TerminalConsole() : TerminalConsoleBase("window") {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD inputMode = 0;
  CONSOLE_SCREEN_BUFFER_INFO outputInfo{};
  // Both calls fail for a file or a pipe. Nothing has been changed at this point, so the throw
  // leaves nothing to give back.
  if (!GetConsoleMode(input, &inputMode) || !GetConsoleScreenBufferInfo(output, &outputInfo)) {
    throw TerminalUnavailable("standard input and output must be a console");
  }
  HANDLE buffer = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                            nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
  if (buffer == INVALID_HANDLE_VALUE) throw TerminalUnavailable("the console gives no screen buffer");

  g_saved.input = input;
  g_saved.output = output;
  g_saved.inputMode = inputMode;
  g_saved.haveCursor = GetConsoleCursorInfo(output, &g_saved.cursor) != 0;
  g_saved.cursorPlace = outputInfo.dwCursorPosition;
  // An empty title first, so that a failed read does not leave the text of an earlier run to be
  // restored.
  g_saved.title[0] = L'\0';
  GetConsoleTitleW(g_saved.title, DWORD(std::size(g_saved.title)));
  // Armed only after every field is filled in, and before the handlers are installed, since one of
  // them may run on another thread straight away.
  g_saved.armed = true;
  platform::SetSignalEndAction(RestoreConsoleNow);
  g_previousCrashFilter = SetUnhandledExceptionFilter(OnCrash);
  g_previousAbortHandler = std::signal(SIGABRT, OnAbort);

  buffer_ = buffer;
  input_ = input;
  // The buffer as large as the window: no scroll bars, and the window shows all of it.
  COORD windowSize{SHORT(outputInfo.srWindow.Right - outputInfo.srWindow.Left + 1),
                   SHORT(outputInfo.srWindow.Bottom - outputInfo.srWindow.Top + 1)};
  SetConsoleScreenBufferSize(buffer, windowSize);
  SetConsoleActiveScreenBuffer(buffer);
  // The console rejects a cursor size of 0, so a usable size is passed even though the cursor is
  // hidden.
  CONSOLE_CURSOR_INFO hidden{g_saved.haveCursor ? g_saved.cursor.dwSize : 25, FALSE};
  SetConsoleCursorInfo(buffer, &hidden);
  SetConsoleTitleW(kTitle);

  mousePresent_ = MouseForcedByEnvironment().value_or(true);
  // Leaving out ENABLE_PROCESSED_INPUT makes Ctrl+C arrive as a key record. ENABLE_EXTENDED_FLAGS
  // is what makes the missing Quick Edit flag take effect.
  DWORD mode = ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS;  // no Quick Edit, no line input
  if (mousePresent_) mode |= ENABLE_MOUSE_INPUT;
  SetConsoleMode(input, mode);
  // Sets the window's place and size before the first frame is drawn.
  ReadWindow();

  StartClock(SecondsSinceMidnight());
  ShutDownAtExit();
}

TerminalConsole::~TerminalConsole() { Shutdown(); }

void TerminalConsole::Shutdown() {
  // The last screen stays in view in a console that draws into a terminal (Wine's): it does
  // not draw the old buffer again.
  if (!BeginShutdown()) return;
  // The old buffer becomes active again before the program's own is closed below. Only then are
  // the handlers taken out, so a crash in between is still covered.
  RestoreConsoleNow();
  platform::SetSignalEndAction(nullptr);
  SetUnhandledExceptionFilter(g_previousCrashFilter);
  // SIG_ERR is not a handler that can be installed, so the default takes its place.
  std::signal(SIGABRT, g_previousAbortHandler == SIG_ERR ? SIG_DFL : g_previousAbortHandler);
  CloseHandle(buffer_);
  buffer_ = nullptr;
  queue_.Clear();
}

// The console's bell, which sounds without holding the program up.
void TerminalConsole::Beep(int, int) {
  // After shutdown buffer_ is closed and null, so there is nothing to sound the bell on.
  if (IsShutDown()) return;
  DWORD written = 0;
  WriteConsoleW(buffer_, L"\a", 1, &written, nullptr);
}

// --- size ----------------------------------------------------------------------------

bool TerminalConsole::ReadWindow() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(buffer_, &info)) return false;
  int left = info.srWindow.Left;
  int top = info.srWindow.Top;
  // Right and Bottom are inside the window, hence the 1: Left 0 and Right 79 make 80 columns.
  int columns = info.srWindow.Right - info.srWindow.Left + 1;
  int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  // A window that only moved within the buffer counts as changed too, because cells are placed
  // relative to its top left.
  if (left != windowLeft_ || top != windowTop_ || columns != Columns() || rows != Rows()) {
    windowLeft_ = left;
    windowTop_ = top;
    SetSize(columns, rows);
    ForgetShown();
  }
  return true;
}

// Blanks over the whole buffer.
void TerminalConsole::FillWindow() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(buffer_, &info)) return;
  DWORD cells = DWORD(info.dwSize.X) * DWORD(info.dwSize.Y);
  DWORD written = 0;
  // Characters and attributes are filled by separate calls; with the first alone, old background
  // colours would stay behind the blanks.
  FillConsoleOutputCharacterW(buffer_, L' ', cells, COORD{0, 0}, &written);
  FillConsoleOutputAttribute(buffer_, kPlainAttribute, cells, COORD{0, 0}, &written);
}

void TerminalConsole::DrawNotice(const std::vector<std::string>& notice) {
  FillWindow();
  SHORT row = SHORT(windowTop_);
  for (const std::string& line : notice) {
    // Bytes are widened one for one with no code page conversion, which suits ASCII text only.
    std::wstring wide(line.begin(), line.end());
    DWORD written = 0;
    WriteConsoleOutputCharacterW(buffer_, wide.data(), DWORD(wide.size()), COORD{SHORT(windowLeft_), row++}, &written);
  }
}

// --- output --------------------------------------------------------------------------

class TerminalConsole::CellWriter : public FrameWriter {
 public:
  explicit CellWriter(TerminalConsole& console) : console_(console) {}

  void Clear() override { console_.FillWindow(); }

  void WriteCells(int row, int column, std::span<const std::uint8_t> cells) override {
    // Two bytes make a cell, character then attribute, so a span of 6 bytes is 3 cells.
    const size_t count = cells.size() / 2;
    cells_.resize(count);
    for (size_t i = 0; i < count; ++i) {
      cells_[i].Char.UnicodeChar = wchar_t(Cp437ToUnicode(cells[2 * i]));
      cells_[i].Attributes = cells[2 * i + 1];
    }
    SMALL_RECT region;
    // Rows and columns count from 1, buffer cells from 0. With windowLeft_ 10, column 5 and 3
    // cells, Left is 14 and Right, which is inclusive, is 16.
    region.Left = SHORT(console_.windowLeft_ + column - 1);
    region.Top = SHORT(console_.windowTop_ + row - 1);
    region.Right = SHORT(region.Left + count - 1);
    region.Bottom = region.Top;
    WriteConsoleOutputW(console_.buffer_, cells_.data(), COORD{SHORT(count), 1}, COORD{0, 0}, &region);
  }

  // WriteCells sends each run at once, so nothing is left to flush.
  void Finish() override {}

 private:
  TerminalConsole& console_;
  std::vector<CHAR_INFO> cells_;
};

void TerminalConsole::SendFrame(const Frame* last, const Frame& next) {
  CellWriter writer(*this);
  SendChangedCells(last, next, writer);
}

// --- input ---------------------------------------------------------------------------

void TerminalConsole::ReadInput(int timeoutMs) {
  if (IsShutDown()) return;
  DWORD waited = WaitForSingleObject(input_, DWORD(timeoutMs));
  if (waited == WAIT_TIMEOUT) return;
  // At most 64 records are read per call; with 100 waiting, 36 stay in the console's queue for the
  // next call.
  INPUT_RECORD records[64];
  DWORD count = 0;
  DWORD available = 0;
  // ReadConsoleInputW blocks when no record is waiting, so it is called only if the count is above
  // 0. Otherwise the timeout would not hold.
  if (waited != WAIT_OBJECT_0 || !GetNumberOfConsoleInputEvents(input_, &available) ||
      (available > 0 && !ReadConsoleInputW(input_, records, std::min<DWORD>(available, DWORD(std::size(records))), &count))) {
    // The console has gone away: nobody is left to answer, end as on a hang-up.
    Shutdown();
    // _Exit runs no destructors or atexit handlers, which is why Shutdown() comes first.
    std::_Exit(129);
  }
  // Collected over the whole batch, so several refused characters give one click.
  bool refused = false;
  for (DWORD i = 0; i < count; ++i) {
    const INPUT_RECORD& record = records[i];
    if (record.EventType == KEY_EVENT) {
      const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
      ConsoleKeyRecord in;
      in.down = key.bKeyDown != 0;
      in.repeat = key.wRepeatCount;
      in.virtualKey = key.wVirtualKeyCode;
      in.scanCode = key.wVirtualScanCode;
      in.character = char16_t(key.uChar.UnicodeChar);
      in.controlState = key.dwControlKeyState;
      KeyTranslation translated = TranslateKeyRecord(in);
      refused = refused || translated.refused;
      // One record can stand for several presses of the same key, or for none.
      for (int n = 0; n < translated.count; ++n) queue_.PushKey(translated.key);
    } else if (record.EventType == MOUSE_EVENT && mousePresent_) {
      const MOUSE_EVENT_RECORD& mouse = record.Event.MouseEvent;
      // Mouse positions arrive as buffer cells; taking off the window's origin makes them window
      // cells from 0, so X 12 with windowLeft_ 10 gives 2.
      ConsoleMouseRecord in{mouse.dwMousePosition.X - windowLeft_, mouse.dwMousePosition.Y - windowTop_,
                            mouse.dwButtonState, mouse.dwEventFlags};
      for (const MouseEvent& event : mouseRecords_.Translate(in)) queue_.PushMouse(event);
    } else if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
      // Done within the loop, so mouse records later in the same batch use the new origin.
      ReadWindow();
    }
  }
  // A character the program's code page cannot hold is refused with the error click.
  if (refused) Beep(1000, 11);
}

// TerminalUnavailable from the constructor passes through to the caller.
std::unique_ptr<Console> OpenTerminalConsole() { return std::make_unique<TerminalConsole>(); }

// GetConsoleMode succeeds only on a console handle, so redirecting either stream to a file or pipe
// gives false.
bool StandardStreamsAreTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0 &&
         GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

}  // namespace booktune::terminal
