#include "platform/signal_hold.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/signal_cleanup.h"
#include "support/ending_request.h"

namespace booktune::platform {
namespace {

volatile sig_atomic_t caught = 0;

void Catch(int signal) { caught = signal; }

using testing::SayRestored;

// A file noted for removal, in a folder of the test's own.
class SignalEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("booktune-signals-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
    noted_ = (folder_ / "browse.ixf").string();
    std::ofstream(noted_) << "index";
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
  std::string noted_;
};

// A signal that has a handler of its own (a test runner's timer, say) or is ignored does
// not end the program when a hold lets it through: it goes where it would have gone.
TEST(EndingSignalHoldTest, ASignalWithAHandlerOrIgnoredGoesOnAsItStandsAfterTheHold) {
  struct sigaction handled {}, before1 {}, before2 {};
  handled.sa_handler = Catch;
  sigemptyset(&handled.sa_mask);
  ASSERT_EQ(sigaction(SIGUSR1, &handled, &before1), 0);
  struct sigaction ignored {};
  ignored.sa_handler = SIG_IGN;
  sigemptyset(&ignored.sa_mask);
  ASSERT_EQ(sigaction(SIGUSR2, &ignored, &before2), 0);
  caught = 0;
  {
    EndingSignalHold hold;
    raise(SIGUSR1);
    raise(SIGUSR2);
    EXPECT_EQ(caught, 0) << "held while the hold lasts";
    hold.Release();
  }
  EXPECT_EQ(caught, SIGUSR1);
  sigaction(SIGUSR1, &before1, nullptr);
  sigaction(SIGUSR2, &before2, nullptr);
}

// The whole end, for each way a hold can end: the program goes on while the hold lasts
// (an inner hold decides nothing), then the end action, the noted file removed, 128 + signal.
TEST_F(SignalEndTest, AHeldSignalEndsTheProgramWhenTheOutermostHoldEnds) {
  struct Case {
    int signal;
    bool released;  // false: the hold is left by an error, without Release
  };
  for (Case c : {Case{SIGTERM, true}, Case{SIGHUP, true}, Case{SIGINT, false}}) {
    SCOPED_TRACE(c.signal);
    EXPECT_EXIT(testing::RequestEndInsideNestedHolds(noted_, [&] { raise(c.signal); }, c.released),
                ::testing::ExitedWithCode(128 + c.signal), R"(\[went on\]\[inner released\]\[restored\]$)");
    EXPECT_FALSE(std::filesystem::exists(noted_));
    std::ofstream(noted_) << "index";
  }
}

TEST_F(SignalEndTest, WithAnEndActionASignalOutsideAHoldEndsTheProgramAtOnce) {
  EXPECT_EXIT(testing::RequestEndOutsideAHold(noted_, [] { raise(SIGHUP); }),
              ::testing::ExitedWithCode(128 + SIGHUP), R"(^\[restored\]$)");
  EXPECT_FALSE(std::filesystem::exists(noted_));
}

TEST_F(SignalEndTest, AForgottenFileStaysAndTheActionGoneGivesBackThePreviousHandlers) {
  struct sigaction handled {}, before {};
  handled.sa_handler = Catch;
  sigemptyset(&handled.sa_mask);
  ASSERT_EQ(sigaction(SIGTERM, &handled, &before), 0);
  caught = 0;
  SetSignalEndAction(SayRestored);
  SetSignalEndAction(nullptr);
  raise(SIGTERM);
  EXPECT_EQ(caught, SIGTERM);
  sigaction(SIGTERM, &before, nullptr);

  EXPECT_EXIT(
      {
        SetSignalEndAction(SayRestored);
        ForgetRemovalOnSignal(RemoveIfEndedBySignal(noted_));
        raise(SIGTERM);
        _exit(0);
      },
      ::testing::ExitedWithCode(128 + SIGTERM), "");
  EXPECT_TRUE(std::filesystem::exists(noted_));
}

}  // namespace
}  // namespace booktune::platform
