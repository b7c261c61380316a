/*
 * Checks how the bytes a terminal sends become DOS key strings and mouse reports. The tables run
 * whole byte strings through DecodeAll and compare the result as text, written by the Show
 * functions on one side and ShowKeys on the other. The tests with a KeyDecoder of their own look
 * at what happens between reads: Feed adds bytes, Pending tells of an unfinished sequence, and
 * Timeout settles it. The last tests add sequences from a terminal description and check that they
 * fill gaps without replacing built-in keys.
 */
#include "terminal/internal/key_decoder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "terminal/keys.h"

namespace booktune::terminal {
namespace {

namespace k = keys;

// Shows a key string or a byte sequence readably: printable bytes as they are, others as
// <n>, mouse reports as [press 0 r,c].
std::string Show(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    // The cast keeps bytes from 0x80 up positive, so "\x82" shows as <130> and not as a negative
    // number where char is signed.
    auto b = static_cast<unsigned char>(c);
    if (b >= 0x21 && b < 0x7F) out += c;
    else out += "<" + std::to_string(b) + ">";
  }
  return out;
}

// Joins the inputs with one blank between them, in the order they were decoded. A typed blank
// shows as <32>, so it cannot be mistaken for the separator.
std::string Show(const std::deque<DecodedInput>& inputs) {
  std::string out;
  for (const DecodedInput& in : inputs) {
    if (!out.empty()) out += " ";
    if (in.kind == DecodedInput::Kind::kKey) {
      out += Show(in.key);
    } else {
      // Wheel reports are written apart because they carry a direction, -1 for up and 1 for down,
      // in place of a button.
      if (in.mouse.kind == MouseReport::Kind::kWheel) {
        out += "[wheel " + std::to_string(in.mouse.wheel) + " " + std::to_string(in.mouse.row) +
               "," + std::to_string(in.mouse.column) + "]";
        continue;
      }
      // Whatever is neither a press nor a release is a move here, since the wheel has already been
      // dealt with. Button -1 stands for none in a move, and for unknown in a release.
      const char* kind = in.mouse.kind == MouseReport::Kind::kPress     ? "press"
                         : in.mouse.kind == MouseReport::Kind::kRelease ? "release"
                                                                        : "move";
      out += "[" + std::string(kind) + " " + std::to_string(in.mouse.button) + " " +
             std::to_string(in.mouse.row) + "," + std::to_string(in.mouse.column) + "]";
    }
  }
  return out;
}

// Must write keys just as Show writes decoded inputs, with the same separator, because the tests
// compare the two strings. An empty list gives "", the expected text when the bytes are dropped.
std::string ShowKeys(const std::vector<std::string>& keys) {
  std::string out;
  for (const std::string& key : keys) {
    if (!out.empty()) out += " ";
    out += Show(key);
  }
  return out;
}

// One row: a name for the failure message, the raw bytes, and the keys expected in order.
// Terminals differ in what they send, so several rows may end in the same key.
struct KeyCase {
  const char* what;
  std::string bytes;
  std::vector<std::string> keys;
};

// The length is passed because a string built from the pointer alone would end at the first zero
// byte, and Ctrl+Space is exactly that byte.
std::string S(const char* text, size_t n) { return std::string(text, n); }

TEST(KeyDecoder, TerminalByteSequencesBecomeDosKeys) {
  // Some literals are split, as in "\x1b" "1", because a hex escape takes in the hex digits that
  // follow it. Rows for dropped input often add an ordinary key, to show that decoding picks up
  // again at the right byte: after "\xc3" "a" the broken start is lost but the "a" is kept.
  const std::vector<KeyCase> cases = {
      // cursor keys, normal and application mode
      {"up (CSI)", "\x1b[A", {k::kUp}},
      {"down (CSI)", "\x1b[B", {k::kDown}},
      {"right (CSI)", "\x1b[C", {k::kRight}},
      {"left (CSI)", "\x1b[D", {k::kLeft}},
      {"up (SS3)", "\x1bOA", {k::kUp}},
      {"left (SS3)", "\x1bOD", {k::kLeft}},
      {"shift+up (xterm)", "\x1b[1;2A", {k::kUp}},
      // Home and End in all their forms
      {"home (CSI H)", "\x1b[H", {k::kHome}},
      {"end (CSI F)", "\x1b[F", {k::kEnd}},
      {"home (SS3)", "\x1bOH", {k::kHome}},
      {"end (SS3)", "\x1bOF", {k::kEnd}},
      {"home (tmux 1~)", "\x1b[1~", {k::kHome}},
      {"end (tmux 4~)", "\x1b[4~", {k::kEnd}},
      {"home (rxvt 7~)", "\x1b[7~", {k::kHome}},
      {"end (rxvt 8~)", "\x1b[8~", {k::kEnd}},
      {"pgup", "\x1b[5~", {k::kPgUp}},
      {"pgdn", "\x1b[6~", {k::kPgDn}},
      {"delete", "\x1b[3~", {k::kDelete}},
      {"insert", "\x1b[2~", {k::Extended(82)}},
      // Ctrl forms
      {"ctrl+left (xterm)", "\x1b[1;5D", {k::kCtrlLeft}},
      {"ctrl+right (xterm)", "\x1b[1;5C", {k::kCtrlRight}},
      {"ctrl+delete (xterm)", "\x1b[3;5~", {k::kCtrlDelete}},
      {"ctrl+left (rxvt)", "\x1bOd", {k::kCtrlLeft}},
      {"ctrl+right (rxvt)", "\x1bOc", {k::kCtrlRight}},
      {"ctrl+delete (rxvt)", "\x1b[3^", {k::kCtrlDelete}},
      {"ctrl+left (old xterm 5D)", "\x1b[5D", {k::kCtrlLeft}},
      {"ctrl+home", "\x1b[1;5H", {k::Extended(119)}},
      {"ctrl+pgdn", "\x1b[6;5~", {k::Extended(118)}},
      {"alt+up", "\x1b[1;3A", {k::Extended(152)}},
      {"shift+left (rxvt)", "\x1b[d", {k::kLeft}},
      // Shift+Tab, function keys
      {"shift+tab", "\x1b[Z", {k::kShiftTab}},
      {"f1 (SS3)", "\x1bOP", {k::Extended(59)}},
      {"f5", "\x1b[15~", {k::Extended(63)}},
      {"f10", "\x1b[21~", {k::Extended(68)}},
      {"f12", "\x1b[24~", {k::Extended(134)}},
      {"f1 (linux console)", "\x1b[[A", {k::Extended(59)}},
      // Alt with letters and digits
      {"alt+q", "\x1bq", {k::Extended(16)}},
      {"alt+Y (shifted)", "\x1bY", {k::Extended(21)}},
      {"alt+m", "\x1bm", {k::Extended(50)}},
      {"alt+1", "\x1b" "1", {k::Extended(120)}},
      {"alt+0", "\x1b" "0", {k::Extended(129)}},
      {"alt+o alone (not SS3)", "\x1bO", {k::Extended(24)}},
      {"alt with punctuation dropped", "\x1b-", {}},
      // control characters
      {"enter", "\r", {k::kEnter}},
      {"ctrl+enter / ctrl+j", "\n", {k::kCtrlEnter}},
      {"tab", "\t", {k::kTab}},
      {"ctrl+c", "\x03", {k::kCtrlC}},
      {"backspace (erase character 127)", "\x7f", {k::kBackspace}},
      {"ctrl+backspace (8)", "\x08", {k::kCtrlBackspace}},
      {"ctrl+a stays a character", "\x01", {"\x01"}},
      {"ctrl+space dropped", S("\0", 1), {}},
      {"esc alone after the timeout", "\x1b", {k::kEsc}},
      {"esc esc", "\x1b\x1b", {k::kEsc, k::kEsc}},
      {"esc then an arrow", "\x1b\x1b[A", {k::kEsc, k::kUp}},
      // typed text and UTF-8
      {"plain text", "aZ 9", {"a", "Z", " ", "9"}},
      {"e acute", "\xc3\xa9", {"\x82"}},
      {"box drawing", "\xe2\x95\x94", {"\xc9"}},
      {"pound sign", "\xc2\xa3", {"\x9c"}},
      {"character without CP437 byte dropped", "\xe2\x82\xac" "x", {"x"}},
      {"emoji dropped", "\xf0\x9f\x98\x80", {}},
      {"stray continuation byte dropped", "\x80" "a", {"a"}},
      {"broken UTF-8 dropped, next key kept", "\xc3" "a", {"a"}},
      {"truncated UTF-8 at the end dropped", "\xe2\x95", {}},
      {"overlong encoding dropped", "\xc0\xaf", {}},
      // unknown or broken escape sequences
      {"unknown CSI dropped", "\x1b[99~x", {"x"}},
      {"focus report dropped", "\x1b[I", {}},
      {"private CSI dropped", "\x1b[?1;2c", {}},
      {"unknown SS3 dropped", "\x1bOz", {}},
      {"unfinished CSI dropped on timeout", "\x1b[1;5", {}},
      {"CSI broken by a control byte", "\x1b[1\r", {k::kEnter}},
      {"CSI broken by ESC", "\x1b[1\x1b[B", {k::kDown}},
      {"runaway CSI dropped",
       "\x1b[" + std::string(60, '1') + "~a",
       {"a"}},
      {"keys in a row", "\x1b[A\x1b[Bq\x1b[3~", {k::kUp, k::kDown, "q", k::kDelete}},
  };
  for (const KeyCase& c : cases) {
    // The end of the bytes counts as a timeout here: a lone ESC gives Esc, and an unfinished
    // "\x1b[1;5" gives nothing.
    std::deque<DecodedInput> decoded = DecodeAll(c.bytes);
    EXPECT_EQ(Show(decoded), ShowKeys(c.keys)) << c.what << ": bytes " << Show(c.bytes);
  }
}

TEST(KeyDecoder, EraseCharacterEightSwapsBackspaceAndCtrlBackspace) {
  KeyDecoderOptions options;
  // The erase character says which byte the terminal sends for Backspace. With 127 in that role,
  // as in the table above, 8 is Ctrl+Backspace; with 8 the two change places.
  options.eraseCharacter = 8;
  EXPECT_EQ(Show(DecodeAll("\x08\x7f", options)), ShowKeys({k::kBackspace, k::kCtrlBackspace}));
}

TEST(KeyDecoder, EightBitMetaGivesAltWhenInputIsNotUtf8) {
  KeyDecoderOptions options;
  // Without UTF-8 a byte with its top bit set means Alt and the remaining seven bits. 0xF1 less
  // 0x80 is 'q' (extended 16), 0xB1 is '1' (extended 120), and 0xAD is '-', which has no Alt key
  // and is dropped.
  options.utf8 = false;
  EXPECT_EQ(Show(DecodeAll("\xf1\xb1" "a\xad", options)),
            ShowKeys({k::Extended(16), k::Extended(120), "a"}));
}

// The expected text is in the form of Show: row before column, the reverse of the order in which
// the terminal sends them.
struct MouseCase {
  const char* what;
  std::string bytes;
  std::string expected;
};

TEST(KeyDecoder, MouseReports) {
  // The button number is a sum: 32 marks motion, 64 the wheel, 16 Ctrl. So 35 is motion with no
  // button (32 + 3), and 81 is wheel down with Ctrl (64 + 16 + 1). The older X10 form sends three
  // bytes, each raised by 32: 0x20 0x46 0x25 is button 0, column 70 - 32 = 38, row 37 - 32 = 5.
  // Its column byte may pass 127, as 0xC8 does for column 168, and must not be taken for the start
  // of a UTF-8 character.
  const std::vector<MouseCase> cases = {
      {"SGR left press", "\x1b[<0;38;5M", "[press 0 5,38]"},
      {"SGR left release", "\x1b[<0;38;5m", "[release 0 5,38]"},
      {"SGR right press", "\x1b[<2;1;25M", "[press 2 25,1]"},
      {"SGR drag with the left button", "\x1b[<32;40;6M", "[move 0 6,40]"},
      {"SGR motion without buttons", "\x1b[<35;41;7M", "[move -1 7,41]"},
      {"SGR wheel up", "\x1b[<64;10;12M", "[wheel -1 12,10]"},
      {"SGR wheel down", "\x1b[<65;10;12M", "[wheel 1 12,10]"},
      {"SGR wheel down with Ctrl", "\x1b[<81;3;4M", "[wheel 1 4,3]"},
      {"SGR wheel tilted sideways dropped", "\x1b[<66;10;10M\x1b[<67;10;10M", ""},
      {"SGR extra buttons dropped", "\x1b[<128;10;10M\x1b[<129;10;10M", ""},
      {"SGR wheel 'release' dropped", "\x1b[<65;10;10m", ""},
      {"X10 wheel up", "\x1b[M" "\x60\x46\x25", "[wheel -1 5,38]"},
      {"X10 wheel down", "\x1b[M" "\x61\x46\x25", "[wheel 1 5,38]"},
      {"SGR large coordinates", "\x1b[<0;200;120M", "[press 0 120,200]"},
      {"SGR click read in one go", "\x1b[<0;3;4M\x1b[<0;3;4m",
       "[press 0 4,3] [release 0 4,3]"},
      {"SGR with missing field dropped", "\x1b[<0;3M", ""},
      {"X10 left press", "\x1b[M" "\x20\x46\x25", "[press 0 5,38]"},
      {"X10 release (button unknown)", "\x1b[M" "\x23\x46\x25", "[release -1 5,38]"},
      {"X10 right press", "\x1b[M" "\x22\x21\x21", "[press 2 1,1]"},
      {"X10 column beyond 95", "\x1b[M" "\x20\xc8\x21", "[press 0 1,168]"},
      {"mouse between keys", "a\x1b[<0;2;2Mb", "a [press 0 2,2] b"},
  };
  for (const MouseCase& c : cases) {
    EXPECT_EQ(Show(DecodeAll(c.bytes)), c.expected) << c.what << ": bytes " << Show(c.bytes);
  }
}

// A read may end anywhere, even inside a character, so the decoder has to keep the unfinished part
// for the next Feed.
TEST(KeyDecoder, SequenceSplitAcrossReadsIsJoined) {
  KeyDecoder decoder;
  decoder.Feed("\x1b[1;");
  EXPECT_TRUE(decoder.Pending());
  EXPECT_FALSE(decoder.HasInput());
  // "5D" completes Ctrl+Left, while 0xE2 opens a three-byte character. Pending is therefore true
  // although a key is already waiting.
  decoder.Feed("5D\xe2");
  EXPECT_TRUE(decoder.Pending());
  decoder.Feed("\x95\x90");
  EXPECT_FALSE(decoder.Pending());
  // 0xE2 0x95 0x90 is U+2550, the double horizontal line, which is 0xCD in code page 437.
  EXPECT_EQ(Show(decoder.Ready()), ShowKeys({k::kCtrlLeft, "\xcd"}));
}

TEST(KeyDecoder, LoneEscWaitsForTimeout) {
  KeyDecoder decoder;
  decoder.Feed("\x1b");
  // ESC is also the first byte of the arrow and function key sequences, so it cannot be given out
  // until more bytes or a timeout decide what it was.
  EXPECT_FALSE(decoder.HasInput());
  EXPECT_TRUE(decoder.Pending());
  decoder.Timeout();
  EXPECT_FALSE(decoder.Pending());
  ASSERT_TRUE(decoder.HasInput());
  EXPECT_EQ(decoder.Take().key, k::kEsc);
}

}  // namespace
}  // namespace booktune::terminal

