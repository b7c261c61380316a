// Title and circuit renaming: input = card.ttl, an r card file, a t card file, ..\card.lgs,
// the old and the new title name, split at NUL. Nothing crashes; the card file copies write
// exactly the lines they read; a renaming that succeeds keeps the previous files as backups
// and ..\card.lgs keeps every line.
#include <cstdint>
#include <string>

#include "circuit/circuit_data.h"
#include "circuit/renaming.h"
#include "fuzz_check.h"
#include "fuzz_folder.h"
#include "platform/file_error.h"
#include "terminal/scripted_console.h"
#include "platform/text_file.h"

namespace {

using namespace booktune;

size_t LineCount(const std::string& name) { return platform::ReadTextLines(name).size(); }

// A name as the input box gives it: one line.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\r' || c == '\n' || c == '\x1A') c = ' ';
  return text;
}

template <typename Copy>
void CheckCopy(Copy copy, const std::string& input, const std::string& oldName,
               const std::string& newName) {
  {
    platform::TextReader in(input);
    platform::TextWriter out("copy.txt");
    copy(in, out, oldName, newName);
    out.Commit();
  }
  FUZZ_CHECK(LineCount("copy.txt") == LineCount(input));
}

// Runs an editor on a script; an editor still waiting when the script ends stops there.
template <typename Editor>
bool RunScripted(Editor editor, const char* script) {
  terminal::ScriptedConsole console(script, false);
  terminal::SetActiveConsole(&console);
  bool finished = false;
  try {
    editor();
    finished = true;
  } catch (const terminal::ScriptExhausted&) {
  } catch (const platform::FileError&) {
  }
  terminal::SetActiveConsole(nullptr);
  return finished;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::Parts parts = fuzzing::SplitInput(data, size, 6);
  const std::string oldName = OneLine(parts.texts[4]);
  const std::string newName = OneLine(parts.texts[5]);
  fuzzing::FreshCircuitFolder();
  fuzzing::PutFile("card.ttl", parts.texts[0]);
  fuzzing::PutFile("cardra.001", parts.texts[1]);
  fuzzing::PutFile("cardta.001", parts.texts[2]);
  fuzzing::PutFile("../card.lgs", parts.texts[3]);

  CheckCopy(circuit::ReplaceTitleInResults, "cardra.001", oldName, newName);
  CheckCopy(circuit::ReplaceTitleInTitleLists, "cardta.001", oldName, newName);

  // The first title renamed on the one card.
  circuit::Circuit().CardCount = 1;
  if (RunScripted(circuit::RenameTitle,
                  "{Home}{Enter}{Ctrl+Backspace}New Name{Enter}{Enter}{Enter}") &&
      fuzzing::HasFile("cardo.ttl")) {
    FUZZ_CHECK(fuzzing::HasFile("card.ttl") && !fuzzing::HasFile("cardn.ttl"));
    FUZZ_CHECK(fuzzing::HasFile("cardrao.001") && fuzzing::HasFile("cardtao.001"));
    FUZZ_CHECK(LineCount("cardra.001") == LineCount("cardrao.001"));
    FUZZ_CHECK(LineCount("cardta.001") == LineCount("cardtao.001"));
    FUZZ_CHECK(!fuzzing::HasFile("cardran.001") && !fuzzing::HasFile("cardtan.001"));
  }

  // The circuit's entry (folder "circuit") renamed: every line stays.
  const size_t circuits = LineCount("../card.lgs");
  if (RunScripted(circuit::RenameCircuit, "{Ctrl+Backspace}New Name{Enter}{Enter}"))
    FUZZ_CHECK(LineCount("../card.lgs") == circuits);
  return 0;
}
