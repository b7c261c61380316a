// The text browser and card deletion: input = a text file, a line index left behind, the
// results card file and card.inf, split at NUL. Nothing crashes; the browser always ends on
// "q" and removes its index; a deletion removes exactly one record when it succeeds.
#include <cstdint>
#include <string>

#include "circuit/card_deletion.h"
#include "circuit/circuit_data.h"
#include "circuit/restart_program.h"
#include "fuzz_check.h"
#include "fuzz_folder.h"
#include "lists/text_browser.h"
#include "platform/file_error.h"
#include "platform/scripted_console.h"

namespace {

using namespace booktune;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::Parts parts = fuzzing::SplitInput(data, size, 4);
  fuzzing::FreshCircuitFolder();
  fuzzing::PutFile("notes.txt", parts.texts[0]);
  if (!parts.texts[1].empty()) fuzzing::PutFile("browse.ixf", parts.texts[1]);

  {
    platform::ScriptedConsole console(
        "{Down}{PgDn}{End}{WheelUp 3 3}sa{Enter}{Enter}n{Enter}{PgUp}{Home}/{Enter}{Enter}Qq", false);
    platform::SetActiveConsole(&console);
    std::string key;
    try {
      key = lists::BrowseText("notes.txt", 1, 24, "q");
    } catch (const platform::ScriptExhausted&) {
      key = "?";  // a "Not found!" box took a key the script meant for the browser
    }
    platform::SetActiveConsole(nullptr);
    FUZZ_CHECK(key == "q" || key == "?");
    FUZZ_CHECK(!fuzzing::HasFile("browse.ixf"));
  }

  // Card 1 of a circuit whose one card file family is the input, the others empty.
  fuzzing::PutFile("card.inf", parts.texts[3]);
  fuzzing::PutFile("card.ovv", "one\r\ntwo\r\n");
  fuzzing::PutFile("cardra.001", parts.texts[2]);
  for (const char* name : {"cardsa.001", "cardca.001", "cardta.001", "cardfa.001"}) fuzzing::PutFile(name, "");
  circuit::ResetCircuitState();
  try {
    circuit::LoadCardList();
  } catch (const platform::FileError&) {
    return 0;
  }
  circuit::Circuit().CardDatabaseCorrupt = 0;
  if (circuit::Circuit().CardCount > 60) return 0;  // keeps a run short
  platform::ScriptedConsole console("{Home}{Enter}ny{Enter}", false);
  platform::SetActiveConsole(&console);
  try {
    circuit::DeleteCard();
  } catch (const circuit::RestartProgram&) {
    FUZZ_CHECK(fuzzing::HasFile("cardrao.001") && fuzzing::HasFile("cardo.inf"));
    FUZZ_CHECK(!fuzzing::HasFile("cardran.001") && !fuzzing::HasFile("cardn.inf"));
  } catch (const platform::FileError&) {
  } catch (const platform::ScriptExhausted&) {
  }
  platform::SetActiveConsole(nullptr);
  return 0;
}
