/*
 * Lets the user pick wrestlers and sets a number for them in one of the circuit's tables. Picks
 * are sorted positions from 1, while the number tables are indexed by record, so each write goes
 * through WrestlerRecord. SelectWrestlers must have returned true before ApplyToSelection runs.
 * Changes stay in memory here, and a true result tells the caller that values were set.
 */
#include "circuit/wrestler_selection.h"

#include <string>

#include "circuit/circuit_data.h"
#include "circuit/number_lines.h"
#include "lists/pick_list.h"
#include "ui/buttons.h"

namespace booktune::circuit {

lists::Selection AskSelection() {
  return ui::AskYesNo(10, kMoreThanOneQuestion, 2) == "y" ? lists::Selection::kMultiple
                                                          : lists::Selection::kSingle;
}

// A mark is a byte of value 1, not the character '1': bytes 1, 0, 1 with a count of 3 give
// positions 1 and 3.
std::vector<int> MarkedPositions(std::string_view marks, int count) {
  std::vector<int> positions;
  for (int i = 1; i <= count && size_t(i) <= marks.size(); ++i)
    if (marks[size_t(i) - 1] == 1) positions.push_back(i);
  return positions;
}

bool SelectWrestlers(WrestlerSelection& selection) {
  CircuitTables& tables = Circuit();
  const int count = tables.WrestlerCount;
  selection.mode = AskSelection();

  std::vector<std::string>& texts = tables.WrestlerListText;
  if (texts.empty()) texts.resize(1);
  // Entry 0 is no wrestler's line: it carries one mark byte per wrestler, zeroed so that no
  // earlier mark is read back.
  texts[0] = std::string(size_t(count), '\0');
  const int chosen =
      lists::StandardPickList(texts, count, selection.mode, kSelectWrestlerTitle);

  if (selection.Multiple()) {
    selection.positions = MarkedPositions(texts[0], count);
  } else {
    selection.positions.clear();
    if (chosen >= 1 && chosen <= count) selection.positions.push_back(chosen);
  }
  return !selection.positions.empty();
}

bool ApplyToSelection(const WrestlerSelection& selection, std::vector<int>& table, int value) {
  const CircuitTables& tables = Circuit();
  if (selection.Multiple()) {
    if (ui::AskYesNo(10, kApplyToAllQuestion, 2) != "y") return false;
  } else {
    // front() needs a selection that is not empty.
    const int record = tables.WrestlerRecord[size_t(selection.positions.front())];
    if (table[size_t(record)] == value) return false;
  }
  for (int i : selection.positions) table[size_t(tables.WrestlerRecord[size_t(i)])] = value;
  return true;
}

bool ChangeOneWrestlersNumber(std::string (*listText)(int), std::vector<int>& table,
                              const NumberQuestion& question) {
  CircuitTables& tables = Circuit();
  const int count = tables.WrestlerCount;
  // These texts stay in the shared table afterwards, and SelectWrestlers shows whatever stands
  // there.
  for (int i = 1; i <= count; ++i) tables.WrestlerListText[size_t(i)] = listText(i);
  const int chosen = lists::StandardPickList(tables.WrestlerListText, count, lists::Selection::kSingle, kSelectWrestlerTitle);
  if (chosen < 1 || chosen > count) return false;
  const int record = tables.WrestlerRecord[size_t(chosen)];

  // There is no way out but a number in range.
  std::string value = PlainNumber(table[size_t(record)]);
  int number = 0;
  for (;;) {
    // A refused entry comes back as the next default.
    value = ui::InputBox(question.prompt, question.width, value, question.title);
    number = EntryNumber(value);
    if (number >= question.lowest && number <= question.highest) break;
  }
  if (number == table[size_t(record)]) return false;
  table[size_t(record)] = number;
  return true;
}

}  // namespace booktune::circuit
