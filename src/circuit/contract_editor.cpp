#include "circuit/contract_editor.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "circuit/circuit_data.h"
#include "circuit/number_lines.h"
#include "circuit/wrestler_selection.h"
#include "platform/text_rules.h"
#include "ui/dialog.h"
#include "ui/screen.h"

namespace booktune::circuit {

namespace {

enum ContractControl {
  kCardsField = 1,
  kHiredBox = 2,
  kBlockedBox = 3,
  kUnsignedBox = 4,
  kQuitBox = 5,
  kExpiredBox = 6,
  kLastMatchBox = 7,
};

bool Checked(const std::string& value) {
  std::string bare;
  for (char c : value)
    if (c != ' ') bare += c;
  return bare == "1";
}

// The digits of |v| without a sign; the smallest code has no positive counterpart in 32 bits.
std::string CardsText(int v) { return std::to_string(std::llabs(std::int64_t(v))); }

}  // namespace

std::string ContractStatusText(int code) {
  if (code == kUnsigned) return "(available)";
  if (code == kExpired) return "(expired)";
  if (code == kQuit) return "(quit)";
  if (code == kLastMatch) return "(last match)";
  if (code < 0) return "(blocked " + CardsText(code) + " cards)";
  return "(" + PlainNumber(code) + " cards)";
}

void ContractDialogCheck() {
  const double cards = platform::DecimalVal(ui::ControlValue(kCardsField));
  if (cards > 100 || cards < 0) {
    ui::ErrorClick();
    ui::Dialog().editNow = kCardsField;
  }
}

void FillContractDialog(int v) {
  auto& values = ui::DialogValues();
  for (int i = kCardsField; i <= kLastMatchBox; ++i) values[size_t(i)] = "0";
  if (v < kUnsigned) {
    values[kCardsField] = CardsText(v);
    values[v >= 0 ? kHiredBox : kBlockedBox] = "1";
    return;
  }
  values[kCardsField] = "";
  if (v == kUnsigned) values[kUnsignedBox] = "1";
  if (v == kQuit) values[kQuitBox] = "1";
  if (v == kExpired) values[kExpiredBox] = "1";
  if (v == kLastMatch) values[kLastMatchBox] = "1";
}

int ContractCodeFromDialog() {
  const auto& values = ui::DialogValues();
  const std::int32_t n = EntryNumber(values[kCardsField]);
  int code = 0;
  if (n != 0) {
    // -n of the smallest 32-bit number is held at the largest.
    code = Checked(values[kBlockedBox]) ? (n == INT32_MIN ? INT32_MAX : -n) : n;
  } else if (Checked(values[kUnsignedBox])) {
    code = kUnsigned;
  } else if (Checked(values[kQuitBox])) {
    code = kQuit;
  } else if (Checked(values[kExpiredBox])) {
    code = kExpired;
  } else if (Checked(values[kLastMatchBox])) {
    code = kLastMatch;
  }
  return code == 0 ? kUnsigned : code;
}

void ContractEditor() {
  CircuitTables& tables = Circuit();

  // The list: each name with his contract status.
  for (int i = 1; i <= tables.WrestlerCount; ++i) {
    const int record = tables.WrestlerRecord[size_t(i)];
    tables.WrestlerListText[size_t(i)] =
        tables.WrestlerNames[size_t(i)] + " " + ContractStatusText(tables.WrestlerContract[size_t(record)]);
  }
  WrestlerSelection selection;
  if (!SelectWrestlers(selection)) return;

  // The dialog opens with the chosen wrestler's code, or as for an unsigned one.
  const int v = selection.Multiple()
                    ? kUnsigned
                    : tables.WrestlerContract[size_t(tables.WrestlerRecord[size_t(selection.positions.front())])];
  FillContractDialog(v);
  auto& values = ui::DialogValues();
  const std::vector<std::string> opened(values.begin() + kCardsField, values.begin() + kLastMatchBox + 1);
  ui::RunDialog(kContractLayout, 1, ContractDialogCheck);
  if (values[0] == "c") return;

  // A dialog left as it opened keeps the code it opened with, also one that its boxes
  // cannot show (150, 0), which the rule below would turn into 100.
  const bool untouched =
      std::equal(opened.begin(), opened.end(), values.begin() + kCardsField);
  const int code = untouched ? v : ContractCodeFromDialog();
  if (ApplyToSelection(selection, tables.WrestlerContract, code))
    WriteWrestlerDatabase();
}

}  // namespace booktune::circuit
