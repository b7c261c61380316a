// What the history costs a card deletion of a generated 3,000-card circuit, and what undoing
// it costs. In one process, on a fresh copy of the same circuit each round: card 1 deleted
// (every family rebuilt, the card-file swap) without a change open, and the same deletion
// inside a change, its old versions kept in the history; then --undo's work on that entry
// (the plan read from the manifest, every file put back, recorded as an entry of its own).
// Rounds alternate the two deletions; copying the circuit is not timed.
//
// Usage: history_bench GENERATOR [rounds]
// Limits: the deletion inside a change at most 1.05 times the deletion alone (recording at
// most 5 %); the undo at most the time of the deletion alone. Each is judged as the median of
// 5 groups of rounds, with their spread (bench_support.h).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "circuit/card_deletion.h"
#include "circuit/circuit_data.h"
#include "platform/history.h"
#include "terminal/scripted_console.h"
#include "shell/program_state.h"
#include "ui/program_flow.h"

namespace fs = std::filesystem;
using booktune::bench::Median;
using booktune::bench::Fail;
using booktune::bench::Spawn;

namespace {

// Card 1 deleted as the user does it (the list, no preview, yes, the closing message), the
// tables loaded first; the seconds of the deletion alone.
double DeleteFirstCard(bool recorded) {
  booktune::shell::ResetProgramState();
  booktune::terminal::ScriptedConsole console("{Home}{Enter}ny{Enter}", false);
  booktune::terminal::SetActiveConsole(&console);
  booktune::circuit::LoadCardList();
  booktune::circuit::Circuit().CardDatabaseCorrupt = 0;
  double seconds = booktune::bench::Seconds([&] {
    try {
      if (recorded) {
        booktune::platform::ChangeScope change("Delete Card");
        try {
          booktune::circuit::DeleteCard();
        } catch (const booktune::ui::RestartProgram&) {
          change.Close();
          return;
        }
      } else {
        booktune::circuit::DeleteCard();
      }
    } catch (const booktune::ui::RestartProgram&) {
    }
  });
  booktune::terminal::SetActiveConsole(nullptr);
  std::ifstream info("card.inf");
  std::string count;
  std::getline(info, count);
  if (count.rfind(" 2999", 0) != 0) Fail("the deletion left card.inf \"" + count + "\"");
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s GENERATOR [rounds]\n", argv[0]);
    return 2;
  }
  const std::string generator = fs::absolute(argv[1]).string();
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 25;
  const fs::path root = booktune::bench::BenchRoot("history");
  const fs::path pristine = root / "pristine";
  if (booktune::bench::GenerateBigCircuit(generator, pristine).status != 0) Fail("the circuit generator failed");
  const fs::path start = fs::current_path();

  auto fresh = [&] {
    fs::current_path(start);
    const fs::path work = root / "work";
    fs::remove_all(work);
    fs::copy(pristine, work, fs::copy_options::recursive);
    Spawn({"sync"}, root);
    fs::current_path(work / "big");
  };
  // Pairs whose order alternates, so that neither deletion always runs second; the undo
  // follows the recorded one.
  std::vector<double> plain, recorded, undo;
  for (int round = 0; round <= rounds; ++round) {
    double alone = 0, withHistory = 0, undone = 0;
    for (int turn = 0; turn < 2; ++turn) {
      fresh();
      if ((turn == 0) == (round % 2 == 0)) {
        alone = DeleteFirstCard(false);
      } else {
        withHistory = DeleteFirstCard(true);
        undone = booktune::bench::Seconds([] {
          booktune::platform::CarryOutUndo(booktune::platform::PlanUndo());
        });
        // The undo gave back the circuit as it was.
        for (const char* name : {"card.inf", "card.ovv", "cardra.001", "cardsa.100"}) {
          std::ifstream a(pristine / "big" / name, std::ios::binary), b(name, std::ios::binary);
          std::string x((std::istreambuf_iterator<char>(a)), {}), y((std::istreambuf_iterator<char>(b)), {});
          if (x != y) Fail(std::string("the undo left ") + name + " other than it was");
        }
      }
    }
    if (round == 0) continue;  // the page cache warmed
    plain.push_back(alone);
    recorded.push_back(withHistory);
    undo.push_back(undone);
  }
  fs::current_path(start);
  fs::remove_all(root);

  std::printf("circuit: 3000 cards; card 1 deleted, %d rounds; deletion alone: median %.1f ms; with its "
              "history: median %.1f ms; undo of the deletion: median %.1f ms\n",
              rounds, Median(plain) * 1e3, Median(recorded) * 1e3, Median(undo) * 1e3);
  const bool recording = booktune::bench::Judge(
      "deletion with its history", booktune::bench::Grouped(recorded, plain, booktune::bench::kGroups), 1.05);
  const bool undoing =
      booktune::bench::Judge("undo of the deletion", booktune::bench::Grouped(undo, plain, booktune::bench::kGroups), 1.0);
  return booktune::bench::Verdict(recording && undoing, true);
}
