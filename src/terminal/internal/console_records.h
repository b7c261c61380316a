// The Windows console's input records as DOS keys and mouse events. The records are given
// here as plain values (the console's own numbers, listed below), so that the translation is
// the same code, and is tested, on every machine; only the Windows console reads them.
//
// Keys: an ordinary key is its character as code page 437 (Ctrl+letter 1 to 26, Ctrl+Enter
// 10, Ctrl+Backspace 127), a cursor, editing or function key is "\0" + its DOS scan code with
// Shift, Ctrl or Alt as DOS gives them, Shift+Tab is "\0\x0f", Alt+letter and Alt+digit are
// "\0" + the scan code of that letter's or digit's key, Alt+Backspace, Alt+Enter, Alt+Tab
// and Alt+Esc their DOS codes. AltGr (Ctrl and Alt both held) with a character types the
// character. A character typed as Alt plus its code on the keypad is that character: the
// keypad keys pressed with Alt give nothing, the character comes with the release of Alt.
// Modifier keys alone, other key releases and keys DOS has no code for give nothing; a
// typed character that code page 437 cannot hold is refused.
//
// Mouse: button changes become presses and releases of the left and right buttons (the
// middle button only moves the pointer), a double click is a press like any other, pointer
// motion a move, and each notch of the vertical wheel one wheel step.
#pragma once

#ifndef BOOKTUNE_INSIDE_TERMINAL
#error "terminal/internal/console_records.h is internal to the terminal library"
#endif

#include <cstdint>
#include <string>
#include <vector>

#include "terminal/console.h"

namespace booktune::terminal {

// The Windows console's numbers.
namespace console {
// Control key state.
inline constexpr std::uint32_t kRightAlt = 0x0001;
inline constexpr std::uint32_t kLeftAlt = 0x0002;
inline constexpr std::uint32_t kRightCtrl = 0x0004;
inline constexpr std::uint32_t kLeftCtrl = 0x0008;
inline constexpr std::uint32_t kShift = 0x0010;
inline constexpr std::uint32_t kEnhanced = 0x0100;
// Mouse button state; the wheel's motion is the signed high word.
inline constexpr std::uint32_t kLeftButton = 0x0001;
inline constexpr std::uint32_t kRightButton = 0x0002;
inline constexpr std::uint32_t kMiddleButton = 0x0004;
// Mouse event flags.
inline constexpr std::uint32_t kMoved = 0x0001;
inline constexpr std::uint32_t kDoubleClick = 0x0002;
inline constexpr std::uint32_t kWheeled = 0x0004;
inline constexpr std::uint32_t kHorizontalWheeled = 0x0008;
inline constexpr int kWheelDelta = 120;  // one notch
// Virtual-key codes.
inline constexpr std::uint16_t kVkBack = 0x08;
inline constexpr std::uint16_t kVkTab = 0x09;
inline constexpr std::uint16_t kVkReturn = 0x0D;
inline constexpr std::uint16_t kVkShift = 0x10;
inline constexpr std::uint16_t kVkControl = 0x11;
inline constexpr std::uint16_t kVkMenu = 0x12;  // Alt
inline constexpr std::uint16_t kVkEscape = 0x1B;
inline constexpr std::uint16_t kVkPrior = 0x21;
inline constexpr std::uint16_t kVkNext = 0x22;
inline constexpr std::uint16_t kVkEnd = 0x23;
inline constexpr std::uint16_t kVkHome = 0x24;
inline constexpr std::uint16_t kVkLeft = 0x25;
inline constexpr std::uint16_t kVkUp = 0x26;
inline constexpr std::uint16_t kVkRight = 0x27;
inline constexpr std::uint16_t kVkDown = 0x28;
inline constexpr std::uint16_t kVkInsert = 0x2D;
inline constexpr std::uint16_t kVkDelete = 0x2E;
inline constexpr std::uint16_t kVkNumpad0 = 0x60;
inline constexpr std::uint16_t kVkNumpad9 = 0x69;
inline constexpr std::uint16_t kVkF1 = 0x70;
inline constexpr std::uint16_t kVkF12 = 0x7B;
}  // namespace console

struct ConsoleKeyRecord {
  bool down = true;
  std::uint16_t repeat = 1;
  std::uint16_t virtualKey = 0;
  std::uint16_t scanCode = 0;
  char16_t character = 0;  // UTF-16 code unit; 0 when the key types none
  std::uint32_t controlState = 0;
};

struct KeyTranslation {
  std::string key;       // "" when the record gives no key
  int count = 0;         // how many times the key was typed (its repeat count)
  bool refused = false;  // a typed character that code page 437 has no byte for
};

KeyTranslation TranslateKeyRecord(const ConsoleKeyRecord& record);

struct ConsoleMouseRecord {
  int x = 0;  // cell of the pointer, from 0 at the screen's top left
  int y = 0;
  std::uint32_t buttons = 0;
  std::uint32_t flags = 0;
};

// Keeps which buttons the console last reported down, so that each record becomes the
// changes it brings.
class ConsoleMouseTranslator {
 public:
  // The events of one record, in order; positions on the 80 x 25 screen (a pointer beyond
  // it is at its edge).
  std::vector<MouseEvent> Translate(const ConsoleMouseRecord& record);
  // The buttons count as up (after input was thrown away).
  void Forget() { buttons_ = 0; }

 private:
  std::uint32_t buttons_ = 0;
};

}  // namespace booktune::terminal
