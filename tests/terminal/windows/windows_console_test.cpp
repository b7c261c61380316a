// The terminal console on a real Windows console: keys and clicks go in as the console's
// input records (WriteConsoleInputW), and the cells come back from the screen buffer that
// the console shows (ReadConsoleOutputW).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "terminal/keys.h"
#include "terminal/terminal_console.h"

namespace booktune::terminal {
namespace {

namespace k = keys;

// CONIN$ and CONOUT$ name the console's input buffer and its active screen buffer, whatever the
// standard handles are. The result is INVALID_HANDLE_VALUE when there is no console to open, and
// the caller closes the handle.
HANDLE OpenConsoleFile(const wchar_t* name) {
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                     nullptr);
}

// Standard input and output are the console (a test program run with its output in a pipe
// gets one of its own), so that the terminal console takes it over.
class WindowsConsoleTest : public ::testing::Test {
 protected:
  // Opens the console, puts its handles in place of the standard ones, and then sets a known input
  // mode, an empty input queue and a large enough window. Tests open the terminal console only
  // after this, since it looks at the standard handles.
  void SetUp() override {
    input_ = OpenConsoleFile(L"CONIN$");
    if (input_ == INVALID_HANDLE_VALUE) {
      // Started with pipes for its streams, the program is attached to no console it can
      // open: it takes one of its own.
      FreeConsole();
      // A process can be attached to only one console, so this works only once the old one has
      // been let go.
      AllocConsole();
      input_ = OpenConsoleFile(L"CONIN$");
    }
    output_ = OpenConsoleFile(L"CONOUT$");
    if (input_ == INVALID_HANDLE_VALUE || output_ == INVALID_HANDLE_VALUE) GTEST_SKIP() << "no console here";
    // Read before the two calls below replace them, so that TearDown can put them back.
    savedInput_ = GetStdHandle(STD_INPUT_HANDLE);
    savedOutput_ = GetStdHandle(STD_OUTPUT_HANDLE);
    SetStdHandle(STD_INPUT_HANDLE, input_);
    SetStdHandle(STD_OUTPUT_HANDLE, output_);
    // Line-wise input with echo is the opposite of what the terminal console sets. The restore
    // tests rely on this: they expect these flags off while it runs and back afterwards.
    SetConsoleMode(input_, ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT);
    // Input left over from an earlier test would otherwise show up in this one's polls.
    FlushConsoleInputBuffer(input_);
    // The console's window at least as large as the screen.
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(output_, &info);
    // The window's edges are inclusive, hence the + 1: columns 0 to 79 are 80 columns.
    if (info.srWindow.Right - info.srWindow.Left + 1 < 80 || info.srWindow.Bottom - info.srWindow.Top + 1 < 25) {
      // The buffer may not be smaller than the window, so it grows first; the maximum keeps a side
      // that is already larger.
      SetConsoleScreenBufferSize(output_, COORD{std::max<SHORT>(info.dwSize.X, 80), std::max<SHORT>(info.dwSize.Y, 25)});
      SMALL_RECT window{0, 0, 79, 24};
      SetConsoleWindowInfo(output_, TRUE, &window);
    }
  }
  void TearDown() override {
    // TearDown runs even when SetUp skipped the test. The standard handles were not saved or
    // replaced then, and writing back the null members would lose the real ones.
    if (input_ == INVALID_HANDLE_VALUE || output_ == INVALID_HANDLE_VALUE) return;
    // The standard handles go back before the console handles are closed, so they do not refer to
    // closed ones.
    SetStdHandle(STD_INPUT_HANDLE, savedInput_);
    SetStdHandle(STD_OUTPUT_HANDLE, savedOutput_);
    CloseHandle(input_);
    CloseHandle(output_);
  }

  // Puts all the records into the input queue with one call, so that they stay in order and
  // together. A failed ASSERT here returns from Type only; the calling test goes on.
  void Type(const std::vector<INPUT_RECORD>& records) {
    DWORD written = 0;
    ASSERT_TRUE(WriteConsoleInputW(input_, records.data(), DWORD(records.size()), &written));
    ASSERT_EQ(written, records.size());
  }

