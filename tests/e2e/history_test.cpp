// The history and --undo, the real program run by key script on a generated circuit: every
// change of every menu entry undone leaves the circuit folder and the main folder byte for
// byte (and mode for mode) as they were.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "e2e/program_harness.h"
#include "support/toolkit_test.h"

namespace booktune::e2e {
namespace {

namespace fs = std::filesystem;

struct Finished {
  int status = -1;
  std::string output;  // standard output
  std::string errors;  // error output
};

// The program started in `folder` with no input, its outputs written to `out` and `err`,
// not waited for. Everything the child needs is made before the fork: a child of a process
// with threads allocates nothing.
pid_t Start(const fs::path& folder, const std::vector<std::string>& arguments, const fs::path& out,
            const fs::path& err) {
  std::vector<std::string> args = {ProgramPath()};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    int in = open("/dev/null", O_RDONLY);
    int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(o, 1);
    dup2(e, 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

// The same with the outputs dropped.
pid_t StartQuietly(const fs::path& folder, const std::vector<std::string>& arguments) {
  return Start(folder, arguments, "/dev/null", "/dev/null");
}

// One run of the program in `folder` (input and outputs dropped), sent SIGKILL when the
// circuit folder has seen `after` events since the history's folder appeared in it (never
// for a negative `after`). The moment is counted in the folder's own events, so that it
// falls inside the change whatever the machine's speed or load; counted from the history's
// folder, since the repeated events before it (the screen saves) are merged when they are
// not read at once.
struct KilledRun {
  int events = -1;      // the folder's events from the history's folder on; -1: it never appeared
  bool killed = false;  // the kill came before the program had ended
};
KilledRun RunKilledAt(const fs::path& folder, const std::vector<std::string>& arguments, int after) {
  int watch = inotify_init1(IN_CLOEXEC);
  inotify_add_watch(watch, folder.c_str(), IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE);
  const pid_t pid = StartQuietly(folder, arguments);
  KilledRun run;
  bool sent = false;
  int status = 0;
  alignas(inotify_event) char buffer[64 * 1024];
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (waitpid(pid, &status, WNOHANG) != pid) {
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "the program did not end";
      kill(pid, SIGKILL);
      deadline = std::chrono::steady_clock::time_point::max();
    }
    pollfd ready{watch, POLLIN, 0};
    if (poll(&ready, 1, 5) <= 0) continue;
    const ssize_t got = read(watch, buffer, sizeof buffer);
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (run.events < 0 && event->len > 0 && (event->mask & IN_CREATE) &&
          std::string(event->name) == "ringhist")
        run.events = 0;
      if (!sent && after >= 0 && run.events == after) {
        kill(pid, SIGKILL);
        sent = true;
      }
      if (run.events >= 0) ++run.events;
      at += ssize_t(sizeof(inotify_event) + event->len);
    }
  }
  close(watch);
  run.killed = sent && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  return run;
}

// The program in `folder`, its input not a terminal, its outputs caught.
Finished RunIn(const fs::path& folder, const std::vector<std::string>& arguments) {
  const fs::path out = folder / ".." / ".out", err = folder / ".." / ".err";
  const pid_t pid = Start(folder, arguments, out, err);
  int status = 0;
  waitpid(pid, &status, 0);
  Finished finished;
  finished.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  finished.output = testing::ReadFile(out);
  finished.errors = testing::ReadFile(err);
  fs::remove(out);
  fs::remove(err);
  return finished;
}

// Every file under a folder (the history's own and the caught outputs left out): its bytes
// and its mode, by path.
using Snapshot = std::map<std::string, std::string>;
Snapshot Take(const fs::path& root) {
  Snapshot files;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const std::string name = it->path().filename().string();
    if (name == "ringhist") {
      it.disable_recursion_pending();
      continue;
    }
    if (name == ".out" || name == ".err") continue;
    struct stat info;
    if (lstat(it->path().c_str(), &info) != 0) continue;
    std::string relative = fs::relative(it->path(), root).string();
    if (S_ISDIR(info.st_mode)) {
      files[relative + "/"] = std::to_string(info.st_mode);
    } else {
      files[relative] = std::to_string(info.st_mode & 07777) + ":" + testing::ReadFile(it->path());
    }
  }
  return files;
}

// Without the screen saves: they belong to no change (every box writes one), so no undo
// puts them back.
Snapshot WithoutScreenSaves(Snapshot files) {
  for (auto it = files.begin(); it != files.end();)
    it = it->first.find("tpcopy.") != std::string::npos ? files.erase(it) : std::next(it);
  return files;
}

// The names that differ between two snapshots, for a failure's message.
std::string Differences(const Snapshot& a, const Snapshot& b) {
  std::string names;
  for (const auto& [name, bytes] : a) {
    auto other = b.find(name);
    if (other == b.end()) names += " -" + name;
    else if (other->second != bytes) names += " ~" + name;
  }
  for (const auto& [name, bytes] : b)
    if (!a.count(name)) names += " +" + name;
  return names;
}

class HistoryRunTest : public testing::ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    circuit_ = GenerateTestCircuit(MainFolder(), 45, 30).circuitFolder;
    // A first run leaves what every start leaves (the help file copy, the card check's
    // report, the menu's screen save), so that only the change differs afterwards.
    EXPECT_EQ(Keys("o").status, 0);
  }
  Finished Keys(const std::string& script, std::vector<std::string> more = {}) {
    testing::WriteFile(MainFolder() / "keys.txt", script);
    std::vector<std::string> arguments = {"--keys", (MainFolder() / "keys.txt").string()};
    arguments.insert(arguments.end(), more.begin(), more.end());
    for (const char* word : {"zab7", "save", "1"}) arguments.push_back(word);
    Finished finished = RunIn(circuit_, arguments);
    fs::remove(MainFolder() / "keys.txt");
    return finished;
  }
  Finished Program(const std::vector<std::string>& arguments) { return RunIn(circuit_, arguments); }
  Snapshot Now() const { return Take(MainFolder()); }

  fs::path circuit_;
};

