// Renaming a title in card.ttl and, on request, on every card (the r and t card families),
// and renaming the circuit in the simulation's list of circuits ..\card.lgs.
#pragma once

#include <string>
#include <string_view>

#include "platform/text_file.h"

namespace booktune::circuit {

// The main menu's "Rename Title": the chosen title's new name goes into card.ttl (every
// entry of that name) and, when the user wishes and the start-up found the card files in
// order, into the r and t files of every card. The previous card.ttl stays as cardo.ttl, the
// previous r and t files under their "ao" names; only the files of the chunks CardCount
// names are rebuilt, and no other card file moves. Every new file is written and flushed
// before the first current file is renamed, so that a failure while writing leaves the
// circuit as it was. Only the start of each name is held, whatever the files' lines.
void RenameTitle();

// The main menu's "Change Circuit Name": the name of the current circuit's entry in
// ..\card.lgs. Every other line of the file is copied as it stands, however many entries it
// holds and however long its lines; an empty name keeps the old one.
void RenameCircuit();

// Every non-overlapping occurrence of `from`, searched left to right and compared byte for
// byte, replaced by `to`; the replacement itself is not searched again. An empty `from`
// changes nothing.
std::string ReplaceText(std::string_view text, std::string_view from, std::string_view to);

// Position (from 1) of the last occurrence of `part` in `text`; 0 when there is none.
int LastPosition(std::string_view text, std::string_view part);

// Copies one file of the r family: in each match block the title's name is changed anywhere
// in the header line, and in the result lines only where it stands directly before ".)".
// A record ends when its line count is used up or drops below 1; the copy ends with the
// input, also inside a block. Every line but the names' is copied as it stands (the counts
// too), and what stands after a Ctrl+Z is carried along; no line is held whole.
void ReplaceTitleInResults(platform::TextReader& in, platform::TextWriter& out,
                           std::string_view oldName, std::string_view newName);

// Copies one file of the t family, changing the title's name in the second line of each
// entry. The copy ends with the input, also inside an entry; otherwise as above.
void ReplaceTitleInTitleLists(platform::TextReader& in, platform::TextWriter& out,
                              std::string_view oldName, std::string_view newName);

}  // namespace booktune::circuit
