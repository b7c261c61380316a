// Terminal bytes through the key decoder into a scripted console that drives one of the
// toolkit's interactive parts: input = a byte of options (which part; erase character and
// UTF-8 for the decoder), then the bytes a terminal sends. Every key and mouse report the
// decoder gives becomes script input, as the terminal console would queue it; the part then
// runs until it returns or the script is used up. Properties: every run ends; the values
// it leaves fit their fields (an input field's capacity, check boxes 0 or 1 with at most
// one of a group checked, a pick list's index among its entries, marks only on entries);
// the file dialog leaves none of its scratch files behind; nothing reads outside a buffer
// (the sanitizers).
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_folder.h"
#include "lists/file_dialog.h"
#include "lists/pick_list.h"
#include "terminal/console.h"
#include "platform/file_error.h"
#include "terminal/internal/key_decoder.h"
#include "terminal/key_script.h"
#include "terminal/scripted_console.h"
#include "terminal/text_screen.h"
#include "ui/dialog.h"
#include "ui/field_edit.h"
#include "ui/program_flow.h"

namespace {

using namespace booktune;
using terminal::DecodedInput;
using terminal::MouseReport;

// Two input fields, a group of two check boxes, a third check box, two buttons and a label.
constexpr std::string_view kLayout =
    "10,70,3,16,8,\"oc\",\"#+3+4+#\",ringnote.hlp\n"
    "3,14,\"&Name\",20,\"\",-1\n"
    "5,14,\"Co&unt\",3,\"\",-1\n"
    "7,14,\"&Left\",-2,\"\",-1\n"
    "8,14,\"&Right\",-2,\"\",-1\n"
    "10,14,\"&Wrap\",-2,\"\",-1\n"
    "13,20,\"&OK\",-1,\"\",-1\n"
    "13,40,\"&Cancel\",-1,\"\",-1\n"
    "12,14,\"A label\",-3,\"\",-1\n";

std::string Cell(int row, int column) {
  return std::to_string(std::clamp(row, 1, terminal::TextScreen::kRows)) + " " +
         std::to_string(std::clamp(column, 1, terminal::TextScreen::kColumns));
}

// The decoder's keys and mouse reports as a key script, queued as the terminal console
// queues them (the middle button only moves the pointer; a release that names no button
// releases those held).
std::string ScriptOf(std::string_view bytes, const terminal::KeyDecoderOptions& options) {
  terminal::KeyDecoder decoder(options);
  decoder.Feed(bytes);
  decoder.Timeout();
  std::string script;
  bool leftHeld = false, rightHeld = false;
  while (decoder.HasInput()) {
    const DecodedInput input = decoder.Take();
    if (input.kind == DecodedInput::Kind::kKey) {
      const std::string& key = input.key;
      if (key.size() == 1)
        script += "{Code " + std::to_string(static_cast<unsigned char>(key[0])) + "}";
      else if (key.size() == 2 && key[0] == '\0')
        script += "{Scan " + std::to_string(static_cast<unsigned char>(key[1])) + "}";
      continue;
    }
    const MouseReport& m = input.mouse;
    const std::string at = Cell(m.row, m.column);
    switch (m.kind) {
      case MouseReport::Kind::kMove:
        script += "{Move " + at + "}";
        break;
      case MouseReport::Kind::kWheel:
        script += (m.wheel > 0 ? "{WheelDown " : "{WheelUp ") + at + "}";
        break;
      case MouseReport::Kind::kPress:
        if (m.button == 1) {
          script += "{Move " + at + "}";
        } else {
          script += (m.button == 0 ? "{Press " : "{RightPress ") + at + "}";
          (m.button == 0 ? leftHeld : rightHeld) = true;
        }
        break;
      case MouseReport::Kind::kRelease:
        if (m.button == 0 || (m.button == -1 && leftHeld)) {
          script += "{Release " + at + "}";
          leftHeld = false;
        }
        if (m.button == 2 || (m.button == -1 && rightHeld)) {
          script += "{RightRelease " + at + "}";
          rightHeld = false;
        }
        if (m.button == 1) script += "{Move " + at + "}";
        break;
    }
  }
  return script;
}

bool Trimmed(const std::string& text) {
  return text.empty() || (text.front() != ' ' && text.back() != ' ');
}

void CheckDialog() {
  ui::ResetDialogState();
  for (int j = 1; j <= 5; ++j) ui::DialogValues()[size_t(j)] = j <= 2 ? "" : "0";
  ui::DialogValues()[1] = "Preset name";
  ui::DialogValues()[3] = "1";
  const int button = ui::RunDialog(kLayout, 0);
  const auto& values = ui::DialogValues();
  FUZZ_CHECK(button >= 1 && button <= 7);
  FUZZ_CHECK(values[0] == "o" || values[0] == "c");
  // The runner edits in wrapping mode, one cell wider than the field, from the field's row
  // down to the last screen row: never more than that many rows of it.
  FUZZ_CHECK(values[1].size() <= size_t(21 * 25));
  FUZZ_CHECK(values[2].size() <= size_t(4 * 25));
  for (int j = 3; j <= 5; ++j) FUZZ_CHECK(values[size_t(j)] == "0" || values[size_t(j)] == "1");
  FUZZ_CHECK(!(values[3] == "1" && values[4] == "1"));
}

void CheckFieldEdit(bool wrapping) {
  constexpr int kColumn = 20, kRow = 12, kWidth = 12;
  const std::string result = ui::FieldEdit(kColumn, kRow, "start text", kWidth, wrapping ? 1 : 0);
  const size_t capacity = wrapping ? size_t(kWidth * (26 - kRow) - 1) : size_t(kWidth);
  FUZZ_CHECK(result.size() <= capacity);
  FUZZ_CHECK(Trimmed(result));
}

void CheckPickList(bool several) {
  constexpr int kEntries = 40;
  std::vector<std::string> items(kEntries + 2);
  for (int i = 1; i <= kEntries; ++i) items[size_t(i)] = "Entry " + std::to_string(i);
  items[kEntries + 1] = lists::CancelEntry();
  const std::vector<std::string> before = items;
  lists::PickListOptions options;
  options.start = kEntries + 1;
  options.selection = several ? lists::Selection::kMultiple : lists::Selection::kSingle;
  options.title = "Fuzz";
  const int chosen = lists::PickList(items, kEntries + 1, options);
  FUZZ_CHECK(chosen >= 1 && chosen <= kEntries + 1);
  for (int i = 1; i <= kEntries + 1; ++i) FUZZ_CHECK(items[size_t(i)] == before[size_t(i)]);
  // One mark (0 or 1) for each entry of the list at most, none beyond it.
  FUZZ_CHECK(items[0].size() <= size_t(kEntries + 1));
  for (char mark : items[0]) FUZZ_CHECK(mark == '\0' || mark == '\1');
}

void CheckFileDialog() {
  fuzzing::PutFile("one.htm", "<p>\r\n");
  fuzzing::PutFile("two.txt", "x\r\n");
  fuzzing::PutFile("../above.htm", "<p>\r\n");
  try {
    const std::string chosen = lists::FileDialog("*.*", ".");
    FUZZ_CHECK(chosen.find_first_of(std::string("\r\n\0", 3)) == std::string::npos);
  } catch (const ui::ProgramEndRequested&) {
  }
}

// However the dialog ended, its lists are gone.
void CheckFileDialogScratchGone() {
  for (const char* scratch : {"files.dat", "files.idx", "dirs.dat", "dirs.idx"})
    FUZZ_CHECK(!fuzzing::HasFile(scratch));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t options = data[0];
  terminal::KeyDecoderOptions decoding;
  decoding.eraseCharacter = (options & 0x10) ? 8 : 127;
  decoding.utf8 = (options & 0x20) == 0;
  const std::string script =
      ScriptOf(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), decoding);

  fuzzing::FreshCircuitFolder();
  terminal::ScriptedConsole console(script, (options & 0x40) == 0);
  terminal::SetActiveConsole(&console);
  try {
    switch (options % 6) {
      case 0: CheckDialog(); break;
      case 1: CheckFieldEdit(false); break;
      case 2: CheckFieldEdit(true); break;
      case 3: CheckPickList(false); break;
      case 4: CheckPickList(true); break;
      case 5: CheckFileDialog(); break;
    }
  } catch (const terminal::ScriptExhausted&) {
    // The part was still waiting when the input ended: it stopped there, as a run does.
  } catch (const platform::FileError&) {
    // A file the part needs is missing (help mode looks for the help file).
  } catch (const terminal::KeyScriptError&) {
    // A key while a mouse button is held, where a part waits for the release: a terminal
    // can send that, a key script cannot say it, and the scripted console stops there.
  }
  terminal::SetActiveConsole(nullptr);
  if (options % 6 == 5) CheckFileDialogScratchGone();
  return 0;
}
