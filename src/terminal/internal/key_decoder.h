// Turns the bytes a terminal sends into DOS key strings (keys.h) and mouse reports.
//
// The decoder is fed bytes as they arrive and hands out what they complete. A sequence
// that may still go on (a lone ESC, "\E[", half a UTF-8 character) stays pending; when no
// more bytes come for a short while (about 30 ms) the caller says so with Timeout(), and a
// lone ESC becomes Esc, "ESC letter" already was Alt+letter, and any other unfinished
// sequence is dropped. Unknown escape sequences and broken UTF-8 are dropped whole, never
// delivered as keys.
//
// Understood: xterm, tmux/screen, rxvt and the Linux console forms of the cursor and
// editing keys (CSI, SS3 and "\E[n~"), modifiers (;2 Shift, ;3 Alt, ;5 Ctrl), F1 to F12,
// ESC-prefixed Alt, optionally the 8-bit meta byte (only when the input is not UTF-8),
// SGR (1006) and X10 (1000) mouse reports, the vertical wheel included (horizontal wheel
// reports are dropped). A terminal's own sequences (from its terminfo entry) can be added.
#pragma once

#ifndef BOOKTUNE_INSIDE_TERMINAL
#error "terminal/internal/key_decoder.h is internal to the terminal library"
#endif

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "terminal/console.h"

namespace booktune::terminal {

// One decoded mouse report, before the console maps it onto the mouse driver.
struct MouseReport {
  enum class Kind { kPress, kRelease, kMove, kWheel } kind = Kind::kMove;
  // 0 left, 1 middle, 2 right; -1 when the terminal does not say (X10 release).
  int button = -1;
  int row = 1;  // 1-based cell
  int column = 1;
  int wheel = 0;  // kWheel: -1 one step up (towards the start), +1 one step down
};

struct DecodedInput {
  enum class Kind { kKey, kMouse } kind = Kind::kKey;
  std::string key;    // kKey: the DOS key string
  MouseReport mouse;  // kMouse
};

struct KeyDecoderOptions {
  // The terminal's erase character (what the Backspace key sends): it becomes Backspace (8),
  // the other of 8 and 127 becomes Ctrl+Backspace (127).
  std::uint8_t eraseCharacter = 127;
  // UTF-8 input: multi-byte characters become their CP437 byte. Otherwise a byte with the
  // eighth bit set is Alt plus the key of its low seven bits (8-bit meta).
  bool utf8 = true;
  // More escape sequences with their DOS key strings: the keys of a terminal that differ
  // from the forms above. They only add: a sequence is looked up here when it has been read
  // whole and the decoder's own forms make nothing of it, so no built-in sequence changes
  // its meaning and single characters stay characters.
  std::map<std::string, std::string> extraSequences;
};

// The terminfo capabilities of the keys the toolkit acts on ("kcuu1", "kLFT5", ...), each
// with its DOS key string.
struct TerminfoKey {
  const char* capability;
  std::string key;
};
const std::vector<TerminfoKey>& TerminfoKeys();

// Adds to options.extraSequences the sequence that `lookup` gives for each capability of
// TerminfoKeys(); "" means the terminal has no such key. A sequence that two capabilities
// share keeps the first one's key.
void AddTerminfoKeys(KeyDecoderOptions& options, const std::function<std::string(const char*)>& lookup);

class KeyDecoder {
 public:
  explicit KeyDecoder(KeyDecoderOptions options = {}) : options_(options) {}

  void Feed(std::uint8_t byte);
  void Feed(std::string_view bytes);
  // No more bytes came: finishes or drops what is pending.
  void Timeout();
  // True while a started sequence waits for more bytes (the caller should then wait a
  // little and call Timeout() when nothing comes).
  bool Pending() const { return !pending_.empty(); }

  bool HasInput() const { return !ready_.empty(); }
  // Typed characters that code page 437 cannot hold, dropped since the last call.
  int TakeRefusedCharacters() { return std::exchange(refused_, 0); }
  DecodedInput Take();  // the oldest decoded input; call only when HasInput()
  std::deque<DecodedInput>& Ready() { return ready_; }

 private:
  enum class Step { kNeedMore, kDone };
  Step TryDecode();
  Step DecodeEscape();
  Step DecodeCsi();
  Step DecodeSs3();
  Step DecodeUtf8();
  void DecodeSingleByte(std::uint8_t byte);
  void DecodeFinishedCsi(std::string_view body, unsigned char last);
  void DecodeFinishedSs3(std::string_view body, unsigned char last);
  // A whole escape sequence of which the decoder's own forms made nothing.
  void DecodeUnknownSequence(std::string_view sequence);
  void DecodeX10Mouse();
  void EmitKey(std::string key);
  void EmitMouse(const MouseReport& report);
  void EmitWheel(int code, MouseReport report);

  KeyDecoderOptions options_;
  std::string pending_;
  bool discarding_ = false;
  int refused_ = 0;
  std::deque<DecodedInput> ready_;
};

// Decodes a whole byte string (with a final Timeout()) into keys and mouse reports; for
// tests and for input that is known to be complete.
std::deque<DecodedInput> DecodeAll(std::string_view bytes, KeyDecoderOptions options = {});

}  // namespace booktune::terminal
