// The console's control events take the place of the ending signals on Windows. The tests
// call the handler as the system does, on a thread of its own.
#include "platform/windows/console_control.h"

#include <windows.h>

#include <thread>

#include "platform/signal_cleanup.h"
#include "platform/signal_hold.h"
#include "support/ending_request.h"
#include "windows_folder_test.h"

namespace booktune::platform {
namespace {

// The event as the system gives it: on a thread that the program does not wait for.
void SendEvent(unsigned long event) {
  std::thread([event] { OnConsoleControl(event); }).detach();
}

struct Event {
  const char* name;
  unsigned long event;
  int status;
};
constexpr Event kEvents[] = {{"Ctrl+C", CTRL_C_EVENT, 130},
                             {"Ctrl+Break", CTRL_BREAK_EVENT, 130},
                             {"window closed", CTRL_CLOSE_EVENT, 129},
                             {"log-off", CTRL_LOGOFF_EVENT, 143},
                             {"shut-down", CTRL_SHUTDOWN_EVENT, 143}};

// The noted file has a name of its own for each test, the same in the test and in the
// program the death test starts, which has a folder of its own.
class ConsoleControlTest : public WindowsFolderTest {
 protected:
  void SetUp() override {
    WindowsFolderTest::SetUp();
    noted_ = (std::filesystem::temp_directory_path() /
              (std::string("booktune-control-") +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".ixf"))
                 .string();
  }
  void TearDown() override {
    std::filesystem::remove(noted_);
    WindowsFolderTest::TearDown();
  }
  std::string noted_;
};

TEST_F(ConsoleControlTest, EachEventEndsTheProgramThroughTheEndActionAtOnce) {
  for (const Event& e : kEvents) {
    SCOPED_TRACE(e.name);
    Write(noted_, "index");
    EXPECT_EXIT(testing::RequestEndOutsideAHold(noted_,
                                                [&] {
                                                  SendEvent(e.event);
                                                  ::Sleep(INFINITE);
                                                }),
                ::testing::ExitedWithCode(e.status), R"(^\[restored\]$)");
    EXPECT_FALSE(std::filesystem::exists(noted_));
  }
}

// While a hold lasts the program goes on (an inner hold decides nothing), even where the
// system would end it as soon as the handler returns; the outermost hold's end, released or
// left by an error, ends it.
TEST_F(ConsoleControlTest, AnEventDuringAHoldEndsTheProgramWhenTheOutermostHoldEnds) {
  for (bool released : {true, false}) {
    for (const Event& e : kEvents) {
      SCOPED_TRACE(std::string(e.name) + (released ? ", released" : ", left by an error"));
      Write(noted_, "index");
      EXPECT_EXIT(testing::RequestEndInsideNestedHolds(noted_,
                                                       [&] {
                                                         SendEvent(e.event);
                                                         ::Sleep(200);
                                                       },
                                                       released),
                  ::testing::ExitedWithCode(e.status), R"(^\[went on\]\[inner released\]\[restored\]$)");
      EXPECT_FALSE(std::filesystem::exists(noted_));
    }
  }
}

TEST_F(ConsoleControlTest, AHoldWithoutAnEventLetsTheProgramGoOnAndOtherEventsAreNotTaken) {
  {
    EndingSignalHold hold;
    hold.Release();
  }
  { EndingSignalHold leftByAnError; }
  EXPECT_EQ(OnConsoleControl(99), FALSE);
  EXPECT_EQ(SignalForControlEvent(99), 0);
}

TEST_F(ConsoleControlTest, AForgottenFileStaysAndAnEventWithoutActionStillEnds) {
  Write(noted_, "index");
  EXPECT_EXIT(
      {
        ForgetRemovalOnSignal(RemoveIfEndedBySignal(noted_));
        EndingSignalHold hold;
        SendEvent(CTRL_C_EVENT);
        ::Sleep(200);
        hold.Release();
        ::ExitProcess(0);
      },
      ::testing::ExitedWithCode(130), "");
  EXPECT_TRUE(std::filesystem::exists(noted_));
}

}  // namespace
}  // namespace booktune::platform
