// The contract editor: every wrestler with his contract status, one or several chosen, the
// status edited in a small dialog and written into line 3 of his circdb.dat record.
#pragma once

#include <string>
#include <string_view>

namespace booktune::circuit {

// Contract status codes with a meaning of their own; below 0 a wrestler is blocked for
// -code cards, any other value is hired for that many more cards.
inline constexpr int kUnsigned = 100;
inline constexpr int kExpired = 200;
inline constexpr int kLastMatch = 300;
inline constexpr int kQuit = 999;

// The contract dialog: the number of cards (control 1), Hired or Blocked (2, 3) and the four
// statuses (4 to 7), each group with at most one box on.
inline constexpr std::string_view kContractLayout =
    "19,63,5,14,10,\"oc\",\"#+2+3+#+4+5+6+7+#\",ringnote.hlp\n"
    "7,49,\"&For\",2,\"\",-1\n"
    "7,23,\"&Hired\",-2,\"\",-1\n"
    "7,34,\"&Blocked\",-2,\"\",-1\n"
    "10,35,\"Status &Unsigned\",-2,\"\",-1\n"
    "11,39,\"Status &Quit\",-2,\"\",-1\n"
    "12,36,\"Status &Expired\",-2,\"\",-1\n"
    "13,33,\"Status &Last Match\",-2,\"\",-1\n"
    "16,47,\"&Cancel\",-1,\"\",-1\n"
    "16,57,\"&OK\",-1,\"\",-1\n"
    "7,57,\"Cards\",-3,\"\",-1\n";

// "(available)", "(expired)", "(quit)", "(last match)", "(blocked 5 cards)", "(12 cards)".
std::string ContractStatusText(int code);

// Change handler of the contract dialog: a number of cards above 100 or below 0 sounds the
// error click and has the field edited again at once.
void ContractDialogCheck();

// DialogValues 1 to 7 for a wrestler whose code is v.
void FillContractDialog(int v);
// The code the dialog's values stand for: a number of cards wins over the status boxes, and
// a code of 0 becomes 100.
int ContractCodeFromDialog();

// The main menu's "&Contracts".
void ContractEditor();

}  // namespace booktune::circuit
