#include "circuit/push_editor.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "circuit/circuit_data.h"
#include "circuit/number_lines.h"
#include "circuit/wrestler_selection.h"
#include "ui/buttons.h"

namespace booktune::circuit {

namespace {
constexpr int kLowestPush = 1;
constexpr int kHighestPush = 100;
}  // namespace

std::string PushListText(int i) {
  const CircuitTables& tables = Circuit();
  const int record = tables.WrestlerRecord[size_t(i)];
  // The push right-aligned in three places (PadLeft), a blank and the name, built at once:
  // the list of a large circuit is ten thousand of them.
  char push[12];
  const size_t digits = size_t(std::to_chars(push, push + sizeof push, tables.WrestlerPush[size_t(record)]).ptr - push);
  const std::string& name = tables.WrestlerNames[size_t(i)];
  const size_t width = std::max<size_t>(digits, 3);
  std::string text(width + 1 + name.size(), ' ');
  std::memcpy(text.data() + (width - digits), push, digits);
  std::memcpy(text.data() + width + 1, name.data(), name.size());
  return text;
}

void PushEditor() {
  CircuitTables& tables = Circuit();
  for (int i = 1; i <= tables.WrestlerCount; ++i) tables.WrestlerListText[size_t(i)] = PushListText(i);
  WrestlerSelection selection;
  if (!SelectWrestlers(selection)) return;

  // Several wrestlers start from an empty field and have no old push.
  std::string start;
  int old = -1;
  if (!selection.Multiple()) {
    old = tables.WrestlerPush[size_t(tables.WrestlerRecord[size_t(selection.positions.front())])];
    start = PlainNumber(old);
  }

  // Asked again with the same starting value until the push is in range or the entry empty.
  int push = 0;
  for (;;) {
    const std::string entry =
        ui::InputBox("To which value would you like to change the push ?", 3, start, "Change Push");
    if (entry.empty()) return;
    push = EntryNumber(entry);
    if (push >= kLowestPush && push <= kHighestPush) break;
  }
  if (push == old) return;

  if (ApplyToSelection(selection, tables.WrestlerPush, push)) WriteWrestlerDatabase();
}

}  // namespace booktune::circuit
