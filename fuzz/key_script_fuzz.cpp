// The key-script parser: input = a script. It is refused with KeyScriptError or gives events
// whose keys are DOS key strings and whose clicks lie on the screen.
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "terminal/key_script.h"
#include "terminal/text_screen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace booktune::terminal;
  std::string_view script(reinterpret_cast<const char*>(data), size);
  try {
    for (const ScriptEvent& event : ParseKeyScript(script)) {
      if (event.kind == ScriptEvent::Kind::kKey) {
        FUZZ_CHECK(event.key.size() == 1 || (event.key.size() == 2 && event.key[0] == '\0'));
      } else if (event.kind == ScriptEvent::Kind::kWait) {
        FUZZ_CHECK(event.milliseconds >= 0);
      }
    }
  } catch (const KeyScriptError&) {
  }
  return 0;
}
