// The key decoder: input = a byte of options (erase character, UTF-8, a terminal's extra
// sequences), then the bytes a terminal sends. Every key is a DOS key string, and
// bytes fed one at a time decode as the same bytes fed at once.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "terminal/internal/key_decoder.h"
#include "terminal/keys.h"

namespace {

using booktune::terminal::DecodedInput;
using booktune::terminal::KeyDecoder;
using booktune::terminal::KeyDecoderOptions;

std::vector<std::string> Decode(std::string_view bytes, const KeyDecoderOptions& options, bool byteByByte) {
  KeyDecoder decoder(options);
  if (byteByByte) {
    for (char c : bytes) decoder.Feed(static_cast<std::uint8_t>(c));
  } else {
    decoder.Feed(bytes);
  }
  decoder.Timeout();
  FUZZ_CHECK(!decoder.Pending());
  std::vector<std::string> out;
  while (decoder.HasInput()) {
    DecodedInput input = decoder.Take();
    if (input.kind == DecodedInput::Kind::kKey) {
      const std::string& key = input.key;
      FUZZ_CHECK(key.size() == 1 || (key.size() == 2 && key[0] == '\0'));
      out.push_back("k" + key);
    } else {
      out.push_back("m" + std::to_string(int(input.mouse.kind)) + "," + std::to_string(input.mouse.button) +
                    "," + std::to_string(input.mouse.row) + "," + std::to_string(input.mouse.column));
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  KeyDecoderOptions options;
  options.eraseCharacter = (data[0] & 1) ? 8 : 127;
  options.utf8 = (data[0] & 2) != 0;
  if (data[0] & 4) {
    // A terminal's own sequences, some of them shadowing built-in forms.
    namespace keys = booktune::terminal::keys;
    options.extraSequences = {{"\x1b[57q", keys::kCtrlLeft}, {"\x1bOw", keys::kHome},
                              {"\x1b\x7f", keys::kCtrlDelete}, {"\x1b[A", keys::kDown},
                              {"\x0b", keys::kUp},           {"\x1b[?5t", keys::kTab}};
  }
  std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  FUZZ_CHECK(Decode(bytes, options, false) == Decode(bytes, options, true));
  return 0;
}
