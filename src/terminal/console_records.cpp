#include "terminal/internal/console_records.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "terminal/cp437.h"
#include "terminal/internal/dos_scan_codes.h"
#include "terminal/keys.h"

namespace booktune::terminal {

namespace {

bool CursorOrEditingKey(std::uint16_t virtualKey, NamedKey& key) {
  switch (virtualKey) {
    case console::kVkUp: key = NamedKey::kUp; return true;
    case console::kVkDown: key = NamedKey::kDown; return true;
    case console::kVkLeft: key = NamedKey::kLeft; return true;
    case console::kVkRight: key = NamedKey::kRight; return true;
    case console::kVkHome: key = NamedKey::kHome; return true;
    case console::kVkEnd: key = NamedKey::kEnd; return true;
    case console::kVkPrior: key = NamedKey::kPgUp; return true;
    case console::kVkNext: key = NamedKey::kPgDn; return true;
    case console::kVkInsert: key = NamedKey::kInsert; return true;
    case console::kVkDelete: key = NamedKey::kDelete; return true;
    default: return false;
  }
}

int ModifiersOf(std::uint32_t state) {
  int modifiers = kPlain;
  if (state & console::kShift) modifiers |= kShift;
  if (state & (console::kLeftCtrl | console::kRightCtrl)) modifiers |= kCtrl;
  if (state & (console::kLeftAlt | console::kRightAlt)) modifiers |= kAlt;
  return modifiers;
}

bool IsLetterOrDigitKey(std::uint16_t virtualKey) {
  return (virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z');
}

bool IsAsciiLetterOrDigit(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// The character a key typed, as a key string.
KeyTranslation TypedCharacter(char16_t character) {
  KeyTranslation result;
  if (character == 0) return result;
  if (character < 0x80) {
    result.key = std::string(1, char(character));
    return result;
  }
  // Half of a character beyond the first 65536: code page 437 has none of them. The
  // first half is refused, the second is nothing more.
  if (character >= 0xDC00 && character <= 0xDFFF) return result;
  int byte = character >= 0xD800 && character <= 0xDBFF ? -1 : UnicodeToCp437(char32_t(character));
  if (byte > 0) result.key = std::string(1, char(byte));
  else result.refused = true;
  return result;
}

std::string KeyOf(const ConsoleKeyRecord& record, bool& refused) {
  const std::uint16_t vk = record.virtualKey;
  int modifiers = ModifiersOf(record.controlState);
  // AltGr comes as Ctrl and Alt together; with a character it types that character.
  bool altGr = (modifiers & kCtrl) && (modifiers & kAlt) && record.character >= 0x20 && record.character != 0x7F;
  if (altGr) modifiers &= ~(kCtrl | kAlt);

  NamedKey named;
  bool keypad = (vk >= console::kVkNumpad0 && vk <= console::kVkNumpad9) ||
                (CursorOrEditingKey(vk, named) && !(record.controlState & console::kEnhanced));
  // Alt with the keypad types a character by its code, which comes with the release of Alt.
  if (keypad && modifiers == kAlt) return "";
  if (CursorOrEditingKey(vk, named)) return WithModifier(ScansOf(named), modifiers);
  if (vk >= console::kVkF1 && vk <= console::kVkF12) return WithModifier(FunctionScans(vk - console::kVkF1 + 1), modifiers);
  switch (vk) {
    case console::kVkShift:
    case console::kVkControl:
    case console::kVkMenu:
      return "";
    case console::kVkTab:
      if (modifiers & kCtrl) return keys::Extended(148);
      if (modifiers & kAlt) return keys::Extended(165);
      if (modifiers & kShift) return keys::kShiftTab;
      return keys::kTab;
    case console::kVkEscape:
      return (modifiers & kAlt) && !(modifiers & kCtrl) ? keys::Extended(1) : keys::kEsc;
    case console::kVkReturn:
      if (modifiers & kCtrl) return keys::kCtrlEnter;
      return (modifiers & kAlt) ? keys::Extended(28) : keys::kEnter;
    case console::kVkBack:
      if (modifiers & kCtrl) return keys::kCtrlBackspace;
      return (modifiers & kAlt) ? keys::Extended(14) : keys::kBackspace;
    default:
      break;
  }
  if (modifiers & kAlt) {
    if (modifiers & kCtrl) return "";
    // The key, not the character it would type: Alt+1 is the 1 key on every layout.
    if (IsLetterOrDigitKey(vk)) return keys::AltKey(char(vk));
    if (IsAsciiLetterOrDigit(record.character)) return keys::AltKey(char(record.character));
    return "";
  }
  if ((modifiers & kCtrl) && record.character == 0 && vk >= 'A' && vk <= 'Z') {
    return std::string(1, char(vk - 'A' + 1));
  }
  KeyTranslation typed = TypedCharacter(record.character);
  refused = typed.refused;
  return typed.key;
}

}  // namespace

KeyTranslation TranslateKeyRecord(const ConsoleKeyRecord& record) {
  KeyTranslation result;
  if (!record.down) {
    // A character typed as Alt plus its code on the keypad arrives with the release of Alt.
    if (record.virtualKey == console::kVkMenu && record.character != 0) {
      result = TypedCharacter(record.character);
      result.count = result.key.empty() ? 0 : 1;
    }
    return result;
  }
  result.key = KeyOf(record, result.refused);
  if (!result.key.empty()) result.count = std::max<int>(1, record.repeat);
  return result;
}

std::vector<MouseEvent> ConsoleMouseTranslator::Translate(const ConsoleMouseRecord& record) {
  MouseEvent at;
  at.row = std::clamp(record.y + 1, 1, TextScreen::kRows);
  at.column = std::clamp(record.x + 1, 1, TextScreen::kColumns);
  std::vector<MouseEvent> events;
  auto add = [&](MouseEvent::Kind kind, MouseButton button) {
    MouseEvent event = at;
    event.kind = kind;
    event.button = button;
    events.push_back(event);
  };

  if (record.flags & console::kHorizontalWheeled) return events;
  if (record.flags & console::kWheeled) {
    // Forward, away from the user, is up.
    auto motion = static_cast<std::int16_t>(record.buttons >> 16);
    int steps = std::max(1, std::abs(int(motion)) / console::kWheelDelta);
    for (int i = 0; i < steps; ++i) add(motion > 0 ? MouseEvent::Kind::kWheelUp : MouseEvent::Kind::kWheelDown, MouseButton::kLeft);
    return events;
  }

  const std::uint32_t now = record.buttons & (console::kLeftButton | console::kRightButton);
  for (auto [bit, button] : {std::pair{console::kLeftButton, MouseButton::kLeft},
                             std::pair{console::kRightButton, MouseButton::kRight}}) {
    bool wasDown = (buttons_ & bit) != 0;
    bool isDown = (now & bit) != 0;
    // A double click is the second press; if the release before it went missing, the
    // button is let go first so that the press still counts.
    if (isDown && wasDown && (record.flags & console::kDoubleClick)) {
      add(MouseEvent::Kind::kRelease, button);
      wasDown = false;
    }
    if (isDown && !wasDown) add(MouseEvent::Kind::kPress, button);
    if (!isDown && wasDown) add(MouseEvent::Kind::kRelease, button);
  }
  buttons_ = now;
  if (events.empty()) add(MouseEvent::Kind::kMove, MouseButton::kLeft);
  return events;
}

}  // namespace booktune::terminal
