// The heat editor: the base heat one wrestler starts his matches with, 1 to 10, kept in
// card.wht.
#pragma once

#include <string>

namespace booktune::circuit {

// "<heat right-aligned to 2> <name>" for sorted position i; a heat wider than its column is
// shown whole.
std::string HeatListText(int i);

// Writes card.wht anew: one number line per record number, 1 to WrestlerCount.
void WriteHeatFile();

// The main menu's "Wr&estler Heat".
void HeatEditor();

}  // namespace booktune::circuit
