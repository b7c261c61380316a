#include "platform/platform_state.h"

namespace booktune::platform {

namespace {
PlatformState g_platform;
}

PlatformState& Platform() { return g_platform; }

void ResetPlatformState() {
  Console* installed = g_platform.console;
  g_platform = PlatformState();
  g_platform.console = installed;
}

}  // namespace booktune::platform
