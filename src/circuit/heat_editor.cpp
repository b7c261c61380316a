#include "circuit/heat_editor.h"

#include <vector>

#include "circuit/circuit_data.h"
#include "circuit/number_lines.h"
#include "circuit/wrestler_selection.h"
#include "lists/pick_list.h"
#include "platform/text_file.h"
#include "ui/buttons.h"

namespace booktune::circuit {

namespace {
constexpr int kLowestHeat = 1;
constexpr int kHighestHeat = 10;
}  // namespace

std::string HeatListText(int i) {
  const CircuitTables& tables = Circuit();
  const int record = tables.WrestlerRecord[size_t(i)];
  return PadLeft(PlainNumber(tables.WrestlerHeat[size_t(record)]), 2, " ") + " " +
         tables.WrestlerNames[size_t(i)];
}

void WriteHeatFile() {
  const CircuitTables& tables = Circuit();
  std::vector<std::string> lines;
  lines.reserve(size_t(tables.WrestlerCount));
  for (int r = 1; r <= tables.WrestlerCount; ++r) lines.push_back(NumberLine(tables.WrestlerHeat[size_t(r)]));
  platform::WriteTextLines("card.wht", lines);
}

void HeatEditor() {
  CircuitTables& tables = Circuit();
  const int count = tables.WrestlerCount;
  for (int i = 1; i <= count; ++i) tables.WrestlerListText[size_t(i)] = HeatListText(i);
  const int chosen = lists::StandardPickList(tables.WrestlerListText, count, 0, kSelectWrestlerTitle);
  if (chosen < 1 || chosen > count) return;
  const int record = tables.WrestlerRecord[size_t(chosen)];

  // There is no way out but a heat in range; a rejected entry is shown again.
  std::string value = PlainNumber(tables.WrestlerHeat[size_t(record)]);
  int heat = 0;
  for (;;) {
    value = ui::InputBox(
        "What should this wrestler's base heat that he starts out matches with be (1 to 10) ?", 2, value,
        "Change Wrestler Heat");
    heat = EntryNumber(value);
    if (heat >= kLowestHeat && heat <= kHighestHeat) break;
  }
  if (heat == tables.WrestlerHeat[size_t(record)]) return;

  tables.WrestlerHeat[size_t(record)] = heat;
  WriteHeatFile();
}

}  // namespace booktune::circuit
