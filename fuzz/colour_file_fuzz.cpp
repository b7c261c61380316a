// The colour file ..\zab.ccn: input = its bytes. Whatever it holds, the colours stay within
// the palette.
#include <cstdint>
#include <memory>

#include "fuzz_check.h"
#include "fuzz_folder.h"
#include "terminal/console.h"
#include "platform/file_error.h"
#include "terminal/scripted_console.h"
#include "ui/screen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace booktune;
  // Static, so the pointer given to SetActiveConsole stays valid after this call returns, and one
  // console serves every input.
  static terminal::ScriptedConsole console("");
  fuzzing::Parts parts = fuzzing::SplitInput(data, size, 1);
  fuzzing::FreshCircuitFolder();
  terminal::SetActiveConsole(&console);
  fuzzing::PutFile("../zab.ccn", parts.texts[0]);
  try {
    // The backslash path has to reach the file just written as ../zab.ccn.
    ui::LoadColourFile("..\\zab.ccn");
  } catch (const platform::FileError&) {
    // Refusing the file is an accepted result; any other exception escapes and stops the fuzzer.
    return 0;
  }
  const ui::ScreenState& screen = ui::Screen();
  for (int colour : {screen.buttonForeground, screen.buttonBackground, screen.hotKeyColour})
    FUZZ_CHECK(colour >= 0 && colour <= 15);
  return 0;
}
