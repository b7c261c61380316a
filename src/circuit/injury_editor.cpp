#include "circuit/injury_editor.h"

#include <vector>

#include "circuit/circuit_data.h"
#include "circuit/number_lines.h"
#include "circuit/wrestler_selection.h"
#include "lists/pick_list.h"
#include "platform/text_file.h"
#include "ui/buttons.h"

namespace booktune::circuit {

namespace {
constexpr int kFewestCards = 0;
constexpr int kMostCards = 24;
}  // namespace

std::string InjuryListText(int i) {
  const CircuitTables& tables = Circuit();
  const int cards = tables.WrestlerInjury[size_t(tables.WrestlerRecord[size_t(i)])];
  std::string text = tables.WrestlerNames[size_t(i)];
  if (cards != 0) text += " (out of action for " + PadLeft(PlainNumber(cards), 2, " ") + " cards)";
  return text;
}

void WriteInjuryFile() {
  const CircuitTables& tables = Circuit();
  std::vector<std::string> lines;
  for (int r = 1; r <= tables.WrestlerCount; ++r) {
    if (tables.WrestlerInjury[size_t(r)] == 0) continue;
    lines.push_back(NumberLine(r));
    lines.push_back(NumberLine(tables.WrestlerInjury[size_t(r)]));
  }
  platform::WriteTextLines("card.inj", lines);
}

void InjuryEditor() {
  CircuitTables& tables = Circuit();
  const int count = tables.WrestlerCount;
  for (int i = 1; i <= count; ++i) tables.WrestlerListText[size_t(i)] = InjuryListText(i);
  const int chosen = lists::StandardPickList(tables.WrestlerListText, count, 0, kSelectWrestlerTitle);
  if (chosen < 1 || chosen > count) return;
  const int record = tables.WrestlerRecord[size_t(chosen)];

  // A rejected entry is shown again; an empty one reads 0 and ends the injury.
  std::string value = PlainNumber(tables.WrestlerInjury[size_t(record)]);
  int cards = 0;
  for (;;) {
    value = ui::InputBox("For how many cards do you want this wrestler to be injured (1 to 24) ?", 2, value,
                         "Edit Injury");
    cards = EntryNumber(value);
    if (cards >= kFewestCards && cards <= kMostCards) break;
  }
  if (cards == tables.WrestlerInjury[size_t(record)]) return;

  tables.WrestlerInjury[size_t(record)] = cards;
  WriteInjuryFile();
}

}  // namespace booktune::circuit
