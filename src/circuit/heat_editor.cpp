/*
 * Lists wrestlers with their heat, has one number changed and rewrites card.wht from the tables
 * when ChangeOneWrestlersNumber returns true. List texts go by sorted position, the file by record
 * number; WrestlerRecord leads from the first to the second.
 */
#include "circuit/heat_editor.h"

#include <vector>

#include "circuit/circuit_data.h"
#include "circuit/number_lines.h"
#include "circuit/wrestler_selection.h"
#include "platform/text_file.h"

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
  platform::TextWriter out("card.wht");
  // A line carries no record number, so its place alone ties it to a wrestler: walking sorted
  // positions here would hand heats to the wrong records.
  for (int r = 1; r <= tables.WrestlerCount; ++r) out.WriteLine(NumberLine(tables.WrestlerHeat[size_t(r)]));
  platform::CopyRestOf("card.wht", out);
  out.Commit();
}

void HeatEditor() {
  const NumberQuestion question = {
      .prompt = "What should this wrestler's base heat that he starts out matches with be (1 to 10) ?",
      .width = 2,
      .title = "Change Wrestler Heat",
      .lowest = kLowestHeat,
      .highest = kHighestHeat};
  if (ChangeOneWrestlersNumber(HeatListText, Circuit().WrestlerHeat, question)) WriteHeatFile();
}

}  // namespace booktune::circuit