TEST_F(HistoryRunTest, EveryKindOfChangeIsUndoneWhole) {
  struct Case {
    const char* what;  // the menu entry's words, as the history names the change
    const char* keys;
  } cases[] = {
      {"Advanced Options 1", "v{Alt+O}o"},
      {"Advanced Options 2", "n{Alt+O}o"},
      {"Referee Options", "f{Alt+O}o"},
      {"Match Options 1", "1{Alt+O}o"},
      {"Match Options 2", "2{Alt+O}o"},
      {"DQ Options", "s{Alt+O}o"},
      {"Match Times/Time Limits", "h{Alt+O}o"},
      {"Wrestler Heat", "e{Home}{Enter}{Ctrl+Backspace}9{Enter}o"},
      {"Contracts", "cy{Home}{Right}{Right}{Right}{Enter}qoyo"},
      {"Pushes", "pn{Home}{Enter}{Ctrl+Backspace}42{Enter}o"},
      {"Injuries", "i{Home}{Enter}{Ctrl+Backspace}5{Enter}o"},
      {"Ratings", "a{Alt+O}o"},
      {"Comments", "m{Alt+O}o"},
      {"Interference Queues", "qe{Home}{Enter}4{Ctrl+Backspace}Ric Fenwhistle{Enter}oyoo"},
      {"Change Circuit Name", "t{Ctrl+Backspace}New Name{Enter}o"},
      {"Rename Title", "r{Home}{Enter}{Ctrl+Backspace}Big Gold Belt{Enter}{Enter}{Enter}o"},
      {"Delete Card", "d{Home}{Enter}ny{Enter}o"},
      {"Browse ZAB.CNF", "w{Home}{Enter}{Ctrl+Backspace}5{Enter}{Enter}{Alt+O}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Snapshot before = WithoutScreenSaves(Now());
    Finished change = Keys(c.keys);
    ASSERT_EQ(change.status, 0) << change.errors;
    const Snapshot changed = WithoutScreenSaves(Now());
    ASSERT_FALSE(changed == before) << "the change wrote nothing";

    Finished listed = Program({"--history"});
    EXPECT_EQ(listed.status, 0);
    const std::string newest = listed.output.substr(0, listed.output.find('\n'));
    EXPECT_NE(newest.find(std::string("  ") + c.what), std::string::npos) << listed.output;

    Finished undone = Program({"--undo"});
    ASSERT_EQ(undone.status, 0) << undone.errors;
    EXPECT_TRUE(WithoutScreenSaves(Now()) == before) << Differences(before, WithoutScreenSaves(Now()));
  }
  // Numbers only grow: each change and each undo is an entry, the newest listed first.
  Finished listed = Program({"--history"});
  EXPECT_EQ(listed.output.substr(0, listed.output.find("  ", 2)), "  36") << listed.output;
}

TEST_F(HistoryRunTest, UndoingADeletionPutsBackTheCircuitBeforeItAndEveryLaterChange) {
  const Snapshot original = WithoutScreenSaves(Now());
  ASSERT_EQ(Keys("d{Home}{Enter}ny{Enter}o").status, 0);  // entry 1
  ASSERT_EQ(Keys("r{Home}{Enter}{Ctrl+Backspace}Big Gold Belt{Enter}{Enter}{Enter}o").status, 0);
  ASSERT_EQ(Keys("a{Alt+O}o").status, 0);  // entry 3
  const Snapshot changed = WithoutScreenSaves(Now());
  ASSERT_FALSE(changed == original);

  // Beyond the newest entry without a terminal: said, refused, nothing changed.
  Finished refused = Program({"--undo", "1"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.errors.find("also undoes the 2 later entries"), std::string::npos) << refused.errors;
  EXPECT_NE(refused.errors.find("--yes"), std::string::npos) << refused.errors;
  EXPECT_TRUE(WithoutScreenSaves(Now()) == changed);

  // Asked in the program's own box: No changes nothing, Yes undoes all three.
  Finished no = Keys("n", {"--undo", "1"});
  EXPECT_EQ(no.status, 1) << no.errors;
  EXPECT_TRUE(WithoutScreenSaves(Now()) == changed) << Differences(changed, WithoutScreenSaves(Now()));
  Finished yes = Program({"--undo", "1", "--yes"});
  ASSERT_EQ(yes.status, 0) << yes.errors;
  EXPECT_TRUE(WithoutScreenSaves(Now()) == original) << Differences(original, WithoutScreenSaves(Now()));

  // The undo is an entry of its own: undoing it gives back the three changes.
  ASSERT_EQ(Program({"--undo"}).status, 0);
  EXPECT_TRUE(WithoutScreenSaves(Now()) == changed) << Differences(changed, WithoutScreenSaves(Now()));
}

TEST_F(HistoryRunTest, TheQuestionAnsweredYesInTheBoxUndoes) {
  const Snapshot original = Now();
  ASSERT_EQ(Keys("a{Alt+O}o").status, 0);
  ASSERT_EQ(Keys("m{Alt+O}o").status, 0);
  Finished yes = Keys("y", {"--undo", "1", "--screen", (MainFolder() / "screen.txt").string()});
  ASSERT_EQ(yes.status, 0) << yes.errors;
  fs::remove(MainFolder() / "screen.txt");
  // The box's screen save is the only file the question leaves.
  EXPECT_TRUE(WithoutScreenSaves(Now()) == WithoutScreenSaves(original))
      << Differences(WithoutScreenSaves(original), WithoutScreenSaves(Now()));
}

TEST_F(HistoryRunTest, LookingWithoutChangingMakesNoEntry) {
  struct Case {
    const char* what;
    const char* keys;
  } cases[] = {
      {"a card's preview, then No to the deletion", "d{Home}{Enter}yqno"},
      {"a dialog cancelled", "v{Alt+C}o"},
      {"a list cancelled", "e{Enter}o"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Keys(c.keys).status, 0);
    EXPECT_EQ(Program({"--history"}).output, "The history of this circuit is empty.\n");
  }
}

// The undo counts the versions it put back, not the working names the change also made and
// removed (a settings dialog's temptemp.cnf twice beside its two files).
TEST_F(HistoryRunTest, TheUndoCountsTheFilesItPutBack) {
  ASSERT_EQ(Keys("e{Home}{Enter}{Ctrl+Backspace}9{Enter}o").status, 0);  // 1: card.wht
  Finished heat = Program({"--undo"});                                     // 2
  EXPECT_NE(heat.output.find("Undo of entry 1 (Wrestler Heat): done (1 file put back)"), std::string::npos)
      << heat.output;
  ASSERT_EQ(Keys("a{Alt+O}o").status, 0);  // 3: zab.cnf and ..\zab.cnf
  Finished asked = Program({"--undo", "2"});
  EXPECT_NE(asked.errors.find("also undoes the 1 later entry, up to entry 3."), std::string::npos) << asked.errors;
  Finished ratings = Program({"--undo"});
  EXPECT_NE(ratings.output.find("Undo of entry 3 (Ratings): done (2 files put back)"), std::string::npos)
      << ratings.output;
}

TEST_F(HistoryRunTest, AnUndoBesideAWordThatIsNoEntryNumberOrBesideHistoryIsRefusedAndUndoesNothing) {
  ASSERT_EQ(Keys("a{Alt+O}o").status, 0);
  const Snapshot changed = Now();
  const std::vector<std::vector<std::string>> cases = {
      {"--undo", "0"}, {"--undo", "-1"}, {"--undo", "+1"}, {"--undo", "3x"}, {"--undo", "12345678901"},
      {"--undo", "1", "--yes", "--history"}};
  for (const std::vector<std::string>& arguments : cases) {
    SCOPED_TRACE(arguments[1] + " " + arguments.back());
    Finished refused = Program(arguments);
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.errors.find(arguments.back() == "--history" ? "--history and --undo are two runs"
                                                                  : "--undo takes an entry number of 1 or more"),
              std::string::npos)
        << refused.errors;
    EXPECT_TRUE(Now() == changed) << Differences(changed, Now());
  }
  EXPECT_EQ(Program({"--history"}).output.find("   2  "), std::string::npos) << "nothing was undone";
}

TEST_F(HistoryRunTest, UndoWithoutAHistoryOrOfAMissingEntryChangesNothing) {
  const Snapshot original = Now();
  Finished empty = Program({"--undo"});
  EXPECT_EQ(empty.status, 1);
  EXPECT_NE(empty.errors.find("empty"), std::string::npos) << empty.errors;
  EXPECT_EQ(Program({"--history"}).output, "The history of this circuit is empty.\n");
  ASSERT_EQ(Keys("a{Alt+O}o").status, 0);
  Finished missing = Program({"--undo", "7"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.errors.find("no entry 7"), std::string::npos) << missing.errors;
  EXPECT_FALSE(Now() == original);
}

TEST_F(HistoryRunTest, AHistoryThatCannotBeWrittenStopsTheChangeBeforeAnythingIsWritten) {
  // A file where the history's folder would go.
  testing::WriteFile(circuit_ / "ringhist", "not a folder");
  const Snapshot before = WithoutScreenSaves(Now());
  for (const char* keys : {"a{Alt+O}o", "d{Home}{Enter}ny{Enter}o", "e{Home}{Enter}{Ctrl+Backspace}9{Enter}o"}) {
    SCOPED_TRACE(keys);
    Finished stopped = Keys(keys);
    EXPECT_EQ(stopped.status, 1);
    EXPECT_NE(stopped.errors.find("ringhist"), std::string::npos) << stopped.errors;
    Snapshot now = WithoutScreenSaves(Now());
    now.erase("demo/ringhist");
    Snapshot was = before;
    was.erase("demo/ringhist");
    EXPECT_TRUE(now == was) << Differences(was, now);
  }
}

TEST_F(HistoryRunTest, AFullDiskWhileRecordingLeavesEverythingAsItWas) {
  // The history's folder on a small file system of its own, filled to the last byte.
  fs::create_directory(circuit_ / "ringhist");
  if (mount("tmpfs", (circuit_ / "ringhist").c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "a tmpfs cannot be mounted here: " << std::strerror(errno);
  struct Unmount {
    fs::path path;
    ~Unmount() { umount2(path.c_str(), MNT_DETACH); }
  } unmount{circuit_ / "ringhist"};
  {
    int fd = open((circuit_ / "ringhist" / "filler").c_str(), O_WRONLY | O_CREAT, 0644);
    std::string block(4096, 'x');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    while (write(fd, "x", 1) > 0) {
    }
    close(fd);
  }
  const Snapshot before = Now();
  Finished stopped = Keys("d{Home}{Enter}ny{Enter}o");
  EXPECT_EQ(stopped.status, 1);
  EXPECT_NE(stopped.errors.find("error 61"), std::string::npos) << stopped.errors;
  EXPECT_TRUE(Now() == before) << Differences(before, Now());
  std::vector<std::string> inside = testing::FolderNames(circuit_ / "ringhist");
  EXPECT_EQ(inside, std::vector<std::string>{"filler"});
}

TEST_F(HistoryRunTest, TheBoundDropsTheOldestEntry) {
  for (int i = 0; i < 21; ++i) ASSERT_EQ(Keys(i % 2 ? "a{Alt+O}o" : "m{Alt+O}o").status, 0);
  std::vector<std::string> entries = testing::FolderNames(circuit_ / "ringhist");
  EXPECT_EQ(entries.size(), 20u);
  EXPECT_FALSE(fs::exists(circuit_ / "ringhist" / "1"));
  EXPECT_TRUE(fs::exists(circuit_ / "ringhist" / "2"));
  EXPECT_TRUE(fs::exists(circuit_ / "ringhist" / "21"));
  // The oldest line listed is entry 2's.
  Finished listed = Program({"--history"});
  std::string last = listed.output.substr(listed.output.rfind('\n', listed.output.size() - 2) + 1);
  EXPECT_EQ(last.substr(0, 6), "   2  ") << listed.output;
}

// A deletion killed at many moments: the next start completes the cut entry with what its
// recovery does, and undoing it then gives back the circuit as it was before.
TEST_F(HistoryRunTest, AKilledDeletionIsCompletedAtTheNextStartAndUndoneWhole) {
  fs::remove_all(circuit_);
  circuit_ = GenerateTestCircuit(MainFolder(), 900, 30).circuitFolder;
  ASSERT_EQ(Keys("o").status, 0);
  testing::WriteFile(MainFolder() / "delete.keys", "d{Home}{Enter}ny{Enter}o");
  const Snapshot original = Now();
  const std::vector<std::string> arguments = {"--keys", (MainFolder() / "delete.keys").string(), "zab7", "save", "1"};
  // A whole run counts the events of the change, to spread the kills over them.
  const KilledRun whole = RunKilledAt(circuit_, arguments, -1);
  ASSERT_FALSE(whole.killed);
  ASSERT_GE(whole.events, 40) << "too few events to aim the kills at";
  ASSERT_EQ(Program({"--undo"}).status, 0);
  ASSERT_TRUE(WithoutScreenSaves(Now()) == WithoutScreenSaves(original))
      << Differences(WithoutScreenSaves(original), WithoutScreenSaves(Now()));
  fs::remove_all(circuit_ / "ringhist");

  // The kills over the first three quarters of the events (a kill lands a few events after
  // the one it was sent at, the later on a loaded machine).
  int cut = 0;
  constexpr int kKills = 16;
  for (int k = 0; k < kKills; ++k) {
    const int after = whole.events * 3 / 4 * k / kKills;
    SCOPED_TRACE("kill at event " + std::to_string(after) + " of " + std::to_string(whole.events));
    const KilledRun run = RunKilledAt(circuit_, arguments, after);
    // Cut off inside the change: its entry was begun and has no end.
    const std::string manifest = testing::ReadFile(circuit_ / "ringhist" / "1" / "manifest.txt");
    if (run.killed && !manifest.empty() && manifest.find("\nend\t") == std::string::npos) ++cut;
    // The next start opens the circuit; a message of the recovery takes the first "o".
    Finished opened = Keys("o");
    if (opened.status == 2) opened = Keys("o");
    ASSERT_EQ(opened.status, 0) << opened.errors;
    Finished listed = Program({"--history"});
    EXPECT_EQ(listed.output.find("cut off"), std::string::npos) << listed.output;
    if (listed.output.find("Delete Card") != std::string::npos) {
      Finished undone = Program({"--undo"});
      ASSERT_EQ(undone.status, 0) << undone.errors;
    }
    // The recovery's message box leaves its screen save, outside any change.
    EXPECT_TRUE(WithoutScreenSaves(Now()) == WithoutScreenSaves(original))
        << Differences(WithoutScreenSaves(original), WithoutScreenSaves(Now()));
    fs::remove_all(circuit_ / "ringhist");
  }
  EXPECT_GT(cut, kKills / 2) << "too few kills cut the deletion off";
}

// An undo killed at many moments: the next start carries it out to its end, and the circuit
// opens as it was before the deletion.
TEST_F(HistoryRunTest, AKilledUndoIsFinishedAtTheNextStart) {
  fs::remove_all(circuit_);
  circuit_ = GenerateTestCircuit(MainFolder(), 900, 30).circuitFolder;
  ASSERT_EQ(Keys("o").status, 0);
  const Snapshot original = Now();
  auto undo = [&] { return StartQuietly(circuit_, {"--undo"}); };
  ASSERT_EQ(Keys("d{Home}{Enter}ny{Enter}o").status, 0);
  const auto begin = std::chrono::steady_clock::now();
  int status = 0;
  waitpid(undo(), &status, 0);
  const auto whole = std::chrono::steady_clock::now() - begin;
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(WithoutScreenSaves(Now()) == WithoutScreenSaves(original))
      << Differences(WithoutScreenSaves(original), WithoutScreenSaves(Now()));

  // Each kill leaves the circuit whole: as it was before the deletion where the undo had
  // begun (the start finishes it), as after the deletion where it had not. The moment of
  // the kill moves later after a kill before the undo began and earlier after one that came
  // when it had ended, so that a loaded machine still puts kills inside it.
  int inside = 0;
  auto delay = whole / 2;
  for (int k = 1; k <= 30 && inside < 5; ++k) {
    SCOPED_TRACE(k);
    fs::remove_all(circuit_ / "ringhist");
    ASSERT_EQ(Keys("d{Home}{Enter}ny{Enter}o").status, 0);
    const Snapshot deleted = WithoutScreenSaves(Now());
    pid_t pid = undo();
    std::this_thread::sleep_for(delay);
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    Finished opened = Keys("o");
    ASSERT_EQ(opened.status, 0) << opened.errors;
    Finished listed = Program({"--history"});
    EXPECT_EQ(listed.output.find("cut off"), std::string::npos) << listed.output;
    const bool begun = listed.output.find("Undo of entry 1") != std::string::npos;
    const Snapshot now = WithoutScreenSaves(Now());
    const Snapshot& expected = begun ? WithoutScreenSaves(original) : deleted;
    EXPECT_TRUE(now == expected) << (begun ? "undo begun" : "undo not begun") << ":"
                                 << Differences(expected, now).substr(0, 400) << "\n" << listed.output;
    if (!begun) {
      delay = delay * 13 / 10;
      // The next round starts from the circuit before the deletion again.
      const Finished undone = Program({"--undo"});
      ASSERT_EQ(undone.status, 0) << undone.errors << undone.output;
    } else if (!WIFSIGNALED(status)) {
      delay = delay * 7 / 10;
    } else {
      ++inside;
      delay = delay * (k % 2 ? 11 : 9) / 10;
    }
  }
  EXPECT_GE(inside, 3) << "too few kills landed inside the undo";
}

}  // namespace
}  // namespace booktune::e2e
