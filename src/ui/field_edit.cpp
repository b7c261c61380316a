#include "ui/field_edit.h"

#include <algorithm>
#include <string>

#include "terminal/keys.h"
#include "platform/text_rules.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace booktune::ui {

namespace {

namespace keys = terminal::keys;
namespace scan = terminal::scan;

constexpr char kBlockCursor = char(219);

enum class Outcome { kContinue, kEnter, kTab, kShiftTab };

struct Field {
  int column;  // where the field starts
  int row;
  int width;   // cells of a row of the field (a single-line field shows one more)
  bool wrapping;
  std::string text;
  int cursor;  // 1 to length + 1

  int Length() const { return int(text.size()); }
  // A wrapping field may fill every row from its own to the screen's last, but for the
  // cursor's cell.
  int Capacity() const { return wrapping ? width * (kScreenRows - row + 1) - 1 : width; }
};

// ---------------------------------------------------------------------------------------
// Drawing

// A text longer than the field (possible only for an initial value) shows the width + 1
// characters that end at the cursor, so that the cursor always stays in the field.
void DrawSingleLine(const Field& f) {
  int shift = std::max(0, f.cursor - (f.width + 1));
  std::string cells = f.text.substr(std::min(size_t(shift), f.text.size()));
  cells.resize(size_t(f.width + 1), ' ');
  Locate(f.row, f.column);
  Print(cells);
  Locate(f.row, f.column + f.cursor - 1 - shift);
  Print(std::string(1, kBlockCursor));
}

void DrawWrapping(const Field& f) {
  int rows = (f.Length() + 1 + f.width - 1) / f.width;
  for (int k = 0; k < rows; ++k) {
    size_t from = size_t(k) * size_t(f.width);
    std::string cells = from < f.text.size() ? f.text.substr(from, size_t(f.width)) : "";
    cells.resize(size_t(f.width), ' ');
    Locate(f.row + k, f.column);
    Print(cells);
  }
  Locate(f.row + (f.cursor - 1) / f.width, f.column + (f.cursor - 1) % f.width);
  Print(std::string(1, kBlockCursor));
}

void DrawField(const Field& f) {
  if (f.wrapping) {
    DrawWrapping(f);
  } else {
    DrawSingleLine(f);
  }
}

std::string WaitForKey() {
  while (true) {
    std::string key = Con().PollKey();
    if (!key.empty()) return key;
  }
}

// ---------------------------------------------------------------------------------------
// Keys

void Refuse() { ErrorClick(); }

// Every shortening starts again from the screen as it was, so that rows the text no
// longer needs show what they held before.
void BeforeShortening() { RestoreScreen(SaveSlot::kFieldEdit); }

Outcome ExtendedKey(Field& f, int scan) {
  int end = f.Length() + 1;
  switch (scan) {
    case scan::kHome:
      f.cursor = 1;
      break;
    case scan::kEnd:
      f.cursor = end;
      break;
    case scan::kLeft:
      if (f.cursor == 1) return Refuse(), Outcome::kContinue;
      --f.cursor;
      break;
    case scan::kRight:
      if (f.cursor == end) return Refuse(), Outcome::kContinue;
      ++f.cursor;
      break;
    case scan::kUp:
      if (f.cursor <= f.width) return Refuse(), Outcome::kContinue;
      f.cursor -= f.width;
      break;
    case scan::kDown:
      if (f.cursor + f.width > end) return Refuse(), Outcome::kContinue;
      f.cursor += f.width;
      break;
    case scan::kCtrlLeft:
      if (f.cursor == 1) return Refuse(), Outcome::kContinue;
      f.cursor = f.cursor > 8 ? f.cursor - 8 : 1;
      break;
    case scan::kCtrlRight:
      if (f.cursor == end) return Refuse(), Outcome::kContinue;
      f.cursor = f.cursor + 8 <= end ? f.cursor + 8 : end;
      break;
    case scan::kDelete:
      if (f.cursor == end) return Refuse(), Outcome::kContinue;
      BeforeShortening();
      f.text.erase(size_t(f.cursor - 1), 1);
      break;
    case scan::kCtrlDelete:
      if (f.cursor == end) return Refuse(), Outcome::kContinue;
      BeforeShortening();
      f.text.erase(size_t(f.cursor - 1));
      break;
    case scan::kShiftTab:
      return Outcome::kShiftTab;
    default:
      break;
  }
  return Outcome::kContinue;
}

// A value ends up as a line of a file the simulation reads: a control character (Esc among
// them) would be written into it, or would break the line, so none is ever inserted; it is
// refused like a key that cannot act.
bool IsControlCharacter(unsigned char ch) { return ch < 32; }

Outcome OrdinaryKey(Field& f, unsigned char ch) {
  switch (ch) {
    case keys::kEnterCode:
      return Outcome::kEnter;
    case keys::kTabCode:
      return Outcome::kTab;
    case keys::kBackspaceCode:
      if (f.cursor == 1) return Refuse(), Outcome::kContinue;
      BeforeShortening();
      f.text.erase(size_t(f.cursor - 2), 1);
      --f.cursor;
      return Outcome::kContinue;
    case keys::kCtrlBackspaceCode:
      if (f.text.empty()) return Refuse(), Outcome::kContinue;
      BeforeShortening();
      f.text.clear();
      f.cursor = 1;
      return Outcome::kContinue;
    default:
      break;
  }
  if (IsControlCharacter(ch) || f.Length() >= f.Capacity()) return Refuse(), Outcome::kContinue;
  f.text.insert(f.text.begin() + (f.cursor - 1), char(ch));
  ++f.cursor;
  return Outcome::kContinue;
}

Outcome ActOnKey(Field& f, const std::string& key) {
  if (key.size() >= 2 && key[0] == '\0') {
    return ExtendedKey(f, static_cast<unsigned char>(key[1]));
  }
  if (key.size() == 1) return OrdinaryKey(f, static_cast<unsigned char>(key[0]));
  return Outcome::kContinue;
}

}  // namespace

std::string FieldEdit(int x, int r, std::string_view text, int w, int mode) {
  SaveScreen(SaveSlot::kFieldEdit);
  Field f{x, r, std::max(w, 1), mode != 0, std::string(text), 0};
  f.cursor = f.Length() + 1;

  FieldEditState& state = FieldEditing();
  while (true) {
    DrawField(f);
    Outcome outcome = ActOnKey(f, WaitForKey());
    bool tabbing = outcome == Outcome::kTab || outcome == Outcome::kShiftTab;
    if (tabbing && state.inDialog == 1) {
      state.editDirection = outcome == Outcome::kTab ? 1 : -1;
      break;
    }
    state.editDirection = 0;
    if (outcome == Outcome::kEnter) break;
  }

  RestoreScreen(SaveSlot::kFieldEdit);
  return std::string(platform::TrimBlanks(f.text));
}

}  // namespace booktune::ui
