// A card deletion and a title renaming on all cards, the real program killed (SIGKILL) at
// many moments, most of them inside the swap's renames; and a deletion sent SIGHUP or
// SIGTERM at many moments. After every kill the next start succeeds and shows either the
// old or the new circuit, whole: every family, card.ovv, card.inf and card.ttl as before the
// change or as after it, all the same one.
//
// The moments are counted in the folder's own events (inotify), from the moment the change
// marks its stage: a calibration run counts the events from ringswap.0 (new files being
// built) to the renaming's ringswap.2, and from there to the swap's end; each kill is sent
// when its run reaches the event chosen for it after the same mark, so that the kills fall
// where they are meant to whatever the machine's speed or load. (Counting from the start
// of the run would not do: the system merges repeated events that are not read yet.)
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "e2e/program_harness.h"
#include "support/toolkit_test.h"

namespace booktune::e2e {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

constexpr int kCards = 400;

// The files the simulation and the next start read: the current card files, card.inf,
// card.ovv and card.ttl.
Files CircuitState(const fs::path& folder) {
  Files files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    const bool cardFile = name.size() == 10 && name.rfind("card", 0) == 0 && name[5] == 'a' &&
                          name[6] == '.' && name.substr(7) != "out";
    if (cardFile || name == "card.inf" || name == "card.ovv" || name == "card.ttl")
      files[name] = testing::ReadFile(entry.path());
  }
  return files;
}

bool AnyNamed(const fs::path& folder, const std::vector<std::string>& names) {
  for (const std::string& name : names)
    if (fs::exists(folder / name)) return true;
  return false;
}

// What one run of the program did, in events of its circuit folder.
struct Events {
  int total = 0;
  int building = -1;   // the event at which ringswap.0 appeared
  int renaming = -1;   // ringswap.2 appeared
  int swapEnd = -1;    // ringswap.2 went
  bool signalled = false;
  int status = -1;     // as a shell shows it
};

// Where a signal goes: `after` events after the mark of a stage.
enum class Mark { kNone, kBuilding, kRenaming };
struct Moment {
  Mark mark = Mark::kNone;
  int after = 0;
};

// Runs the program in --keys mode in `folder`; at the moment, sends `signal`.
Events RunCounted(const fs::path& folder, const std::string& script, Moment moment = {}, int signal = SIGKILL) {
  Events events;
  int watch = ::inotify_init1(IN_CLOEXEC);
  ::inotify_add_watch(watch, folder.c_str(), IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE);
  // Everything the child needs is made before the fork: other threads of this test may hold
  // the allocator's lock at that moment, and the child must not allocate.
  const std::string program = ProgramPath();
  const std::string directory = folder.string();
  pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(directory.c_str()) != 0) ::_exit(127);
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execl(program.c_str(), program.c_str(), "--keys", script.c_str(), "zab7", "save", "1", (char*)nullptr);
    ::_exit(127);
  }
  int status = 0;
  bool sent = false;
  alignas(inotify_event) char buffer[64 * 1024];
  // A run that never ends is a failure of its own, not a test that hangs.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (;;) {
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "the program did not end in " << directory;
      ::kill(child, SIGKILL);
      deadline = std::chrono::steady_clock::time_point::max();
    }
    pollfd ready{watch, POLLIN, 0};
    if (::poll(&ready, 1, 5) > 0) {
      ssize_t got = ::read(watch, buffer, sizeof buffer);
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        const std::string name = event->len > 0 ? event->name : "";
        if (name == "ringswap.0" && (event->mask & (IN_CREATE | IN_MOVED_TO)) && events.building < 0)
          events.building = events.total;
        if (name == "ringswap.2" && (event->mask & IN_MOVED_TO) && events.renaming < 0)
          events.renaming = events.total;
        if (name == "ringswap.2" && (event->mask & IN_DELETE)) events.swapEnd = events.total;
        const int from = moment.mark == Mark::kBuilding ? events.building
                         : moment.mark == Mark::kRenaming ? events.renaming
                                                          : -1;
        if (!sent && from >= 0 && events.total == from + moment.after) {
          ::kill(child, signal);
          sent = true;
        }
        ++events.total;
        at += ssize_t(sizeof(inotify_event) + event->len);
      }
    }
    if (::waitpid(child, &status, WNOHANG) == child) break;
  }
  ::close(watch);
  events.signalled = sent;
  events.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return events;
}

// Runs work(0) ... work(count - 1) on a few threads: each run waits mostly on the disk.
void ForEachInParallel(int count, const std::function<void(int)>& work) {
  std::atomic<int> next{0};
  std::vector<std::thread> workers;
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 2u, 6u);
  for (unsigned t = 0; t < threads; ++t)
    workers.emplace_back([&] {
      for (int i; (i = next++) < count;) work(i);
    });
  for (std::thread& worker : workers) worker.join();
}