  // Builds one key press or release. A key without a character, such as an arrow, passes 0 for it
  // and is told by its codes and the state flags.
  static INPUT_RECORD Key(bool down, WORD vk, WORD scan, wchar_t ch, DWORD state = 0) {
    INPUT_RECORD record{};
    record.EventType = KEY_EVENT;
    record.Event.KeyEvent.bKeyDown = down;
    record.Event.KeyEvent.wRepeatCount = 1;
    record.Event.KeyEvent.wVirtualKeyCode = vk;
    record.Event.KeyEvent.wVirtualScanCode = scan;
    record.Event.KeyEvent.uChar.UnicodeChar = ch;
    record.Event.KeyEvent.dwControlKeyState = state;
    return record;
  }

  // Takes the column first and counts from 0, while the mouse driver reports rows and columns from
  // 1: Mouse(9, 4) is row 5, column 10.
  static INPUT_RECORD Mouse(SHORT x, SHORT y, DWORD buttons, DWORD flags = 0) {
    INPUT_RECORD record{};
    record.EventType = MOUSE_EVENT;
    record.Event.MouseEvent.dwMousePosition = COORD{x, y};
    record.Event.MouseEvent.dwButtonState = buttons;
    record.Event.MouseEvent.dwEventFlags = flags;
    return record;
  }

  // The keys of the next polls, until `count` came (or too many polls went by).
  static std::vector<std::string> Keys(Console& console, size_t count) {
    std::vector<std::string> keys;
    // The limit turns a key that does not come into a failed comparison instead of an endless
    // loop.
    for (int poll = 0; poll < 200 && keys.size() < count; ++poll) {
      std::string key = console.PollKey();
      if (!key.empty()) keys.push_back(key);
    }
    return keys;
  }

  // The cells the console shows now, from its active screen buffer.
  static std::vector<CHAR_INFO> ShownCells() {
    // Opened anew for each reading: output_ stays bound to the buffer that was active during
    // SetUp, while this name gives the one shown now.
    HANDLE active = OpenConsoleFile(L"CONOUT$");
    std::vector<CHAR_INFO> cells(80 * 25);
    SMALL_RECT region{0, 0, 79, 24};
    EXPECT_TRUE(ReadConsoleOutputW(active, cells.data(), COORD{80, 25}, COORD{0, 0}, &region));
    CloseHandle(active);
    return cells;
  }

  // Turns a row and column counted from 1 into an index into the 80-column rows: row 3, column 10
  // is 2 * 80 + 9 = 169.
  static CHAR_INFO CellAt(const std::vector<CHAR_INFO>& cells, int row, int column) {
    return cells[size_t((row - 1) * 80 + column - 1)];
  }

