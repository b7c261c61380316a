#include "circuit/circuit_data.h"

namespace booktune::circuit {

namespace {
CircuitTables g_tables;
}

CircuitTables& Circuit() { return g_tables; }
void ResetCircuitState() { g_tables = CircuitTables(); }

}  // namespace booktune::circuit
