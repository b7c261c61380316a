#include <windows.h>

#include "platform/internal/signal_end.h"
#include "platform/signal_cleanup.h"

namespace booktune::platform {

// Windows has no file-size signal: a write past a limit fails with its own error.
void IgnoreFileSizeSignal() {}

void RemoveNotedFile(const char* path) {
  // The names are code page 437, as everywhere in the platform; no allocation here.
  wchar_t wide[4096];
  const int n = ::MultiByteToWideChar(437, 0, path, -1, wide, int(sizeof wide / sizeof wide[0]));
  if (n > 0) ::DeleteFileW(wide);
}

// TerminateProcess, not ExitProcess: nothing of the program, the run-time or a library may
// run any more (another thread may hold a lock they need).
void ExitAtOnce(int status) {
  ::TerminateProcess(::GetCurrentProcess(), UINT(status));
  ::ExitProcess(UINT(status));
}

}  // namespace booktune::platform
