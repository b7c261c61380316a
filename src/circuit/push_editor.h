// The push editor: one wrestler's push, or the same push for several, 1 to 100, written into
// line 2 of their circdb.dat records.
#pragma once

#include <string>

namespace booktune::circuit {

// "<push right-aligned to 3> <name>" for sorted position i; a push wider than its column is
// shown whole.
std::string PushListText(int i);

// The main menu's "&Pushes".
void PushEditor();

}  // namespace booktune::circuit
