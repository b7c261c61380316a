// Card deletion: one card taken out of the circuit's history. Every later card moves up by
// one number, so each card file family is rebuilt into new files; the old files stay as the
// backup and the new ones take their names; then the program starts over.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "circuit/card_swap.h"

namespace booktune::circuit {

// The main menu's "Delete Card". After a deletion it does not return: it throws
// RestartProgram, so that every table is loaded again from the rebuilt files.
void DeleteCard();

// The new files of one family without the cards in `deleted`: the kept records of the old
// files 1 to CardCount (prefix "cardsa."), 30 to a file, under the new prefix ("cardsan.").
// Every file is complete under its new name when this returns, and on disk unless
// `unflushed` is given: the names are then added to it, for the caller to flush (FlushFiles)
// before anything relies on them. A failure removes what this call had built and leaves
// the old files as they were. A card file that ends before its records do is read up to
// its end.
void RebuildFamily(std::string_view oldPrefix, std::string_view newPrefix,
                   const std::vector<int>& deleted, std::vector<std::string>* unflushed = nullptr);
// The deletion's change and the new files it builds (for BeginSwap), and its whole swap
// once they are built: the previous backups, then card.inf and card.ovv and every current
// card file (the preview cardra.out too) become the backups, then every new card file
// takes the current name, then the new list and count.
SwapPlan CardDeletionBuild();
SwapPlan CardDeletionSwap();

// cardn.ovv: the lines 1 to CardCount of card.ovv but the deleted ones.
void RebuildOverview(const std::vector<int>& deleted, std::vector<std::string>* unflushed = nullptr);
// cardn.inf: the first number of card.inf less the number of deleted cards, alone.
void RebuildCardInfo(const std::vector<int>& deleted, std::vector<std::string>* unflushed = nullptr);

}  // namespace booktune::circuit
