// The history on the command line: --history lists the entries, --undo puts the circuit
// back as it was before an entry.
#pragma once

#include <functional>
#include <string>

namespace booktune::shell {

// One line per entry, newest first: its number, when, what ("  12  2026-12-24 12:50:01
// Delete Card"); a line saying so when the history is empty.
std::string HistoryListing();

enum class UndoAnswer { kYes, kNo, kCannotAsk };

// What --undo printed and its exit status.
struct UndoOutcome {
  int status = 0;
  std::string output;  // for the standard output (status 0) or the error output
};

// Undoes entry `from` (0: the newest) and every newer one. When that is more than the
// newest entry, `ask` is given the question first and the undo goes on only on kYes;
// kCannotAsk (no terminal, no --yes) refuses it. File errors are thrown (the error report).
UndoOutcome UndoCommand(int from, const std::function<UndoAnswer(const std::string&)>& ask);

}  // namespace booktune::shell
