// The injury editor: for how many cards one wrestler is out of action, 0 to 24, kept in
// card.inj.
#pragma once

#include <string>

namespace booktune::circuit {

// The name, followed for an injured wrestler by " (out of action for <n right-aligned to 2>
// cards)"; a number wider than its column is shown whole.
std::string InjuryListText(int i);

// Writes card.inj anew: a record number line and a number line for every injured wrestler,
// in record order; empty when nobody is injured.
void WriteInjuryFile();

// The main menu's "&Injuries".
void InjuryEditor();

}  // namespace booktune::circuit
