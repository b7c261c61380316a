#include "circuit/circuit_data.h"

namespace booktune::circuit {

// Never destroyed: freeing the tables one name at a time would cost the end of every run
// as much as sorting them, and the system takes the memory back whole.
CircuitTables& Circuit() {
  static CircuitTables* const tables = new CircuitTables;
  return *tables;
}
void ResetCircuitState() { Circuit() = CircuitTables(); }

}  // namespace booktune::circuit
