#include "shell/history_command.h"

#include <cstdio>

#include "platform/history.h"

namespace booktune::shell {
namespace {

std::string EntryLine(const platform::HistoryEntry& entry) {
  char number[16];
  std::snprintf(number, sizeof number, "%4d", entry.number);
  return std::string(number) + "  " + entry.when + "  " + entry.what +
         (entry.complete ? "" : "  (cut off)") + "\n";
}

std::string Counted(int count, const char* one, const char* several) {
  return std::to_string(count) + " " + (count == 1 ? one : several);
}

}  // namespace

std::string HistoryListing() {
  std::vector<platform::HistoryEntry> entries = platform::ReadHistory();
  if (entries.empty()) return "The history of this circuit is empty.\n";
  std::string text;
  for (const platform::HistoryEntry& entry : entries) text += EntryLine(entry);
  return text;
}

UndoOutcome UndoCommand(int from, const std::function<UndoAnswer(const std::string&)>& ask) {
  try {
    // An entry a kill cut off is ended first (an undo among them finished), so that it is
    // undone whole with the others.
    platform::ResumeInterruptedChange();
    platform::CloseOpenChange();
    platform::UndoPlan plan = platform::PlanUndo(from);
    if (plan.entries.size() > 1) {
      const platform::HistoryEntry& first = plan.entries.front();
      const std::string question =
          "This puts the circuit back as it was before entry " + std::to_string(first.number) + " (" +
          first.what + ", " + first.when + ") and so also undoes the " +
          Counted(int(plan.entries.size()) - 1, "later entry", "later entries") + ", up to entry " +
          std::to_string(plan.to) + ". Undo them all ?";
      switch (ask(question)) {
        case UndoAnswer::kYes:
          break;
        case UndoAnswer::kNo:
          return {1, "Nothing was undone.\n"};
        case UndoAnswer::kCannotAsk:
          return {1, question.substr(0, question.size() - std::string(" Undo them all ?").size()) +
                         "\nNothing was undone: run it in a terminal to be asked, or add --yes.\n"};
      }
    }
    platform::CarryOutUndo(plan);
    std::vector<platform::HistoryEntry> entries = platform::ReadHistory();
    const int undoEntry = entries.empty() ? 0 : entries.front().number;
    // Files the changes made are removed rather than put back, and most of them (new
    // versions under a working name) were gone already: only the versions put back count.
    int putBack = 0;
    for (const platform::UndoPlan::Step& step : plan.steps) putBack += step.kept.empty() ? 0 : 1;
    return {0, plan.what + ": done (" + Counted(putBack, "file", "files") +
                   " put back). This undo is entry " + std::to_string(undoEntry) +
                   " of the history: booktune --undo undoes it again.\n"};
  } catch (const platform::HistoryError& error) {
    return {1, std::string(error.what()) + "\n"};
  }
}

}  // namespace booktune::shell
