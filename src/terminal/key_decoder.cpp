/*
 * Turns the bytes a terminal sends into DOS key strings and mouse reports. Fed bytes gather in
 * pending_; TryDecode looks at its front, picks a decoder by the first bytes and either consumes
 * something or waits for more. Results queue in ready_, from which Take removes them in order. Key
 * sequences without a built-in meaning are looked up in options_.extraSequences, which
 * AddTerminfoKeys can fill. A lone ESC looks like the start of a sequence, so the caller has to
 * call Timeout once no more bytes follow.
 */
#include "terminal/internal/key_decoder.h"

#include <cctype>
#include <vector>

#include "terminal/cp437.h"
#include "terminal/internal/dos_scan_codes.h"
#include "terminal/keys.h"

namespace booktune::terminal {

namespace {

constexpr char kEscByte = '\x1b';
// Longer sequences than this are no keys; they are dropped so that a stray ESC cannot
// swallow the input that follows.
constexpr size_t kMaxSequence = 40;

// xterm's modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl).
int ModifierFromParameter(int parameter) { return parameter > 1 ? (parameter - 1) & 7 : kPlain; }

// Keys of a final letter (CSI or SS3): arrows, Home, End, F1-F4. Returns false for others.
bool LetterKey(char final, ScanCodes& scans) {
  // Other letters leave scans untouched, so callers use it only after true.
  switch (final) {
    case 'A': scans = ScansOf(NamedKey::kUp); return true;
    case 'B': scans = ScansOf(NamedKey::kDown); return true;
    case 'C': scans = ScansOf(NamedKey::kRight); return true;
    case 'D': scans = ScansOf(NamedKey::kLeft); return true;
    case 'H': scans = ScansOf(NamedKey::kHome); return true;
    case 'F': scans = ScansOf(NamedKey::kEnd); return true;
    case 'P': scans = FunctionScans(1); return true;
    case 'Q': scans = FunctionScans(2); return true;
    case 'R': scans = FunctionScans(3); return true;
    case 'S': scans = FunctionScans(4); return true;
    default: return false;
  }
}

// Keys of "\E[n~" (and rxvt's "\E[n^", "\E[n$", "\E[n@").
bool TildeKey(int n, ScanCodes& scans) {
  switch (n) {
    // Terminals differ in their numbers for Home and End, so both of each are taken.
    case 1: case 7: scans = ScansOf(NamedKey::kHome); return true;
    case 4: case 8: scans = ScansOf(NamedKey::kEnd); return true;
    case 2: scans = ScansOf(NamedKey::kInsert); return true;
    case 3: scans = ScansOf(NamedKey::kDelete); return true;
    case 5: scans = ScansOf(NamedKey::kPgUp); return true;
    case 6: scans = ScansOf(NamedKey::kPgDn); return true;
    // The numbers skip 16 and 22, so the amount subtracted grows by one after each gap: 15 - 10 is
    // F5, 17 - 11 is F6, 21 - 11 is F10 and 23 - 12 is F11.
    case 11: case 12: case 13: case 14: case 15: scans = FunctionScans(n - 10); return true;
    case 17: case 18: case 19: case 20: case 21: scans = FunctionScans(n - 11); return true;
    case 23: case 24: scans = FunctionScans(n - 12); return true;
    default: return false;
  }
}

// Splits "12;5" into numbers; an empty field is 0. False when a byte is not a digit or ';'.
bool ParseParameters(std::string_view text, std::vector<int>& numbers) {
  // Starting with one 0 keeps the result from ever being empty, so callers read numbers[0] and
  // back() unchecked: "" gives {0}.
  numbers.assign(1, 0);
  for (char c : text) {
    if (c == ';') {
      numbers.push_back(0);
    } else if (c >= '0' && c <= '9') {
      // Further digits are ignored once the number has reached 100000, which keeps it at 999999 or
      // less and the int from overflowing.
      if (numbers.back() < 100000) numbers.back() = numbers.back() * 10 + (c - '0');
    } else {
      return false;
    }
  }
  return true;
}

// isalnum depends on the locale and may accept bytes from 0x80 on; the second test keeps to ASCII.
bool IsAltKeyCharacter(unsigned char c) { return std::isalnum(c) != 0 && c < 0x80; }

}  // namespace

// Bytes go in one at a time because the CSI and SS3 decoders take pending_.back() as the newest
// byte and test only that one for the end of the sequence.
void KeyDecoder::Feed(std::string_view bytes) {
  for (char c : bytes) Feed(static_cast<std::uint8_t>(c));
}

void KeyDecoder::Feed(std::uint8_t byte) {
  if (discarding_) {
    // The rest of an overlong sequence, up to its final byte.
    if (byte >= 0x40 && byte <= 0x7E) discarding_ = false;
    // The final byte is swallowed with the rest. A control byte below 0x20 also ends the
    // discarding but is decoded, so that an ESC here can start the next key.
    if (byte >= 0x20) return;
    discarding_ = false;
  }
  pending_ += char(byte);
  // One step may leave bytes behind, such as the second ESC of ESC ESC or the byte that broke a
  // sequence. The loop ends because each kDone has shortened pending_.
  while (!pending_.empty() && TryDecode() == Step::kDone) {
  }
}

// Call it only while something is queued: front() of an empty deque is undefined.
DecodedInput KeyDecoder::Take() {
  DecodedInput input = std::move(ready_.front());
  ready_.pop_front();
  return input;
}

void KeyDecoder::EmitKey(std::string key) {
  DecodedInput input;
  input.kind = DecodedInput::Kind::kKey;
  input.key = std::move(key);
  ready_.push_back(std::move(input));
}

// Buttons 4 and 5 (code 64 and 65) are the wheel turned up and down; 66 and 67 (a wheel
// tilted sideways) and the extra buttons from code 128 on mean nothing here.
void KeyDecoder::EmitWheel(int code, MouseReport report) {
  // Bits 4, 8 and 16 are not looked at: 69 (64 + 4 + 1) is still a turn down, while 66 & 3 is 2
  // and is dropped.
  if ((code & 128) || (code & 3) > 1) return;
  report.kind = MouseReport::Kind::kWheel;
  report.wheel = (code & 1) ? 1 : -1;
  EmitMouse(report);
}

void KeyDecoder::EmitMouse(const MouseReport& report) {
  DecodedInput input;
  input.kind = DecodedInput::Kind::kMouse;
  input.mouse = report;
  ready_.push_back(std::move(input));
}

// Decodes from the front of pending_. kDone: something was consumed (pending_ may hold
// more to look at); kNeedMore: pending_ is an unfinished sequence.
KeyDecoder::Step KeyDecoder::TryDecode() {
  // pending_ must not be empty here; Feed checks that before each call.
  auto first = static_cast<std::uint8_t>(pending_[0]);
  if (first == std::uint8_t(kEscByte)) return DecodeEscape();
  if (first >= 0x80) {
    if (options_.utf8) return DecodeUtf8();
    // Without UTF-8 a high bit means Alt with the character of the low seven bits: 0xE5 & 0x7F is
    // 0x65, so Alt+E. A byte whose low part is no letter or digit is consumed without a key.
    pending_.erase(0, 1);
    std::uint8_t low = first & 0x7F;
    if (IsAltKeyCharacter(low)) EmitKey(keys::AltKey(char(low)));
    return Step::kDone;
  }
  pending_.erase(0, 1);
  DecodeSingleByte(first);
  return Step::kDone;
}

void KeyDecoder::DecodeSingleByte(std::uint8_t byte) {
  if (byte == 0) return;  // Ctrl+Space: no DOS character
  // Tested first, because either 8 or 127 may be what this terminal sends for Backspace; the other
  // one is then Ctrl+Backspace. With eraseCharacter 127, byte 8 is Ctrl+Backspace.
  if (byte == options_.eraseCharacter) {
    EmitKey(keys::kBackspace);
  } else if (byte == 8 || byte == 127) {
    EmitKey(keys::kCtrlBackspace);
  } else {
    EmitKey(std::string(1, char(byte)));
  }
}

KeyDecoder::Step KeyDecoder::DecodeEscape() {
  // Esc alone cannot be told from the start of a sequence yet; if nothing follows, Timeout
  // decides.
  if (pending_.size() < 2) return Step::kNeedMore;
  auto second = static_cast<unsigned char>(pending_[1]);
  if (second == '[') return DecodeCsi();
  if (second == 'O') return DecodeSs3();
  if (second == std::uint8_t(kEscByte)) {
    // ESC ESC: the first one was Esc alone.
    pending_.erase(0, 1);
    // The second ESC stays in pending_, as it may begin a sequence of its own.
    EmitKey(keys::kEsc);
    return Step::kDone;
  }
  if (second >= 0x80) {
    // Alt with a character outside ASCII: the character alone.
    pending_.erase(0, 1);
    return Step::kDone;
  }
  // Any other second byte ends the sequence here. Entries of extraSequences that are longer than
  // two bytes can thus match only if they start with ESC [ or ESC O.
  std::string sequence = pending_.substr(0, 2);
  pending_.erase(0, 2);
  if (IsAltKeyCharacter(second)) EmitKey(keys::AltKey(char(second)));
  else DecodeUnknownSequence(sequence);
  return Step::kDone;
}

KeyDecoder::Step KeyDecoder::DecodeSs3() {
  if (pending_.size() < 3) return Step::kNeedMore;
  auto last = static_cast<unsigned char>(pending_.back());
  if (last < 0x20 || last >= 0x7F) {
    // The byte that broke the sequence stays and is decoded afresh.
    pending_.erase(0, pending_.size() - 1);
    return Step::kDone;
  }
  if ((last >= '0' && last <= '9') || last == ';') {
    // Parameters may stand before the final letter, as in "\EO5P". Beyond six of these characters
    // the sequence is dropped whole, so that it cannot hold up later input.
    if (pending_.size() > 8) pending_.clear();
    return pending_.empty() ? Step::kDone : Step::kNeedMore;
  }
  std::string sequence = std::move(pending_);
  // A moved-from string has an unspecified value, so it is emptied explicitly.
  pending_.clear();
  // A queue that has not grown shows that the sequence has no built-in meaning; only then are the
  // extra sequences asked.
  size_t before = ready_.size();
  DecodeFinishedSs3(std::string_view(sequence).substr(2, sequence.size() - 3), last);
  if (ready_.size() == before) DecodeUnknownSequence(sequence);
  return Step::kDone;
}

void KeyDecoder::DecodeFinishedSs3(std::string_view body, unsigned char last) {
  std::vector<int> numbers;
  if (!ParseParameters(body, numbers)) return;
  // Taking the last number covers both "\EO5P" and "\EO1;5P": 5 gives (5 - 1) & 7 = 4, Ctrl+F1.
  int modifier = ModifierFromParameter(numbers.back());
  ScanCodes scans;
  if (LetterKey(char(last), scans)) {
    EmitKey(WithModifier(scans, modifier));
    return;
  }
  switch (last) {
    // rxvt's Ctrl+arrows.
    case 'a': EmitKey(WithModifier(ScansOf(NamedKey::kUp), kCtrl)); break;
    case 'b': EmitKey(WithModifier(ScansOf(NamedKey::kDown), kCtrl)); break;
    case 'c': EmitKey(WithModifier(ScansOf(NamedKey::kRight), kCtrl)); break;
    case 'd': EmitKey(WithModifier(ScansOf(NamedKey::kLeft), kCtrl)); break;
    case 'M': EmitKey(keys::kEnter); break;  // keypad Enter in application mode
    default: break;
  }
}

KeyDecoder::Step KeyDecoder::DecodeCsi() {
  if (pending_.size() < 3) return Step::kNeedMore;
  // X10 mouse report: "\E[M" and three bytes.
  if (pending_.size() >= 3 && pending_[2] == 'M') {
    // The report is taken by its length and before the general case: 'M' would pass for a final
    // byte there, and the three data bytes would be read as typed keys.
    if (pending_.size() < 6) return Step::kNeedMore;
    DecodeX10Mouse();
    pending_.erase(0, 6);
    return Step::kDone;
  }
  // The Linux console's F1-F5: "\E[[A" to "\E[[E".
  if (pending_[2] == '[') {
    // '[' also lies in the range of final bytes, so this form has to be caught before the general
    // test. "\E[[B" gives 'B' - 'A' + 1 = 2, F2.
    if (pending_.size() < 4) return Step::kNeedMore;
    std::string sequence = pending_.substr(0, 4);
    char letter = pending_[3];
    pending_.erase(0, 4);
    if (letter >= 'A' && letter <= 'E') EmitKey(WithModifier(FunctionScans(letter - 'A' + 1), kPlain));
    else DecodeUnknownSequence(sequence);
    return Step::kDone;
  }
  auto last = static_cast<unsigned char>(pending_.back());
  // '$' lies outside the usual range of final bytes, but rxvt ends shifted keys with it: "\E[3$"
  // is Shift+Delete.
  bool isFinal = (last >= 0x40 && last <= 0x7E) || last == '$';
  if (!isFinal) {
    if (last < 0x20 || last >= 0x7F) {
      // A control byte (or ESC) breaks the sequence: drop it and start again there.
      pending_.erase(0, pending_.size() - 1);
      return Step::kDone;
    }
    if (pending_.size() > kMaxSequence) {
      pending_.clear();
      // The rest of the sequence is still to come and would otherwise be read as typed characters.
      discarding_ = true;
      return Step::kDone;
    }
    return Step::kNeedMore;
  }

  std::string sequence = std::move(pending_);
  pending_.clear();
  size_t before = ready_.size();
  // The body is what lies between "\E[" and the final byte: "1;5" for "\E[1;5D".
  DecodeFinishedCsi(std::string_view(sequence).substr(2, sequence.size() - 3), last);
  if (ready_.size() == before) DecodeUnknownSequence(sequence);
  return Step::kDone;
}

void KeyDecoder::DecodeFinishedCsi(std::string_view body, unsigned char last) {
  bool sgrMouse = !body.empty() && body[0] == '<';
  std::vector<int> numbers;
  // A body with other characters queues nothing, which sends the sequence on to the extra
  // sequences.
  if (!ParseParameters(sgrMouse ? body.substr(1) : body, numbers)) return;

  if (sgrMouse) {
    // The three numbers are code, column and row, both places counted from 1; 'M' ends a press or
    // move, 'm' a release.
    if ((last != 'M' && last != 'm') || numbers.size() != 3) return;
    int code = numbers[0];
    MouseReport report;
    report.column = numbers[1];
    report.row = numbers[2];
    if (report.row < 1 || report.column < 1) return;
    if (code & (64 | 128)) {
      // A wheel step has no release, so one ending in 'm' is ignored.
      if (last == 'M') EmitWheel(code, report);
      return;
    }
    // The low two bits are the button, 3 meaning none; bit 32 marks motion. Code 32 is a move with
    // button 0 held, 35 (32 + 3) a move with none, reported as -1.
    int button = code & 3;
    report.button = button == 3 ? -1 : button;
    if (last == 'm') report.kind = MouseReport::Kind::kRelease;
    else if ((code & 32) || button == 3) report.kind = MouseReport::Kind::kMove;
    else report.kind = MouseReport::Kind::kPress;
    EmitMouse(report);
    return;
  }

  ScanCodes scans;
  // "\E[1;5D" carries the modifier second; old xterms sent "\E[5D".
  int modifier = numbers.size() >= 2 ? ModifierFromParameter(numbers[1]) : kPlain;
  // With these four final bytes the first number names the key and is no modifier: "\E[5~" is
  // PgUp, not a key with Ctrl.
  if (numbers.size() == 1 && last != '~' && last != '^' && last != '@' && last != '$') {
    modifier = ModifierFromParameter(numbers[0]);
  }
  switch (last) {
    case '~':
      // "\E[3;5~" is key 3, Delete, with modifier (5 - 1) & 7 = 4, so Ctrl+Delete.
      if (TildeKey(numbers[0], scans)) EmitKey(WithModifier(scans, modifier));
      return;
    case '^':  // rxvt: Ctrl
    case '@':  // rxvt: Ctrl+Shift
      // Shift is not passed on for '@': both endings give the Ctrl key.
      if (TildeKey(numbers[0], scans)) EmitKey(WithModifier(scans, kCtrl));
      return;
    case '$':  // rxvt: Shift
      if (TildeKey(numbers[0], scans)) EmitKey(WithModifier(scans, kShift));
      return;
    case 'Z':
      EmitKey(keys::kShiftTab);
      return;
    // rxvt's Shift+arrows; the same letters after ESC O are its Ctrl+arrows.
    case 'a': EmitKey(WithModifier(ScansOf(NamedKey::kUp), kShift)); return;
    case 'b': EmitKey(WithModifier(ScansOf(NamedKey::kDown), kShift)); return;
    case 'c': EmitKey(WithModifier(ScansOf(NamedKey::kRight), kShift)); return;
    case 'd': EmitKey(WithModifier(ScansOf(NamedKey::kLeft), kShift)); return;
    default:
      if (LetterKey(char(last), scans)) EmitKey(WithModifier(scans, modifier));
      return;
  }
}

// Looks up the whole sequence, ESC included; one that is not listed is dropped silently.
void KeyDecoder::DecodeUnknownSequence(std::string_view sequence) {
  auto extra = options_.extraSequences.find(std::string(sequence));
  if (extra != options_.extraSequences.end()) EmitKey(extra->second);
}

void KeyDecoder::DecodeX10Mouse() {
  // Each value is sent with 32 added, so byte 33 is column 1 and the highest byte, 255, is column
  // 223.
  int code = static_cast<unsigned char>(pending_[3]) - 32;
  int column = static_cast<unsigned char>(pending_[4]) - 32;
  int row = static_cast<unsigned char>(pending_[5]) - 32;
  if (code < 0 || row < 1 || column < 1) return;
  MouseReport report;
  report.row = row;
  report.column = column;
  if (code & (64 | 128)) {
    EmitWheel(code, report);
    return;
  }
  int button = code & 3;
  report.button = button == 3 ? -1 : button;
  // Motion is tested first: code 35 has button bits 3 as well and would otherwise count as a
  // release. A release in this form does not tell which button it was, so button stays -1.
  if (code & 32) report.kind = MouseReport::Kind::kMove;
  else if (button == 3) report.kind = MouseReport::Kind::kRelease;
  else report.kind = MouseReport::Kind::kPress;
  EmitMouse(report);
}

KeyDecoder::Step KeyDecoder::DecodeUtf8() {
  auto lead = static_cast<unsigned char>(pending_[0]);
  // The lead byte tells the length: 0xC3 starts two bytes, 0xE2 three, 0xF0 four.
  size_t length = 0;
  if ((lead & 0xE0) == 0xC0) length = 2;
  else if ((lead & 0xF0) == 0xE0) length = 3;
  else if ((lead & 0xF8) == 0xF0) length = 4;
  if (length == 0) {  // a stray continuation byte or an invalid lead
    pending_.erase(0, 1);
    return Step::kDone;
  }
  // The bytes at hand are checked before waiting for more, so that a broken character does not
  // hold back the key after it.
  for (size_t i = 1; i < pending_.size(); ++i) {
    if ((static_cast<unsigned char>(pending_[i]) & 0xC0) != 0x80) {
      // Broken character: drop it, decode the byte that broke it afresh.
      pending_.erase(0, i);
      return Step::kDone;
    }
  }
  if (pending_.size() < length) return Step::kNeedMore;
  char32_t ch = 0;
  // The qualifier is needed, since plain DecodeUtf8 means the member function here.
  int used = terminal::DecodeUtf8(pending_, ch);
  pending_.erase(0, length);
  if (used != int(length)) return Step::kDone;
  int byte = UnicodeToCp437(ch);
  if (byte > 0) {
    EmitKey(std::string(1, char(byte)));
  } else {
    ++refused_;
  }
  return Step::kDone;
}

// To be called when the terminal has paused, not between the bytes of one sequence: a lone ESC
// becomes Esc, ESC O becomes Alt+O, and any other unfinished sequence or character is dropped.
void KeyDecoder::Timeout() {
  if (pending_.empty()) return;
  if (pending_ == "\x1b") {
    EmitKey(keys::kEsc);
  } else if (pending_ == "\x1bO") {
    EmitKey(keys::AltKey('O'));  // Alt+O, not the start of an SS3 sequence
  }
  pending_.clear();
}

// For input that is complete: the closing Timeout turns an ESC at the very end into the Esc key.
std::deque<DecodedInput> DecodeAll(std::string_view bytes, KeyDecoderOptions options) {
  KeyDecoder decoder(options);
  decoder.Feed(bytes);
  decoder.Timeout();
  return std::move(decoder.Ready());
}

const std::vector<TerminfoKey>& TerminfoKeys() {
  // Built at the first call and kept: 10 keys with 4 modifiers each, 12 function keys, Shift+Tab
  // and Enter make 54 entries.
  static const std::vector<TerminfoKey> table = [] {
    struct Named {
      const char* plain;
      const char* shift;
      const char* ctrl;
      const char* alt;
      NamedKey key;
    };
    // Shifted Up and Down go by terminfo's scroll keys, kri and kind. The digits 5 and 3 in the
    // other names are xterm's modifier parameters for Ctrl (1 + 4) and Alt (1 + 2).
    const Named named[] = {
        {"kcuu1", "kri", "kUP5", "kUP3", NamedKey::kUp},
        {"kcud1", "kind", "kDN5", "kDN3", NamedKey::kDown},
        {"kcub1", "kLFT", "kLFT5", "kLFT3", NamedKey::kLeft},
        {"kcuf1", "kRIT", "kRIT5", "kRIT3", NamedKey::kRight},
        {"khome", "kHOM", "kHOM5", "kHOM3", NamedKey::kHome},
        {"kend", "kEND", "kEND5", "kEND3", NamedKey::kEnd},
        {"kpp", "kPRV", "kPRV5", "kPRV3", NamedKey::kPgUp},
        {"knp", "kNXT", "kNXT5", "kNXT3", NamedKey::kPgDn},
        {"kich1", "kIC", "kIC5", "kIC3", NamedKey::kInsert},
        {"kdch1", "kDC", "kDC5", "kDC3", NamedKey::kDelete},
    };
    std::vector<TerminfoKey> list;
    for (const Named& n : named) {
      ScanCodes scans = ScansOf(n.key);
      list.push_back({n.plain, WithModifier(scans, kPlain)});
      list.push_back({n.shift, WithModifier(scans, kShift)});
      list.push_back({n.ctrl, WithModifier(scans, kCtrl)});
      list.push_back({n.alt, WithModifier(scans, kAlt)});
    }
    static const char* const functionKeys[] = {"kf1", "kf2", "kf3", "kf4",  "kf5",  "kf6",
                                               "kf7", "kf8", "kf9", "kf10", "kf11", "kf12"};
    for (int n = 1; n <= 12; ++n) list.push_back({functionKeys[n - 1], WithModifier(FunctionScans(n), kPlain)});
    list.push_back({"kcbt", keys::kShiftTab});
    list.push_back({"kent", keys::kEnter});
    return list;
  }();
  return table;
}

void AddTerminfoKeys(KeyDecoderOptions& options, const std::function<std::string(const char*)>& lookup) {
  for (const TerminfoKey& key : TerminfoKeys()) {
    std::string sequence = lookup(key.capability);
    // An empty string stands for a key the terminal does not describe. emplace keeps an entry that
    // is already there, so of two keys with the same sequence the first one wins.
    if (!sequence.empty()) options.extraSequences.emplace(std::move(sequence), key.key);
  }
}

}  // namespace booktune::terminal
