// Jobs spread over threads: each runs once, an error comes back once all have ended, and
// signals stay with the calling thread.
#include "platform/side_by_side.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <pthread.h>
#include <signal.h>
#endif

namespace booktune::platform {
namespace {

TEST(RunSideBySideTest, EveryJobRunsOnceWhateverTheThreads) {
  struct Case {
    size_t jobs, threads;
  } cases[] = {{0, 8}, {1, 8}, {2, 8}, {5, 8}, {40, 8}, {40, 1}, {3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.jobs) + " jobs on " + std::to_string(c.threads) + " threads");
    std::vector<std::atomic<int>> runs(c.jobs);
    RunSideBySide(c.jobs, [&](size_t i) { ++runs[i]; }, c.threads);
    for (size_t i = 0; i < c.jobs; ++i) EXPECT_EQ(runs[i].load(), 1) << "job " << i;
  }
}

TEST(RunSideBySideTest, AFailedJobIsReportedOnceEveryOtherHasRun) {
  std::atomic<int> finished{0};
  try {
    RunSideBySide(12, [&](size_t i) {
      if (i == 3) throw std::runtime_error("job 3 failed");
      ++finished;
    });
    FAIL() << "no error came back";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "job 3 failed");
  }
  EXPECT_EQ(finished.load(), 11);
}

#ifndef _WIN32
TEST(RunSideBySideTest, HelperThreadsTakeNoSignals) {
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<int> helpers{0}, blocking{0};
  RunSideBySide(16, [&](size_t) {
    // The caller's jobs last until a helper has taken one, so that the caller cannot take
    // them all before the helpers start, however slowly a loaded machine starts them.
    if (std::this_thread::get_id() == caller) {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (helpers.load() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return;
    }
    ++helpers;
    sigset_t mask;
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    if (sigismember(&mask, SIGTERM) && sigismember(&mask, SIGHUP) && sigismember(&mask, SIGINT)) ++blocking;
  });
  EXPECT_GT(helpers.load(), 0);
  EXPECT_EQ(blocking.load(), helpers.load());
}
#endif

}  // namespace
}  // namespace booktune::platform
