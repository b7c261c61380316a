#include "circuit/push_editor.h"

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
  return PadLeft(PlainNumber(tables.WrestlerPush[size_t(record)]), 3, " ") + " " +
         tables.WrestlerNames[size_t(i)];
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