namespace booktune::terminal {
namespace {

TEST(KeyDecoder, CountsTypedCharactersThatCodePage437CannotHold) {
  KeyDecoder decoder;
  decoder.Feed("\xe2\x82\xac" "a\xc3\xa9\xf0\x9f\x98\x80");  // euro sign, a, e acute, emoji
  decoder.Timeout();
  // The euro sign and the emoji count once each, whatever their length in bytes; the e acute has a
  // place in the code page and comes through as a key.
  EXPECT_EQ(decoder.TakeRefusedCharacters(), 2);
  // Taking the number also sets it back to zero, so a refusal is reported once.
  EXPECT_EQ(decoder.TakeRefusedCharacters(), 0);
  decoder.Feed("\xc3" "a");  // broken UTF-8 is noise, not a refused character
  decoder.Timeout();
  EXPECT_EQ(decoder.TakeRefusedCharacters(), 0);
}

}  // namespace
}  // namespace booktune::terminal

namespace booktune::terminal {
namespace {

// A made-up terminal: its Ctrl+Left, Home and F1 differ from every form the decoder knows,
// and it claims sequences that already mean something else.
std::string MadeUpTerminfo(const char* capability) {
  // The rows are of two kinds: sequences the decoder would otherwise drop, which should now give a
  // key, and sequences it already understands or single characters, which must keep their meaning
  // whatever the terminal claims.
  const std::map<std::string, std::string> entry = {
      {"kLFT5", "\x1b[57q"},      // unknown CSI final
      {"khome", "\x1bOw"},        // unknown SS3 final
      {"kf1", "\x1b[[Z"},         // unknown Linux-console form
      {"kDC5", "\x1b\x7f"},       // ESC and a byte that is no Alt key
      {"kcbt", "\x1b[?5t"},       // private CSI
      {"kcuu1", "\x1b[B"},        // built-in Down: stays Down
      {"kcub1", "\x0b"},          // a single character: stays Ctrl+K
      {"kcuf1", "\x1bx"},         // built-in Alt+X: stays Alt+X
      {"kpp", "\x1b[5~"},         // the built-in form, same key
  };
  auto found = entry.find(capability);
  // A capability the terminal lacks gives an empty string.
  return found == entry.end() ? "" : found->second;
}

TEST(KeyDecoder, TerminfoSequencesAddToTheTableWithoutTakingAway) {
  KeyDecoderOptions options;
  // The lookup is passed as a function, so the test needs no terminal description installed on the
  // machine.
  AddTerminfoKeys(options, MadeUpTerminfo);
  // "\x1b[B" is claimed for Up but stays Down, and "\x1bx" is claimed for Right but stays Alt+X.
  // The last row shows that neighbours of the added sequences are still unknown.
  const std::vector<KeyCase> cases = {
      {"made-up Ctrl+Left", "\x1b[57q", {k::kCtrlLeft}},
      {"made-up Home", "\x1bOw", {k::kHome}},
      {"made-up F1", "\x1b[[Z", {k::Extended(59)}},
      {"made-up Ctrl+Delete", "\x1b\x7f", {k::kCtrlDelete}},
      {"made-up Shift+Tab", "\x1b[?5t", {k::kShiftTab}},
      {"made-up keys among others", "a\x1b[57q\x1b[A\x1bOwb", {"a", k::kCtrlLeft, k::kUp, k::kHome, "b"}},
      {"a built-in sequence keeps its key", "\x1b[B", {k::kDown}},
      {"a single character stays a character", "\x0b", {"\x0b"}},
      {"Alt+letter stays Alt+letter", "\x1bx", {k::AltKey('x')}},
      {"the built-in form of PgUp", "\x1b[5~", {k::kPgUp}},
      {"unknown sequences are still dropped", "\x1b[58q\x1bOx", {}},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(Show(DecodeAll(c.bytes, options)), ShowKeys(c.keys)) << c.what << ": bytes " << Show(c.bytes);
  }
  // Without the terminal's entry the made-up sequences mean nothing.
  EXPECT_EQ(Show(DecodeAll("\x1b[57q\x1bOw")), "");
}

TEST(KeyDecoder, EveryTerminfoKeyIsADosKey) {
  for (const TerminfoKey& key : TerminfoKeys()) {
    // A DOS key is either one byte, or a zero byte followed by a code that is not zero.
    EXPECT_TRUE(key.key.size() == 1 || (key.key.size() == 2 && key.key[0] == '\0' && key.key[1] != '\0'))
        << key.capability;
  }
  std::map<std::string, std::string> byName;
  for (const TerminfoKey& key : TerminfoKeys()) byName[key.capability] = key.key;
  // A name missing from the table would be added here with an empty key, so the comparison fails
  // and the test goes on to the next name.
  EXPECT_EQ(byName["kLFT5"], k::kCtrlLeft);
  EXPECT_EQ(byName["kRIT5"], k::kCtrlRight);
  EXPECT_EQ(byName["kDC5"], k::kCtrlDelete);
  EXPECT_EQ(byName["khome"], k::kHome);
  EXPECT_EQ(byName["kend"], k::kEnd);
  EXPECT_EQ(byName["kcbt"], k::kShiftTab);
  EXPECT_EQ(byName["kf12"], k::Extended(134));
}

}  // namespace
}  // namespace booktune::terminal
