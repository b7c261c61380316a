#include "platform/signal_hold.h"

#include <gtest/gtest.h>

#include <signal.h>

namespace booktune::platform {
namespace {

volatile sig_atomic_t caught = 0;

void Catch(int signal) { caught = signal; }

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

}  // namespace
}  // namespace booktune::platform
