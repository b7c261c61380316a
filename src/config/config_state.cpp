/*
 * Holds the one shared configuration state, which a reset replaces with defaults.
 */
#include "config/config_store.h"

namespace booktune::config {

namespace {
ConfigState g_state;
}

ConfigState& ConfigStore() { return g_state; }
void ResetConfigState() { g_state = ConfigState(); }

}  // namespace booktune::config