// Moment i of n: one in four among the events of building the new files, the others among
// the first two thirds of the renaming's (a kill lands a few events after the one it was
// sent at, the later on a loaded machine).
Moment Spread(const Events& calibration, int i, int n) {
  if (i % 4 == 0) {
    const int span = calibration.renaming - calibration.building;
    return {Mark::kBuilding, span * (i / 4) / (n / 4 + 1)};
  }
  const int span = (calibration.swapEnd - calibration.renaming) * 2 / 3;
  const int k = i - i / 4 - 1;  // 0 ... the number of renaming moments - 1
  return {Mark::kRenaming, 1 + span * k / (n - n / 4)};
}

std::string Describe(const Moment& moment) {
  return std::string(moment.mark == Mark::kBuilding ? " while building, event " : " while renaming, event ") +
         std::to_string(moment.after);
}

class CrashTest : public testing::ToolkitTest {
 protected:
  // A simulation folder with a circuit of kCards cards on which a deletion has run, so that
  // every backup name holds a previous backup.
  void SetUp() override {
    ToolkitTest::SetUp();
    pristine_ = MainFolder() / "pristine";
    fs::create_directories(pristine_);
    circuit_ = GenerateTestCircuit(pristine_, kCards, 20, "c").circuitFolder;
    Write("first.keys", "d{End}{Up}{Enter}ny{Enter}o");
    ASSERT_EQ(RunCounted(circuit_, Script("first.keys")).status, 0);
    Write("ok.keys", "oo");  // OK on the recovery's message, if any, then OK in the menu
    Write("menu.keys", "o");
  }
  void Write(const std::string& name, const std::string& text) { testing::WriteFile(MainFolder() / name, text); }
  std::string Script(const std::string& name) const { return (MainFolder() / name).string(); }

  // A fresh copy of the simulation folder: hard links, since the program never writes a
  // file of the circuit in place (every change is a new file renamed into place).
  fs::path Copy(const std::string& name) {
    const fs::path main = MainFolder() / name;
    fs::remove_all(main);
    fs::copy(pristine_, main, fs::copy_options::recursive | fs::copy_options::create_hard_links);
    return main / "c";
  }

  struct Tally {
    int kills = 0;
    int inSwap = 0;      // the kill left a marker of the swap
    int inRenaming = 0;  // ... the marker of its renames
  };

  // Kills the change at many events, weighted towards its swap, and checks each circuit.
  Tally KillAtManyMoments(const std::string& keys, int kills) {
    Write("change.keys", keys);
    const Files before = CircuitState(circuit_);
    const fs::path whole = Copy("whole");
    const Events calibration = RunCounted(whole, Script("change.keys"));
    EXPECT_EQ(calibration.status, 0);
    EXPECT_GE(calibration.building, 0);
    EXPECT_GT(calibration.renaming, calibration.building);
    EXPECT_GT(calibration.swapEnd, calibration.renaming);
    const Files after = CircuitState(whole);
    EXPECT_NE(after, before);
    if (::testing::Test::HasFailure()) return {};

    Tally tally;
    std::mutex lock;
    ForEachInParallel(kills, [&](int i) {
        const Moment at = Spread(calibration, i, kills);
        const fs::path folder = Copy("kill" + std::to_string(i));
        RunCounted(folder, Script("change.keys"), at);
        const bool inSwap = AnyNamed(folder, {"ringswap.1", "ringswap.2"});
        const bool inRenaming = fs::exists(folder / "ringswap.2");

        // The next start succeeds, the one after it shows no message any more.
        const int next1 = RunCounted(folder, Script("ok.keys")).status;
        const int next2 = RunCounted(folder, Script("menu.keys")).status;
        const Files state = CircuitState(folder);
        const bool leftOver = AnyNamed(folder, {"ringswap.0", "ringswap.1", "ringswap.2", "cardn.inf", "cardn.ovv",
                                                "cardn.ttl", "cardsan.001", "cardran.001", "cardtan.001"});
        const std::string report = testing::ReadFile(folder / "ringnote.txt");
        std::lock_guard<std::mutex> hold(lock);
        SCOPED_TRACE("kill " + std::to_string(i) + Describe(at));
        ++tally.kills;
        tally.inSwap += inSwap;
        tally.inRenaming += inRenaming;
        EXPECT_EQ(next1, 0);
        EXPECT_EQ(next2, 0);
        EXPECT_TRUE(state == before || state == after) << "neither the old nor the new circuit";
        EXPECT_FALSE(leftOver);
        EXPECT_EQ(report, "") << "the card check found the circuit damaged";
        if (inSwap) {
          EXPECT_EQ(state, after) << "a swap that had begun is finished";
        }
        fs::remove_all(folder.parent_path());
    });
    return tally;
  }

  fs::path pristine_;
  fs::path circuit_;
};

