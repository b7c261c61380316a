/*
 * Checks how keyboard and mouse records of a console become DOS key strings and mouse events.
 * Press and Mouse build the records, the Show functions turn results into readable text, and the
 * tables compare that text with what is expected. A key record is translated by itself, with a
 * count for its repeats. Mouse records go through a translator that remembers the buttons from one
 * record to the next, so a mouse case is a sequence and starts with a new translator.
 */
#include "terminal/internal/console_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/table_case.h"
#include "terminal/keys.h"

namespace booktune::terminal {
namespace {

using booktune::testing::ForEachCase;
using booktune::testing::TestCase;
namespace k = keys;
namespace c = console;

constexpr std::uint32_t kCtrl = c::kLeftCtrl;
constexpr std::uint32_t kAlt = c::kLeftAlt;
// The console reports AltGr as right Alt together with left Ctrl, the same state as a real
// Ctrl+Alt. The character decides between them: '@' is typed, while Ctrl+Alt+A with character 0
// gives nothing.
constexpr std::uint32_t kAltGr = c::kRightAlt | c::kLeftCtrl;

// A key pressed: virtual key, the scan code the console reports, the character, the state.
ConsoleKeyRecord Press(std::uint16_t vk, std::uint16_t scanCode, char16_t character, std::uint32_t state = 0) {
  // The fields not set here, down and repeat among them, keep the defaults of the record. The
  // tests of releases and held keys change them afterwards.
  ConsoleKeyRecord record;
  record.virtualKey = vk;
  record.scanCode = scanCode;
  record.character = character;
  record.controlState = state;
  return record;
}

std::string Show(const std::string& key) {
  std::string out;
  for (char ch : key) {
    // Without the cast a byte from 0x80 up could be negative where char is signed, and would print
    // as a negative number. With it "\x82" shows as <130>, and the zero byte that begins an
    // extended key shows as <0>.
    auto b = static_cast<unsigned char>(ch);
    if (b >= 0x21 && b < 0x7F) out += ch;
    else out += "<" + std::to_string(b) + ">";
  }
  return out;
}

// GoogleTest has no printer for this struct and would show its raw bytes in the trace of
// ForEachCase, so the row carries a name that the check adds to the trace itself.
struct KeyCase {
  const char* what;
  ConsoleKeyRecord record;
};

// The records are as the console gives them (the characters a real keyboard types with each
// combination); the scan codes are the DOS ones the toolkit names.
TEST(ConsoleRecords, KeysBecomeTheirDosForm) {
  // The rows fix which part of a record wins. With Alt the key counts: a '1' key that types '&'
  // still gives extended code 120. When the record names no key (0, 0), the letter stands in, so
  // Alt with 'y' gives 21. Without Alt a typed character comes first, which is why keypad 8 with
  // Num Lock gives "8" and not Up, though both have scan code 72.
  const std::vector<TestCase<KeyCase, std::string>> cases = {
      {{"a", Press('A', 30, u'a')}, "a"},
      {{"Shift+A", Press('A', 30, u'A', c::kShift)}, "A"},
      {{"Ctrl+A", Press('A', 30, 1, kCtrl)}, "\x01"},
      {{"Ctrl+A without its character", Press('A', 30, 0, c::kRightCtrl)}, "\x01"},
      {{"Ctrl+C", Press('C', 46, 3, kCtrl)}, k::kCtrlC},
      {{"Alt+a", Press('A', 30, u'a', kAlt)}, k::Extended(30)},
      {{"Alt+Q, right Alt", Press('Q', 16, u'q', c::kRightAlt)}, k::Extended(16)},
      {{"Alt+Shift+M", Press('M', 50, u'M', kAlt | c::kShift)}, k::Extended(50)},
      {{"Alt+1", Press('1', 2, u'1', kAlt)}, k::Extended(120)},
      {{"Alt+0", Press('0', 11, u'0', kAlt)}, k::Extended(129)},
      // A layout whose digit row types other characters: the key counts, not the character.
      {{"Alt+1 typing &", Press('1', 2, u'&', kAlt)}, k::Extended(120)},
      {{"Alt+letter of an unknown key", Press(0, 0, u'y', kAlt)}, k::Extended(21)},
      {{"Alt+minus", Press(0xBD, 12, u'-', kAlt)}, ""},
      {{"AltGr+Q types @", Press('Q', 16, u'@', kAltGr)}, "@"},
      {{"AltGr+E types the euro, which CP437 lacks", Press('E', 18, u'\u20AC', kAltGr)}, ""},
      {{"Ctrl+Alt+A", Press('A', 30, 0, kAltGr)}, ""},
      {{"Up", Press(c::kVkUp, 72, 0)}, k::kUp},
      {{"Up, enhanced", Press(c::kVkUp, 72, 0, c::kEnhanced)}, k::kUp},
      {{"keypad 8 with Num Lock", Press(0x68, 72, u'8')}, "8"},
      {{"Shift+Up", Press(c::kVkUp, 72, 0, c::kShift)}, k::kUp},
      {{"Ctrl+Up", Press(c::kVkUp, 72, 0, kCtrl)}, k::Extended(141)},
      {{"Alt+Up, the grey key", Press(c::kVkUp, 72, 0, kAlt | c::kEnhanced)}, k::Extended(152)},
      // Alt with the keypad types a character by its code: the keys themselves give nothing.
      {{"Alt+keypad 8", Press(c::kVkUp, 72, 0, kAlt)}, ""},
      {{"Alt+keypad 1 with Num Lock", Press(0x61, 79, 0, kAlt)}, ""},
      {{"Down", Press(c::kVkDown, 80, 0)}, k::kDown},
      {{"Left", Press(c::kVkLeft, 75, 0)}, k::kLeft},
      {{"Ctrl+Left", Press(c::kVkLeft, 75, 0, kCtrl)}, k::kCtrlLeft},
      {{"Ctrl+Right", Press(c::kVkRight, 77, 0, c::kRightCtrl | c::kEnhanced)}, k::kCtrlRight},
      {{"Home", Press(c::kVkHome, 71, 0)}, k::kHome},
      {{"End", Press(c::kVkEnd, 79, 0)}, k::kEnd},
      {{"PgUp", Press(c::kVkPrior, 73, 0)}, k::kPgUp},
      {{"PgDn", Press(c::kVkNext, 81, 0)}, k::kPgDn},
      {{"Insert", Press(c::kVkInsert, 82, 0)}, k::Extended(82)},
      {{"Delete", Press(c::kVkDelete, 83, 0)}, k::kDelete},
      {{"Ctrl+Delete", Press(c::kVkDelete, 83, 0, kCtrl)}, k::kCtrlDelete},
      {{"Alt+Delete", Press(c::kVkDelete, 83, 0, kAlt | c::kEnhanced)}, k::Extended(163)},
      {{"F1", Press(c::kVkF1, 59, 0)}, k::Extended(59)},
      {{"Shift+F1", Press(c::kVkF1, 59, 0, c::kShift)}, k::Extended(84)},
      {{"Ctrl+F1", Press(c::kVkF1, 59, 0, kCtrl)}, k::Extended(94)},
      {{"Alt+F1", Press(c::kVkF1, 59, 0, kAlt)}, k::Extended(104)},
      {{"F10", Press(c::kVkF1 + 9, 68, 0)}, k::Extended(68)},
      {{"F11", Press(c::kVkF1 + 10, 87, 0)}, k::Extended(133)},
      {{"Shift+F12", Press(c::kVkF12, 88, 0, c::kShift)}, k::Extended(136)},
      {{"Enter", Press(c::kVkReturn, 28, 13)}, k::kEnter},
      {{"keypad Enter", Press(c::kVkReturn, 28, 13, c::kEnhanced)}, k::kEnter},
      {{"Ctrl+Enter", Press(c::kVkReturn, 28, 10, kCtrl)}, k::kCtrlEnter},
      {{"Tab", Press(c::kVkTab, 15, 9)}, k::kTab},
      {{"Shift+Tab", Press(c::kVkTab, 15, 9, c::kShift)}, k::kShiftTab},
      {{"Ctrl+Tab", Press(c::kVkTab, 15, 0, kCtrl)}, k::Extended(148)},
      {{"Esc", Press(c::kVkEscape, 1, 27)}, k::kEsc},
      {{"Esc without its character", Press(c::kVkEscape, 1, 0)}, k::kEsc},
      {{"Alt+Esc", Press(c::kVkEscape, 1, 27, kAlt)}, k::Extended(1)},
      {{"Alt+Enter", Press(c::kVkReturn, 28, 13, kAlt)}, k::Extended(28)},
      {{"Alt+Backspace", Press(c::kVkBack, 14, 8, kAlt)}, k::Extended(14)},
      {{"Alt+Tab", Press(c::kVkTab, 15, 9, kAlt)}, k::Extended(165)},
      {{"Backspace", Press(c::kVkBack, 14, 8)}, k::kBackspace},
      {{"Ctrl+Backspace", Press(c::kVkBack, 14, 127, kCtrl)}, k::kCtrlBackspace},
      {{"e acute", Press(0, 0, u'\u00E9')}, "\x82"},
      {{"pound sign", Press(0xDE, 43, u'\u00A3', c::kShift)}, "\x9c"},
      {{"frame glyph", Press(0, 0, u'\u2554')}, "\xc9"},
      {{"Shift alone", Press(c::kVkShift, 42, 0, c::kShift)}, ""},
      {{"Ctrl alone", Press(c::kVkControl, 29, 0, kCtrl)}, ""},
      {{"Alt alone", Press(c::kVkMenu, 56, 0, kAlt)}, ""},
      {{"a key without a character", Press(0, 0, 0)}, ""},
  };
  ForEachCase(cases, [](const KeyCase& in, const std::string& out) {
    SCOPED_TRACE(in.what);
    KeyTranslation translated = TranslateKeyRecord(in.record);
    // Both sides pass through Show so that a failure prints control bytes and extended codes
    // legibly.
    EXPECT_EQ(Show(translated.key), Show(out));
    // A record that gives no key must also count zero, so that a caller repeating the key by its
    // count adds nothing.
    EXPECT_EQ(translated.count, out.empty() ? 0 : 1);
  });
}

// A release is normally silent, since the press has already given the key. The release of Alt is
// the exception when it carries a character, because the digits typed on the keypad gave nothing
// on their own.
TEST(ConsoleRecords, KeyReleasesGiveNothingButTheCharacterOfAnAltCode) {
  ConsoleKeyRecord release = Press('A', 30, u'a');
  release.down = false;
  EXPECT_EQ(TranslateKeyRecord(release).key, "");
  // Alt+130 on the keypad: the character comes with the release of Alt.
  ConsoleKeyRecord altUp = Press(c::kVkMenu, 56, u'\u00E9');
  altUp.down = false;
  KeyTranslation typed = TranslateKeyRecord(altUp);
  EXPECT_EQ(typed.key, "\x82");
  EXPECT_EQ(typed.count, 1);
  // The same release with character 0 is Alt let go without a code typed, and must stay silent.
  ConsoleKeyRecord plainAltUp = Press(c::kVkMenu, 56, 0);
  plainAltUp.down = false;
  EXPECT_EQ(TranslateKeyRecord(plainAltUp).key, "");
}

// Repeats come back as one key and a number, not as a longer key string: a repeat of 3 gives Down
// once with count 3.
TEST(ConsoleRecords, AHeldKeyCountsEveryRepeat) {
  ConsoleKeyRecord held = Press(c::kVkDown, 80, 0);
  held.repeat = 3;
  KeyTranslation translated = TranslateKeyRecord(held);
  EXPECT_EQ(translated.key, k::kDown);
  EXPECT_EQ(translated.count, 3);
  held.repeat = 0;  // some consoles say 0 for a single press
  EXPECT_EQ(TranslateKeyRecord(held).count, 1);
}

TEST(ConsoleRecords, CharactersOutsideTheCodePageAreRefused) {
  KeyTranslation euro = TranslateKeyRecord(Press(0, 0, u'\u20AC'));
  EXPECT_EQ(euro.key, "");
  // The key is empty for plain modifier presses too, so the flag is what reports that a character
  // was typed and could not be kept.
  EXPECT_TRUE(euro.refused);
  // A character beyond the first 65536 comes in two halves: refused once.
  KeyTranslation first = TranslateKeyRecord(Press(0, 0, char16_t(0xD83D)));
  // 0xD83D and 0xDE00 are the two halves of U+1F600. The first half reports the refusal and the
  // second stays quiet, so one typed character is not counted twice.
  KeyTranslation second = TranslateKeyRecord(Press(0, 0, char16_t(0xDE00)));
  EXPECT_TRUE(first.refused);
  EXPECT_FALSE(second.refused);
  EXPECT_EQ(first.key + second.key, "");
  EXPECT_FALSE(TranslateKeyRecord(Press('A', 30, u'a')).refused);
}

// Writes events in the form "press left 3,5", row before column, with a blank between events. An
// empty list gives an empty string, which is how a case says that nothing is expected.
std::string Show(const std::vector<MouseEvent>& events) {
  std::string out;
  for (const MouseEvent& e : events) {
    const char* kind = "";
    switch (e.kind) {
      case MouseEvent::Kind::kPress: kind = "press"; break;
      case MouseEvent::Kind::kRelease: kind = "release"; break;
      case MouseEvent::Kind::kMove: kind = "move"; break;
      case MouseEvent::Kind::kWheelUp: kind = "wheel-up"; break;
      case MouseEvent::Kind::kWheelDown: kind = "wheel-down"; break;
    }
    // The button is shown just for presses and releases; for moves and wheel steps the tables
    // leave it unchecked.
    bool hasButton = e.kind == MouseEvent::Kind::kPress || e.kind == MouseEvent::Kind::kRelease;
    out += (out.empty() ? "" : " ") + std::string(kind) +
           (hasButton ? (e.button == MouseButton::kLeft ? " left" : " right") : "") + " " +
           std::to_string(e.row) + "," + std::to_string(e.column);
  }
  return out;
}

// Takes the column first and counts from 0, as the console does, while events give the row first
// and count from 1: Mouse(4, 2, ...) is expected as "3,5".
ConsoleMouseRecord Mouse(int x, int y, std::uint32_t buttons, std::uint32_t flags = 0) {
  return {x, y, buttons, flags};
}

// Puts the signed motion in the upper 16 bits and leaves the lower half free for button bits.
// Going through 16 bits keeps the sign within its half: -40 becomes 0xFFD8 and then 0xFFD80000.
std::uint32_t Wheel(int motion) { return std::uint32_t(std::uint16_t(std::int16_t(motion))) << 16; }

// Each case is a sequence of records from a fresh start, and the events they give.
TEST(ConsoleRecords, MouseRecordsBecomeDriverEvents) {
  // The button field holds the state after the event, so presses and releases come from comparing
  // it with the record before. A double click that arrives with the button still down therefore
  // gives a release first. The middle button has no event of its own and shows as a move. Wheel
  // motion goes by steps of 120, so -240 gives two events, yet a smaller motion such as -40 still
  // gives one.
  const std::vector<TestCase<std::vector<ConsoleMouseRecord>, std::string>> cases = {
      {{Mouse(4, 2, c::kLeftButton), Mouse(4, 2, 0)}, "press left 3,5 release left 3,5"},
      {{Mouse(0, 0, c::kRightButton), Mouse(1, 0, 0)}, "press right 1,1 release right 1,2"},
      {{Mouse(10, 5, 0, c::kMoved)}, "move 6,11"},
      {{Mouse(10, 5, c::kLeftButton), Mouse(12, 6, c::kLeftButton, c::kMoved), Mouse(12, 6, 0)},
       "press left 6,11 move 7,13 release left 7,13"},
      // The console reports the second press of a double click with its own flag.
      {{Mouse(3, 3, c::kLeftButton), Mouse(3, 3, 0), Mouse(3, 3, c::kLeftButton, c::kDoubleClick), Mouse(3, 3, 0)},
       "press left 4,4 release left 4,4 press left 4,4 release left 4,4"},
      {{Mouse(3, 3, c::kLeftButton), Mouse(3, 3, c::kLeftButton, c::kDoubleClick)},
       "press left 4,4 release left 4,4 press left 4,4"},
      // Both buttons change in one record.
      {{Mouse(7, 1, c::kLeftButton | c::kRightButton), Mouse(7, 1, 0)},
       "press left 2,8 press right 2,8 release left 2,8 release right 2,8"},
      {{Mouse(7, 1, c::kLeftButton), Mouse(7, 1, c::kLeftButton | c::kMiddleButton)},
       "press left 2,8 move 2,8"},
      {{Mouse(5, 5, Wheel(120), c::kWheeled)}, "wheel-up 6,6"},
      {{Mouse(5, 5, Wheel(-240), c::kWheeled)}, "wheel-down 6,6 wheel-down 6,6"},
      {{Mouse(5, 5, Wheel(-40), c::kWheeled)}, "wheel-down 6,6"},
      {{Mouse(5, 5, Wheel(120), c::kHorizontalWheeled)}, ""},
      // A wheel turned with a button held changes nothing about the button.
      {{Mouse(1, 1, c::kLeftButton), Mouse(1, 1, c::kLeftButton | Wheel(120), c::kWheeled), Mouse(1, 1, 0)},
       "press left 2,2 wheel-up 2,2 release left 2,2"},
      // A window larger than the screen: the pointer stays at the screen's edge.
      {{Mouse(120, 40, c::kLeftButton)}, "press left 25,80"},
  };
  ForEachCase(cases, [](const std::vector<ConsoleMouseRecord>& records, const std::string& out) {
    // The translator must live through the whole sequence, since a release can be found only by
    // knowing what was down before, and must not outlast it, or a held button would leak into the
    // next case.
    ConsoleMouseTranslator translator;
    std::vector<MouseEvent> events;
    for (const ConsoleMouseRecord& record : records) {
      std::vector<MouseEvent> more = translator.Translate(record);
      events.insert(events.end(), more.begin(), more.end());
    }
    EXPECT_EQ(Show(events), out);
  });
}

TEST(ConsoleRecords, ForgottenButtonsArePressedAgain) {
  ConsoleMouseTranslator translator;
  translator.Translate(Mouse(2, 2, c::kLeftButton));
  // If the left button were still remembered as down, the next record would show no change of
  // buttons and give no press.
  translator.Forget();
  EXPECT_EQ(Show(translator.Translate(Mouse(2, 2, c::kLeftButton))), "press left 3,3");
}

}  // namespace
}  // namespace booktune::terminal
