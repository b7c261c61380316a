// A card deletion killed (SIGKILL) at many moments: after every kill each card's records
// are found whole in the current or the backup card files.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>

#include "circuit/circuit_test_files.h"
#include "e2e/program_harness.h"
#include "support/toolkit_test.h"

namespace booktune::e2e {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kCards = 400;
constexpr int kDeleted = 7;
constexpr const char* kFamilies = "srfct";

std::string ChunkName(char family, const std::string& copy, int chunk) {
  std::string number = std::to_string(chunk);
  return std::string("card") + family + copy + "." + std::string(3 - number.size(), '0') + number;
}

// The records of a family in the files of one copy ("a" current, "ao" backup), in chunk order.
std::vector<std::string> Records(const fs::path& folder, char family, const std::string& copy) {
  std::vector<std::string> records;
  for (int k = 1; k <= (kCards - 1) / 30 + 1; ++k) {
    fs::path file = folder / ChunkName(family, copy, k);
    if (!fs::exists(file)) continue;
    auto more = testing::CardFileRecords(testing::ReadFile(file));
    records.insert(records.end(), more.begin(), more.end());
  }
  return records;
}

class CardDeletionCrashTest : public testing::ToolkitTest {
 protected:
  fs::path Generate(const std::string& name) {
    return GenerateTestCircuit(MainFolder(), kCards, 20, name).circuitFolder;
  }
  // Starts the program in --keys mode on the circuit; kills it after `delay` unless it has
  // ended by then. Returns the time the whole run took (or until the kill).
  Clock::duration Run(const fs::path& folder, Clock::duration delay) {
    const std::string script = (MainFolder() / "delete.keys").string();
    Clock::time_point start = Clock::now();
    pid_t child = ::fork();
    if (child == 0) {
      ::chdir(folder.c_str());
      int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
      ::dup2(null, 2);
      std::string program = ProgramPath();
      ::execl(program.c_str(), program.c_str(), "--keys", script.c_str(), "zab7", "save", "1", (char*)nullptr);
      ::_exit(127);
    }
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
      if (Clock::now() - start >= delay) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return Clock::now() - start;
  }
};

TEST_F(CardDeletionCrashTest, NoCardIsLostWhereverTheDeletionIsKilled) {
  std::string keys = "d{Home}";
  for (int i = 1; i < kDeleted; ++i) keys += "{Down}";
  keys += "{Enter}ny{Enter}o";
  testing::WriteFile(MainFolder() / "delete.keys", keys);

  // The records before, and a run to the end to know how long one takes.
  fs::path pristine = Generate("pristine");
  std::map<char, std::vector<std::string>> old;
  for (const char* x = kFamilies; *x; ++x) old[*x] = Records(pristine, *x, "a");
  fs::path whole = Generate("whole");
  const Clock::duration full = Run(whole, std::chrono::seconds(60));
  ASSERT_EQ(testing::ReadFile(whole / "card.inf"), " " + std::to_string(kCards - 1) + "\r\n");

  constexpr int kKills = 40;
  int midway = 0;  // kills that left the folder between the start and the end state
  for (int i = 1; i <= kKills; ++i) {
    fs::path folder = Generate("kill" + std::to_string(i));
    // Start-up and the boxes take the first part of a run; the kills fall in the rest.
    Run(folder, full * 2 / 5 + full * 3 * i / (5 * (kKills + 1)));
    SCOPED_TRACE("kill " + std::to_string(i) + " of " + std::to_string(kKills));
    bool changed = fs::exists(folder / "cardsan.001") || fs::exists(folder / "cardsao.001") ||
                   fs::exists(folder / "cardn.inf");
    bool done = testing::ReadFile(folder / "card.inf") == " " + std::to_string(kCards - 1) + "\r\n";
    if (changed && !done) ++midway;
    for (const char* x = kFamilies; *x; ++x) {
      std::map<std::string, int> found;
      for (const char* copy : {"a", "ao"})
        for (const std::string& record : Records(folder, *x, copy)) ++found[record];
      std::map<std::string, int> needed;
      for (const std::string& record : old[*x]) ++needed[record];
      for (const auto& [record, count] : needed) {
        EXPECT_GE(found[record], count) << "family " << *x << ": a record is lost: " << record.substr(0, 60);
      }
    }
    fs::remove_all(folder);
  }
  std::printf("%d of %d kills came in the middle of the deletion\n", midway, kKills);
}

}  // namespace
}  // namespace booktune::e2e
