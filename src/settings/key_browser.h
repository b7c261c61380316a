// The browser over every key of the circuit's zab.cnf: a sorted list of the keys, an input
// box for the chosen key's value, and the value written back at once.
#pragma once

namespace booktune::settings {

// The main menu's "Browse ZAB.CNF". Runs until the list's cancel entry is chosen.
void BrowseConfigKeys();

}  // namespace booktune::settings
