// The start-up check of the card files: every file of the five families must hold exactly
// the records the card count gives it. Faults are described in ringnote.txt.
#pragma once

#include <string>
#include <string_view>

#include "circuit/number_lines.h"

namespace booktune::shell {

// 1 when any card file holds a record count other than expected (each such file gets a
// line in ringnote.txt, created anew), else 0. Reads circuit::Circuit().CardCount; with
// no cards nothing is checked and ringnote.txt is left alone. What LoadCardList found
// wrong gets its line first, in the same form: card.inf when it names more cards than the
// card files can address, card.ovv when it holds fewer names than there are cards.
int CheckCardFiles();

// Complete records in a card file (a number line L and L further lines); 0 for a missing
// file. A negative L is a record without content lines.
int CountRecords(std::string_view fileName);

using circuit::PadLeft;

}  // namespace booktune::shell
