/*
 * Shows who is out of action, has one wrestler's number of cards changed and rewrites card.inj
 * from the table when ChangeOneWrestlersNumber returns true.
 */
#include "circuit/injury_editor.h"

#include <vector>

#include "circuit/circuit_data.h"
#include "circuit/number_lines.h"
#include "circuit/wrestler_selection.h"
#include "platform/text_file.h"

namespace booktune::circuit {

namespace {
// Zero belongs to the range although the prompt starts at 1, because it is the value that ends an
// injury.
constexpr int kFewestCards = 0;
constexpr int kMostCards = 24;
}  // namespace

std::string InjuryListText(int i) {
  const CircuitTables& tables = Circuit();
  const int cards = tables.WrestlerInjury[size_t(tables.WrestlerRecord[size_t(i)])];
  std::string text = tables.WrestlerNames[size_t(i)];
  // For 5 cards the padding leaves two blanks before the digit; 0 leaves the bare name.
  if (cards != 0) text += " (out of action for " + PadLeft(PlainNumber(cards), 2, " ") + " cards)";
  return text;
}

void WriteInjuryFile() {
  const CircuitTables& tables = Circuit();
  platform::TextWriter out("card.inj");
  for (int r = 1; r <= tables.WrestlerCount; ++r) {
    // Each pair names its own record, so uninjured ones can be left out: record 3 out for 5 cards
    // gives the lines " 3" and " 5".
    if (tables.WrestlerInjury[size_t(r)] == 0) continue;
    out.WriteLine(NumberLine(r));
    out.WriteLine(NumberLine(tables.WrestlerInjury[size_t(r)]));
  }
  platform::CopyRestOf("card.inj", out);
  out.Commit();
}

void InjuryEditor() {
  // An empty entry reads 0 and ends the injury.
  const NumberQuestion question = {
      .prompt = "For how many cards do you want this wrestler to be injured (1 to 24) ?",
      .width = 2,
      .title = "Edit Injury",
      .lowest = kFewestCards,
      .highest = kMostCards};
  if (ChangeOneWrestlersNumber(InjuryListText, Circuit().WrestlerInjury, question)) WriteInjuryFile();
}

}  // namespace booktune::circuit
