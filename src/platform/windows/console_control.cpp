#include "platform/windows/console_control.h"

#include <windows.h>

#include "platform/internal/signal_end.h"
#include "platform/signal_cleanup.h"
#include "platform/signal_hold.h"

namespace booktune::platform {
namespace {

// The hold is the whole process's here: the events come on threads the system starts. The
// lock keeps an event and the start or end of a hold apart, so that an event never ends the
// program after a hold has begun, nor is kept by a hold that has just ended.
struct ControlState {
  SRWLOCK lock = SRWLOCK_INIT;
  int holds = 0;
  int pendingSignal = 0;
  INIT_ONCE installed = INIT_ONCE_STATIC_INIT;
};
ControlState g_control;

BOOL CALLBACK Install(PINIT_ONCE, PVOID, PVOID*) {
  ::SetConsoleCtrlHandler(OnConsoleControl, TRUE);
  return TRUE;
}

// Once in place the handler stays: without an end action it still removes the noted files
// and gives the same status.
void InstallHandler() { ::InitOnceExecuteOnce(&g_control.installed, Install, nullptr, nullptr); }

// The system ends the process as soon as the handler of these events returns.
bool EndsOnReturn(unsigned long event) {
  return event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT;
}

// A hold ended by an error on its way out ends the program too, as the event would have
// without the hold.
void EndHold() {
  ::AcquireSRWLockExclusive(&g_control.lock);
  const int signal = --g_control.holds == 0 ? g_control.pendingSignal : 0;
  if (g_control.holds == 0) g_control.pendingSignal = 0;
  // With the lock held, so that no event comes between.
  if (signal != 0) EndBySignal(signal);
  ::ReleaseSRWLockExclusive(&g_control.lock);
}

}  // namespace

int SignalForControlEvent(unsigned long event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT: return 2;         // SIGINT
    case CTRL_CLOSE_EVENT: return 1;         // SIGHUP: the terminal has gone
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT: return 15;     // SIGTERM
    default: return 0;
  }
}

int __stdcall OnConsoleControl(unsigned long event) {
  const int signal = SignalForControlEvent(event);
  if (signal == 0) return FALSE;
  ::AcquireSRWLockExclusive(&g_control.lock);
  if (g_control.holds == 0) EndBySignal(signal);
  if (g_control.pendingSignal == 0) g_control.pendingSignal = signal;
  ::ReleaseSRWLockExclusive(&g_control.lock);
  // The hold's end ends the process; until then this thread must not return.
  if (EndsOnReturn(event))
    for (;;) ::Sleep(INFINITE);
  return TRUE;
}

void SetSignalEndAction(void (*action)()) {
  StoreSignalEndAction(action);
  if (action != nullptr) InstallHandler();
}

EndingSignalHold::EndingSignalHold() {
  InstallHandler();
  ::AcquireSRWLockExclusive(&g_control.lock);
  ++g_control.holds;
  ::ReleaseSRWLockExclusive(&g_control.lock);
  active_ = true;
}

EndingSignalHold::~EndingSignalHold() {
  if (active_) EndHold();
}

void EndingSignalHold::Release() {
  if (!active_) return;
  active_ = false;
  EndHold();
}

}  // namespace booktune::platform
