/*
 * Keeps one shared state object; a reset assigns over it, so references stay valid.
 */
#include "platform/platform_state.h"

namespace booktune::platform {

namespace {
PlatformState g_platform;
}

PlatformState& Platform() { return g_platform; }

void ResetPlatformState() { g_platform = PlatformState(); }

}  // namespace booktune::platform