TEST_F(CrashTest, EveryKilledDeletionOrRenamingLeavesTheOldOrTheNewCircuit) {
  // Card 7 deleted; then, with more kills, the first title renamed on all cards.
  const Tally deletion = KillAtManyMoments("d{Home}{Down}{Down}{Down}{Down}{Down}{Down}{Enter}ny{Enter}o", 44);
  const Tally renaming = KillAtManyMoments("r{Home}{Enter}{Ctrl+Backspace}Iron Belt{Enter}{Enter}{Enter}o", 60);
  const int kills = deletion.kills + renaming.kills;
  const int inRenaming = deletion.inRenaming + renaming.inRenaming;
  std::printf("%d kills: %d inside the swap, %d inside its renames\n", kills,
              deletion.inSwap + renaming.inSwap, inRenaming);
  EXPECT_GE(kills, 100);
  // Most kills are aimed at the swap; some land after it ends, none may all miss it.
  EXPECT_GE(inRenaming * 5, kills * 2) << "too few kills landed inside the renames";
  EXPECT_GE(deletion.inRenaming * 4, deletion.kills);
  EXPECT_GE(renaming.inRenaming * 4, renaming.kills);
}

TEST_F(CrashTest, AHangUpOrTerminationDuringTheSwapWaitsForItsEndThenEndsTheProgram) {
  Write("change.keys", "d{Home}{Enter}ny{Enter}o");
  const Files before = CircuitState(circuit_);
  const fs::path whole = Copy("whole");
  const Events calibration = RunCounted(whole, Script("change.keys"));
  ASSERT_EQ(calibration.status, 0);
  const Files after = CircuitState(whole);

  int inSwap = 0;
  std::mutex lock;
  constexpr int kMoments = 24;
  ForEachInParallel(kMoments, [&](int i) {
    const int signal = i % 2 == 0 ? SIGHUP : SIGTERM;
    const Moment at = Spread(calibration, i, kMoments);
    const fs::path folder = Copy("signal" + std::to_string(i));
    const Events events = RunCounted(folder, Script("change.keys"), at, signal);
    // The swap is never left half done: it had not begun, or it is complete.
    const bool cut = AnyNamed(folder, {"ringswap.1", "ringswap.2"});
    const Files state = CircuitState(folder);
    const int next1 = RunCounted(folder, Script("ok.keys")).status;
    const int next2 = RunCounted(folder, Script("menu.keys")).status;
    const Files next = CircuitState(folder);
    const std::string report = testing::ReadFile(folder / "ringnote.txt");
    std::lock_guard<std::mutex> hold(lock);
    SCOPED_TRACE("signal " + std::to_string(signal) + Describe(at));
    // On a loaded machine the events are read late, and the program may have ended before
    // its moment was read (status 0); a signal that came in time ends it as it asks.
    if (events.status != 0) {
      EXPECT_TRUE(events.signalled);
      EXPECT_EQ(events.status, 128 + signal);
    }
    EXPECT_FALSE(cut);
    inSwap += (events.status == 128 + signal && state == after && at.mark == Mark::kRenaming);
    EXPECT_EQ(next1, 0);
    EXPECT_EQ(next2, 0);
    EXPECT_TRUE(next == before || next == after);
    EXPECT_EQ(report, "");
    fs::remove_all(folder.parent_path());
  });
  EXPECT_GE(inSwap, kMoments / 2) << "too few signals came while the swap ran and ended the program after it";
}

TEST_F(CrashTest, InATerminalAHeldHangUpGivesTheTerminalBackAfterTheSwap) {
  const fs::path folder = Copy("terminal");
  std::unique_ptr<TerminalRun> run = StartProgram(folder);
  ASSERT_TRUE(AtMainMenu(*run));
  run->Send("d");
  ASSERT_TRUE(run->WaitForText("Please Select A Card")) << run->ScreenText();
  run->Send(keys::kHome);
  run->Send(keys::kEnter);
  ASSERT_TRUE(run->WaitForText("preview")) << run->ScreenText();
  run->Send("n");
  ASSERT_TRUE(run->WaitForText("Would you like to delete this card ?")) << run->ScreenText();

  // The hang-up comes as soon as the swap has written its plan.
  int watch = ::inotify_init1(IN_CLOEXEC);
  ::inotify_add_watch(watch, folder.c_str(), IN_MOVED_TO);
  run->Send("y");
  alignas(inotify_event) char buffer[64 * 1024];
  bool planned = false;
  while (!planned) {
    pollfd ready{watch, POLLIN, 0};
    ASSERT_GT(::poll(&ready, 1, 5000), 0) << "the deletion never wrote its plan";
    ssize_t got = ::read(watch, buffer, sizeof buffer);
    for (ssize_t at = 0; at < got && !planned;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      planned = event->len > 0 && std::string(event->name).rfind("ringswap.", 0) == 0 &&
                std::string(event->name) != "ringswap.0";
      at += ssize_t(sizeof(inotify_event) + event->len);
    }
  }
  ::kill(run->Pid(), SIGHUP);
  ::close(watch);
  ExitStatus status = run->WaitForExit();
  EXPECT_EQ(status.ShellStatus(), 128 + SIGHUP);
  ExpectTerminalGivenBack(*run);
  EXPECT_FALSE(AnyNamed(folder, {"ringswap.1", "ringswap.2"}));
  EXPECT_EQ(testing::ReadFile(folder / "card.inf"), " " + std::to_string(kCards - 2) + "\r\n");
}

}  // namespace
}  // namespace booktune::e2e
