/*
 * Turns the text of a key script into a list of events in the order written. ParseKeyScript walks
 * the text, makes a key event of each plain character and hands the inside of each pair of braces
 * to ParseBraced. That tries the named keys first, then Alt keys, then the commands that take
 * numbers. The first mistake throws KeyScriptError, so a caller gets the events of the whole
 * script or none.
 */
#include "terminal/key_script.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "terminal/cp437.h"
#include "terminal/keys.h"
#include "terminal/text_screen.h"
#include "platform/text_rules.h"

namespace booktune::terminal {
namespace {

// Names are compared after lowering, so a new entry must be in lower case to be found.
const std::map<std::string, std::string>& NamedKeys() {
  static const std::map<std::string, std::string> table = {
      {"enter", keys::kEnter},         {"tab", keys::kTab},
      {"esc", keys::kEsc},             {"shift+tab", keys::kShiftTab},
      {"backspace", keys::kBackspace}, {"ctrl+backspace", keys::kCtrlBackspace},
      {"ctrl+enter", keys::kCtrlEnter}, {"ctrl+c", keys::kCtrlC},
      {"home", keys::kHome},           {"end", keys::kEnd},
      {"up", keys::kUp},               {"down", keys::kDown},
      {"left", keys::kLeft},           {"right", keys::kRight},
      {"pgup", keys::kPgUp},           {"pgdn", keys::kPgDn},
      {"delete", keys::kDelete},       {"del", keys::kDelete},
      {"ctrl+left", keys::kCtrlLeft},  {"ctrl+right", keys::kCtrlRight},
      {"ctrl+delete", keys::kCtrlDelete}, {"ctrl+del", keys::kCtrlDelete},
      {"space", " "},                  {"lbrace", "{"},
      {"rbrace", "}"},
  };
  return table;
}

std::vector<int> Numbers(std::string_view text, std::string_view whole) {
  std::string cleaned(text);
  // Commas become blanks, so "5,38" and "5 38" both give 5 and 38. whole serves only the error
  // message.
  std::replace(cleaned.begin(), cleaned.end(), ',', ' ');
  std::istringstream in(cleaned);
  std::vector<int> numbers;
  std::string word;
  while (in >> word) {
    try {
      size_t used = 0;
      int value = std::stoi(word, &used);
      // stoi stops at the first character that does not fit: "5x" would pass as 5. The throw lands
      // in the catch below, as do stoi's own for words without a number or beyond int.
      if (used != word.size()) throw std::invalid_argument(word);
      numbers.push_back(value);
    } catch (const std::exception&) {
      throw KeyScriptError("key script: bad number in {" + std::string(whole) + "}");
    }
  }
  return numbers;
}

ScriptEvent KeyEvent(std::string key) {
  ScriptEvent event;
  event.kind = ScriptEvent::Kind::kKey;
  event.key = std::move(key);
  return event;
}

ScriptEvent Mouse(MouseEvent::Kind kind, MouseButton button, int row, int column) {
  ScriptEvent event;
  event.kind = ScriptEvent::Kind::kMouse;
  event.mouse = MouseEvent{kind, button, row, column};
  return event;
}

void ParseBraced(std::string_view inner, std::vector<ScriptEvent>& out) {
  // trimmed keeps the script's spelling for error messages; lower is what gets compared.
  std::string trimmed(platform::TrimBlanks(inner));
  std::string lower = platform::AsciiLower(trimmed);
  if (auto it = NamedKeys().find(lower); it != NamedKeys().end()) {
    out.push_back(KeyEvent(it->second));
    return;
  }
  // Exactly one character may follow "alt+"; {Alt+F4} falls through and ends as an unknown key.
  if (lower.size() == 5 && lower.rfind("alt+", 0) == 0) {
    std::string key = keys::AltKey(lower[4]);
    if (key.empty()) throw KeyScriptError("key script: no Alt key for {" + trimmed + "}");
    out.push_back(KeyEvent(key));
    return;
  }
  // "click 5,38" splits into the word "click" and the numbers 5 and 38. Without a blank or comma
  // the whole text is the word and n is empty.
  size_t space = lower.find_first_of(" ,");
  std::string word = lower.substr(0, space);
  std::vector<int> n = Numbers(space == std::string::npos ? "" : lower.substr(space), trimmed);
  // Has to run before place() or any use of n[0], which would otherwise read past the end of a
  // shorter list.
  auto need = [&](size_t count) {
    if (n.size() != count) throw KeyScriptError("key script: wrong number of values in {" + trimmed + "}");
  };
  // A place off the screen (rows 1 to 25, columns 1 to 80) is a mistake in the script,
  // which the program would otherwise take as the nearest cell.
  auto place = [&] {
    if (n[0] < 1 || n[0] > TextScreen::kRows || n[1] < 1 || n[1] > TextScreen::kColumns)
      throw KeyScriptError("key script: no such screen cell in {" + trimmed + "}");
  };
  using K = MouseEvent::Kind;
  if (word == "code") {
    need(1);
    if (n[0] < 0 || n[0] > 255) throw KeyScriptError("key script: code out of range in {" + trimmed + "}");
    out.push_back(KeyEvent(std::string(1, char(n[0]))));
  } else if (word == "scan") {
    need(1);
    if (n[0] < 0 || n[0] > 255) throw KeyScriptError("key script: scan code out of range in {" + trimmed + "}");
    out.push_back(KeyEvent(keys::Extended(static_cast<unsigned char>(n[0]))));
  } else if (word == "click" || word == "rightclick") {
    need(2);
    place();
    MouseButton b = word == "click" ? MouseButton::kLeft : MouseButton::kRight;
    // A click is two events on the same cell, so the program sees the release as a separate step.
    out.push_back(Mouse(K::kPress, b, n[0], n[1]));
    out.push_back(Mouse(K::kRelease, b, n[0], n[1]));
  } else if (word == "press" || word == "rightpress") {
    need(2);
    place();
    out.push_back(Mouse(K::kPress, word == "press" ? MouseButton::kLeft : MouseButton::kRight, n[0], n[1]));
  } else if (word == "release" || word == "rightrelease") {
    // A release may leave out its place; row and column are then -1, which place() would refuse as
    // written numbers.
    if (!n.empty()) {
      need(2);
      place();
    }
    MouseButton b = word == "release" ? MouseButton::kLeft : MouseButton::kRight;
    ScriptEvent e = Mouse(K::kRelease, b, n.empty() ? -1 : n[0], n.empty() ? -1 : n[1]);
    out.push_back(e);
  } else if (word == "move") {
    need(2);
    place();
    out.push_back(Mouse(K::kMove, MouseButton::kLeft, n[0], n[1]));
  } else if (word == "wheelup" || word == "wheeldown") {
    need(2);
    place();
    out.push_back(Mouse(word == "wheelup" ? K::kWheelUp : K::kWheelDown, MouseButton::kLeft, n[0], n[1]));
  } else if (word == "wait") {
    need(1);
    ScriptEvent e;
    e.kind = ScriptEvent::Kind::kWait;
    // A negative wait counts as none instead of being an error.
    e.milliseconds = std::max(0, n[0]);
    out.push_back(e);
  } else {
    throw KeyScriptError("key script: unknown key {" + trimmed + "}");
  }
}

}  // namespace

std::vector<ScriptEvent> ParseKeyScript(std::string_view script) {
  std::vector<ScriptEvent> out;
  size_t i = 0;
  while (i < script.size()) {
    char c = script[i];
    if (c == '\r' || c == '\n') {
      ++i;
    } else if (c == '{') {
      // The first '}' closes, so braces do not nest; a literal '{' is written {LBrace}.
      size_t close = script.find('}', i + 1);
      if (close == std::string_view::npos) throw KeyScriptError("key script: '{' without '}'");
      ParseBraced(script.substr(i + 1, close - i - 1), out);
      i = close + 1;
    } else {
      char32_t ch = 0;
      int used = DecodeUtf8(script.substr(i), ch);
      if (used == 0) throw KeyScriptError("key script: broken UTF-8");
      // ASCII passes unchanged; other characters take their CP437 code. An é uses two bytes of the
      // script but gives one key, character 130, and i moves on by the two bytes.
      int byte = ch < 0x80 ? int(ch) : UnicodeToCp437(ch);
      if (byte < 0) throw KeyScriptError("key script: character has no CP437 code");
      out.push_back(KeyEvent(std::string(1, char(byte))));
      i += used;
    }
  }
  return out;
}

}  // namespace booktune::terminal