  // This value also tells TearDown that the console was not opened.
  HANDLE input_ = INVALID_HANDLE_VALUE;
  HANDLE output_ = INVALID_HANDLE_VALUE;
  HANDLE savedInput_ = nullptr;
  HANDLE savedOutput_ = nullptr;
};

TEST_F(WindowsConsoleTest, ShowsTheScreenAsUnicodeWithTheAttributeBytes) {
  auto console = OpenTerminalConsole();
  TextScreen& screen = console->Screen();
  screen.SetColours(14, 1);
  screen.Clear();
  screen.SetCell(1, 1, 201, 0x4F);   // double frame corner, white on red
  screen.SetCell(1, 2, 205, 0x4F);
  screen.SetCell(2, 5, 'A', 0xC9);   // light blue on light red: a bright background
  screen.SetCell(25, 80, 0xB1, 0x07);
  screen.SetCell(10, 10, 0, 0x30);   // character 0 shows as a blank
  console->Present();

  std::vector<CHAR_INFO> cells = ShownCells();
  struct Expected {
    int row, column;
    wchar_t ch;
    WORD attr;
  };
  // The last entry is a cell that only Clear has touched: colour 14 on 1 gives 1 * 16 + 14 = 0x1E.
  const Expected expected[] = {{1, 1, L'\u2554', 0x4F}, {1, 2, L'\u2550', 0x4F}, {2, 5, L'A', 0xC9},
                               {25, 80, L'\u2592', 0x07}, {10, 10, L' ', 0x30},   {13, 40, L' ', 0x1E}};
  for (const Expected& e : expected) {
    SCOPED_TRACE(::testing::Message() << "row " << e.row << ", column " << e.column);
    CHAR_INFO cell = CellAt(cells, e.row, e.column);
    EXPECT_EQ(int(cell.Char.UnicodeChar), int(e.ch));
    // Only the low byte holds the colours; the higher bits of a console attribute are other flags.
    EXPECT_EQ(cell.Attributes & 0xFF, e.attr);
  }
}

// What the console shows is changed only where the screen changed: a cell written behind the
// console's back stays as it is.
TEST_F(WindowsConsoleTest, WritesOnlyTheCellsThatChanged) {
  auto console = OpenTerminalConsole();
  TextScreen& screen = console->Screen();
  screen.SetColours(7, 0);
  screen.Clear();
  console->Present();
  HANDLE active = OpenConsoleFile(L"CONOUT$");
  DWORD written = 0;
  // The coordinates are column, then row, from 0, so this is row 5, column 5. It stands in the
  // same row as the cells changed below: writing that whole row again would wipe out the Z.
  WriteConsoleOutputCharacterW(active, L"Z", 1, COORD{4, 4}, &written);
  CloseHandle(active);

  screen.SetCell(5, 7, 'x', 0x1F);
  screen.SetCell(5, 8, 'y', 0x1F);
  console->Present();
  std::vector<CHAR_INFO> cells = ShownCells();
  EXPECT_EQ(CellAt(cells, 5, 7).Char.UnicodeChar, L'x');
  EXPECT_EQ(CellAt(cells, 5, 8).Char.UnicodeChar, L'y');
  EXPECT_EQ(CellAt(cells, 5, 8).Attributes & 0xFF, 0x1F);
  EXPECT_EQ(CellAt(cells, 5, 5).Char.UnicodeChar, L'Z');
}

TEST_F(WindowsConsoleTest, TheHelpPointerIsDrawnWithItsCellsColoursInverted) {
  auto console = OpenTerminalConsole();
  TextScreen& screen = console->Screen();
  screen.SetColours(15, 4);
  screen.Clear();
  // Column 9, row 2 from 0 is the cell the checks below read as row 3, column 10.
  Type({Mouse(9, 2, 0, MOUSE_MOVED)});
  Keys(*console, 0);
  console->PollKey();
  console->Mouse().SetShape('?');
  console->Mouse().SetVisible(true);
  console->Present();
  std::vector<CHAR_INFO> cells = ShownCells();
  EXPECT_EQ(CellAt(cells, 3, 10).Char.UnicodeChar, L'?');
  // The cell has colour 15 on 4, 0x4F; swapping the two halves gives 0xF4.
  EXPECT_EQ(CellAt(cells, 3, 10).Attributes & 0xFF, 0xF4);
  console->Mouse().SetShape(0);  // the default pointer is the console's own
  console->Present();
  cells = ShownCells();
  EXPECT_EQ(CellAt(cells, 3, 10).Char.UnicodeChar, L' ');
  EXPECT_EQ(CellAt(cells, 3, 10).Attributes & 0xFF, 0x4F);
}

TEST_F(WindowsConsoleTest, KeysArriveInTheirDosForm) {
  auto console = OpenTerminalConsole();
  // Thirteen records give seven keys: releases and the press of Alt itself add nothing. The last
  // record has no key codes, only the character, which becomes CP437 code 0x82.
  Type({Key(true, 'A', 30, L'a'), Key(false, 'A', 30, L'a'),
        Key(true, VK_UP, 72, 0, ENHANCED_KEY), Key(false, VK_UP, 72, 0, ENHANCED_KEY),
        Key(true, VK_F1, 59, 0), Key(false, VK_F1, 59, 0),
        Key(true, VK_MENU, 56, 0, LEFT_ALT_PRESSED), Key(true, 'X', 45, L'x', LEFT_ALT_PRESSED),
        Key(false, 'X', 45, L'x', LEFT_ALT_PRESSED), Key(false, VK_MENU, 56, 0),
        Key(true, VK_TAB, 15, L'\t', SHIFT_PRESSED),
        Key(true, 'C', 46, 3, LEFT_CTRL_PRESSED),
        Key(true, 0, 0, L'\u00E9')});
  std::vector<std::string> expected = {"a", k::kUp, k::Extended(59), k::AltKey('x'), k::kShiftTab, k::kCtrlC, "\x82"};
  EXPECT_EQ(Keys(*console, expected.size()), expected);
}

// A character the code page lacks is refused with the console's bell, which writes nothing.
TEST_F(WindowsConsoleTest, ARefusedCharacterSoundsTheBellAndLeavesTheScreen) {
  auto console = OpenTerminalConsole();
  console->Screen().SetCell(1, 1, 'P', 0x1E);
  console->Present();
  // The second key shows that the refused one leaves no trace: the first key a poll returns is
  // "a".
  Type({Key(true, 0, 0, L'\u20AC'), Key(true, 'A', 30, L'a')});
  EXPECT_EQ(Keys(*console, 1), std::vector<std::string>{"a"});
  console->Beep(800, 250);
  std::vector<CHAR_INFO> cells = ShownCells();
  EXPECT_EQ(CellAt(cells, 1, 1).Char.UnicodeChar, L'P');
  EXPECT_EQ(CellAt(cells, 1, 2).Char.UnicodeChar, L' ');
}

TEST_F(WindowsConsoleTest, ClicksAndTheWheelReachTheMouseDriver) {
  auto console = OpenTerminalConsole();
  ASSERT_TRUE(console->MousePresent());
  // The press is sent and polled on its own, so that the button can be seen held before the
  // release arrives.
  Type({Mouse(9, 4, FROM_LEFT_1ST_BUTTON_PRESSED)});
  Keys(*console, 0);
  console->PollKey();
  EXPECT_TRUE(console->Mouse().Down(MouseButton::kLeft));
  // The double click arrives as a press record with a flag and counts as a second press. The
  // wheel's turn is the signed high word of the button state: -120 is one notch towards the user,
  // which the driver counts as +1.
  Type({Mouse(9, 4, 0), Mouse(9, 4, FROM_LEFT_1ST_BUTTON_PRESSED, DOUBLE_CLICK), Mouse(11, 6, 0, MOUSE_MOVED),
        Mouse(11, 6, RIGHTMOST_BUTTON_PRESSED), Mouse(11, 6, 0),
        Mouse(11, 6, DWORD(std::uint16_t(-120)) << 16, MOUSE_WHEELED)});
  // More polls than there are records, so that all six are read whether or not a poll takes
  // several.
  for (int poll = 0; poll < 20; ++poll) console->PollKey();
  ButtonPress left = console->Mouse().TakePress(MouseButton::kLeft);
  EXPECT_EQ(left.count, 2);
  // The press keeps the place where the button went down, Mouse(9, 4), although the pointer has
  // moved on since.
  EXPECT_EQ(left.row, 5);
  EXPECT_EQ(left.column, 10);
  ButtonPress right = console->Mouse().TakePress(MouseButton::kRight);
  EXPECT_EQ(right.count, 1);
  EXPECT_EQ(right.row, 7);
  EXPECT_EQ(right.column, 12);
  EXPECT_FALSE(console->Mouse().AnyDown());
  EXPECT_EQ(console->Mouse().TakeWheel(), 1);
  EXPECT_EQ(console->Mouse().Position().row, 7);
}

// The window of the console's active screen buffer made `columns` x `rows`.
bool SizeWindow(SHORT columns, SHORT rows) {
  HANDLE active = OpenConsoleFile(L"CONOUT$");
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(active, &info);
  SMALL_RECT window{0, 0, SHORT(columns - 1), SHORT(rows - 1)};
  bool done;
  // The window must fit in the buffer at every step. Going down to 60 x 20, the window shrinks
  // before the buffer; going up to 100 x 30, the buffer grows before the window.
  if (columns < info.dwSize.X || rows < info.dwSize.Y) {
    done = SetConsoleWindowInfo(active, TRUE, &window) && SetConsoleScreenBufferSize(active, COORD{columns, rows});
  } else {
    done = SetConsoleScreenBufferSize(active, COORD{columns, rows}) && SetConsoleWindowInfo(active, TRUE, &window);
  }
  CloseHandle(active);
  return done;
}

// Counts rows from 0, unlike CellAt, and drops trailing blanks. The step from row to row stays 80
// for a narrower window too, because ShownCells reads into an 80 x 25 array.
std::string RowText(const std::vector<CHAR_INFO>& cells, int row, int width) {
  std::string text;
  for (int c = 0; c < width; ++c) text += char(cells[size_t(row * 80 + c)].Char.UnicodeChar);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

TEST_F(WindowsConsoleTest, ASmallWindowShowsTheNoticeAndCtrlCThenEndsTheProgram) {
  auto console = OpenTerminalConsole();
  console->Screen().SetCell(1, 1, 'P', 0x1E);
  console->Present();
  ASSERT_TRUE(SizeWindow(60, 20)) << "the console keeps its size";
  // The x comes first and must be dropped: one and the same PollKey call has to pass over it and
  // reach Ctrl+C.
  Type({Key(true, 'X', 45, L'x'), Key(true, 'C', 46, 3, LEFT_CTRL_PRESSED)});
  EXPECT_THROW(console->PollKey(), TerminalInterrupted);
  std::vector<CHAR_INFO> cells = ShownCells();
  // This line has 57 characters; " this" would make 62, more than the 60 columns, so the word
  // starts the next row.
  EXPECT_EQ(RowText(cells, 0, 60), "Booktune needs a terminal of at least 80 x 25 characters;");
  EXPECT_EQ(RowText(cells, 1, 60), "this one is 60 x 20. Make it larger, or press Ctrl+C to end");
  EXPECT_EQ(cells[0].Attributes & 0xFF, 0x07);
}

// Keys typed while the notice is up are thrown away; once the window has grown the screen is
// drawn whole again and keys count again.
TEST_F(WindowsConsoleTest, TheScreenComesBackWhenTheWindowHasGrown) {
  auto console = OpenTerminalConsole();
  console->Screen().SetCell(3, 3, 'P', 0x1E);
  console->Present();
  ASSERT_TRUE(SizeWindow(60, 20)) << "the console keeps its size";
  Type({Key(true, 'X', 45, L'x')});
  // The window has to grow while this thread is polling. The first pause leaves time for the
  // notice to come up and the x to be thrown away, the second for the new size to be noticed
  // before k is typed; a k typed too early would be lost as well.
  std::thread grower([this] {
    Sleep(300);
    SizeWindow(100, 30);
    Sleep(300);
    Type({Key(true, 'K', 37, L'k')});
  });
  std::vector<std::string> keys = Keys(*console, 1);
  // Joined before the checks, since destroying a thread that was not joined ends the program.
  grower.join();
  EXPECT_EQ(keys, std::vector<std::string>{"k"});
  std::vector<CHAR_INFO> cells = ShownCells();
  EXPECT_EQ(CellAt(cells, 3, 3).Char.UnicodeChar, L'P');
  EXPECT_EQ(CellAt(cells, 3, 3).Attributes & 0xFF, 0x1E);
  // The notice began in this cell, so a blank shows that the whole screen was drawn again.
  EXPECT_EQ(CellAt(cells, 1, 1).Char.UnicodeChar, L' ');
}

// How the console was found, to compare with how it is given back.
struct ConsoleState {
  DWORD inputMode = 0;
  std::wstring title;
  wchar_t firstCell = 0;  // of the active screen buffer
  CONSOLE_CURSOR_INFO cursor{};

  // Takes the mode from the given input handle, but the cell and the cursor from whichever screen
  // buffer is active at the call. The same function therefore sees the program's screen while it
  // runs and the original one afterwards.
  static ConsoleState Of(HANDLE input) {
    ConsoleState state;
    GetConsoleMode(input, &state.inputMode);
    wchar_t title[256] = {};
    GetConsoleTitleW(title, 256);
    state.title = title;
    HANDLE active = OpenConsoleFile(L"CONOUT$");
    DWORD read = 0;
    ReadConsoleOutputCharacterW(active, &state.firstCell, 1, COORD{0, 0}, &read);
    GetConsoleCursorInfo(active, &state.cursor);
    CloseHandle(active);
    return state;
  }
  // Uses EXPECT throughout, so that one run reports all the fields that differ.
  void ExpectSame(const ConsoleState& other) const {
    EXPECT_EQ(inputMode, other.inputMode);
    EXPECT_EQ(title, other.title);
    EXPECT_EQ(int(firstCell), int(other.firstCell));
    EXPECT_EQ(cursor.bVisible, other.cursor.bVisible);
    EXPECT_EQ(cursor.dwSize, other.cursor.dwSize);
  }
};

// Marks the console before the program starts, with a title, a letter in the first cell and a
// cursor of unusual size, so that a part not given back differs from the saved state.
class WindowsConsoleRestoreTest : public WindowsConsoleTest {
 protected:
  void SetUp() override {
    WindowsConsoleTest::SetUp();
    // A skip in the base SetUp returns only from that function, so it has to be asked for here
    // before the handles are used.
    if (IsSkipped()) return;
    SetConsoleTitleW(L"before the program");
    DWORD written = 0;
    WriteConsoleOutputCharacterW(output_, L"M", 1, COORD{0, 0}, &written);
    CONSOLE_CURSOR_INFO cursor{40, TRUE};
    SetConsoleCursorInfo(output_, &cursor);
    // Taken last, when all the marks are in place.
    before_ = ConsoleState::Of(input_);
  }
  ConsoleState before_;
};

TEST_F(WindowsConsoleRestoreTest, TheProgramHasTheConsoleOnlyWhileItRuns) {
  auto console = OpenTerminalConsole();
  console->Screen().SetCell(1, 1, 'P', 0x1E);
  console->Present();
  ConsoleState during = ConsoleState::Of(input_);
  EXPECT_EQ(during.title, L"Booktune");
  EXPECT_EQ(int(during.firstCell), int(L'P'));
  EXPECT_FALSE(during.cursor.bVisible);
  // Quick edit must be off as well, because the console would otherwise take mouse clicks for
  // selecting text.
  EXPECT_EQ(during.inputMode & (ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_QUICK_EDIT_MODE), 0u);
  EXPECT_NE(during.inputMode & ENABLE_MOUSE_INPUT, 0u);

  console->Shutdown();
  ConsoleState::Of(input_).ExpectSame(before_);
  // Polling after Shutdown is allowed and gives no key.
  EXPECT_EQ(console->PollKey(), "");
  console.reset();  // a second giving back changes nothing
  ConsoleState::Of(input_).ExpectSame(before_);
}

TEST_F(WindowsConsoleRestoreTest, DestroyingTheConsoleGivesItBack) {
  // The returned object is a temporary and is destroyed at the end of this statement, before the
  // state is compared.
  OpenTerminalConsole()->Present();
  ConsoleState::Of(input_).ExpectSame(before_);
}

// Ctrl+C sent to the console reaches every program on it: the test program that waits for
// the child to end by it ignores it, and the child (which inherits that) takes it again.
TEST_F(WindowsConsoleRestoreTest, CtrlCFromOutsideGivesTheConsoleBackAsItEndsTheProgram) {
  SetConsoleCtrlHandler(nullptr, TRUE);
  // On Windows a death test starts the program again for this one test, so the child runs SetUp
  // too. Ctrl+C is handled there on a thread of its own, and the child keeps polling until that
  // ends the process.
  EXPECT_EXIT(
      {
        SetConsoleCtrlHandler(nullptr, FALSE);
        auto console = OpenTerminalConsole();
        console->Screen().SetCell(1, 1, 'P', 0x1E);
        console->Present();
        GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
        for (;;) console->PollKey();
      },
      ::testing::ExitedWithCode(130), "");
  // Undone here, or the tests that follow would ignore Ctrl+C too.
  SetConsoleCtrlHandler(nullptr, FALSE);
  ConsoleState::Of(input_).ExpectSame(before_);
}

TEST_F(WindowsConsoleRestoreTest, AnAbortGivesTheConsoleBack) {
  // abort runs no destructors, so this covers a way out that the console object's own clean-up
  // does not reach. Exit code 3 is what abort gives in the Microsoft runtime.
  EXPECT_EXIT(
      {
        auto console = OpenTerminalConsole();
        console->Present();
        std::abort();
      },
      ::testing::ExitedWithCode(3), "");
  ConsoleState::Of(input_).ExpectSame(before_);
}

TEST(WindowsConsole, StandardStreamsThatAreNoConsoleAreRefused) {
  HANDLE savedInput = GetStdHandle(STD_INPUT_HANDLE);
  // NUL is a character device just as a console is, so the file type alone would not tell the two
  // apart.
  HANDLE nul = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(nul, INVALID_HANDLE_VALUE);
  SetStdHandle(STD_INPUT_HANDLE, nul);
  EXPECT_FALSE(StandardStreamsAreTerminal());
  EXPECT_THROW(OpenTerminalConsole(), TerminalUnavailable);
  // Only EXPECT checks stand between the swap and this line, so the real handle is put back even
  // when one fails.
  SetStdHandle(STD_INPUT_HANDLE, savedInput);
  CloseHandle(nul);
}

}  // namespace
}  // namespace booktune::terminal
