// The Windows console's input records: input = records of 12 bytes each (the first byte's
// low bit: key or mouse). Every key is a DOS key string given at least once, a refused
// character gives no key, and the mouse events keep to the screen and press and release each
// button in turn.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_check.h"
#include "terminal/internal/console_records.h"

namespace {

using namespace booktune::terminal;

std::uint32_t Word(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t Half(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kRecord = 12;
  ConsoleMouseTranslator mouse;
  bool down[2] = {false, false};
  for (size_t at = 0; at + kRecord <= size; at += kRecord) {
    const std::uint8_t* r = data + at;
    if ((r[0] & 1) == 0) {
      ConsoleKeyRecord key;
      key.down = (r[0] & 2) != 0;
      key.repeat = std::uint16_t(r[1]);
      key.virtualKey = Half(r + 2);
      key.scanCode = r[4];
      key.character = char16_t(Half(r + 5));
      key.controlState = Word(r + 7) & 0x1FF;
      KeyTranslation out = TranslateKeyRecord(key);
      const std::string& k = out.key;
      FUZZ_CHECK(k.empty() || (k.size() == 1 && k[0] != '\0') || (k.size() == 2 && k[0] == '\0' && k[1] != '\0'));
      FUZZ_CHECK(k.empty() == (out.count == 0));
      FUZZ_CHECK(out.count <= (key.repeat > 1 ? key.repeat : 1));
      FUZZ_CHECK(!(out.refused && !k.empty()));
    } else {
      ConsoleMouseRecord record;
      record.x = std::int16_t(Half(r + 1));
      record.y = std::int16_t(Half(r + 3));
      record.buttons = Word(r + 5);
      record.flags = r[9] & 0x0F;
      for (const MouseEvent& event : mouse.Translate(record)) {
        FUZZ_CHECK(TextScreen::OnScreen(event.row, event.column));
        bool& held = down[event.button == MouseButton::kLeft ? 0 : 1];
        if (event.kind == MouseEvent::Kind::kPress) {
          FUZZ_CHECK(!held);
          held = true;
        } else if (event.kind == MouseEvent::Kind::kRelease) {
          FUZZ_CHECK(held);
          held = false;
        }
      }
    }
  }
  return 0;
}
