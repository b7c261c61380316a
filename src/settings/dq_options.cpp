/*
 * Runs a settings dialog with nine rows of three controls, one row per kind of spot. The key table
 * is not written out but computed from kSpotStems, so the order of the stems must match the order
 * of the layout's rows. DqSpotStem gives the same stems to callers outside.
 */
#include "settings/dq_options.h"

#include <array>
#include <vector>

#include "settings/settings_dialog.h"

namespace booktune::settings {

// Per spot kind i: its probability (control 3i - 2), whether it can disqualify (3i - 1)
// and the probability of the disqualification (3i).
const std::string_view kDqOptionsLayout =
    "3,78,1,18,32,\"ol\",\"\",ringnote.hlp\n"
    "5,21,\"Ou&tside Interference - Tripping\",3,\"\",13036\n"
    "5,60,\"&1\",-2,\"\",13333\n"
    "5,68,\"&A\",3,\"\",13477\n"
    "6,21,\"Outside Interference - Ph&ysical\",3,\"\",13036\n"
    "6,60,\"&2\",-2,\"\",13333\n"
    "6,68,\"&B\",3,\"\",13477\n"
    "7,18,\"Outside Interfere&nce - Distracting\",3,\"\",13036\n"
    "7,60,\"&3\",-2,\"\",13333\n"
    "7,68,\"&C\",3,\"\",13477\n"
    "8,24,\"Holding Rope&s/Pulling Tights\",3,\"\",13036\n"
    "8,60,\"&4\",-2,\"\",13333\n"
    "8,68,\"&D\",3,\"\",13477\n"
    "9,39,\"Illegal Mo&ves\",3,\"\",13036\n"
    "9,60,\"&5\",-2,\"\",13333\n"
    "9,68,\"&E\",3,\"\",13477\n"
    "10,20,\"&Pulling Referee In Front Of Move\",3,\"\",13036\n"
    "10,60,\"&6\",-2,\"\",13333\n"
    "10,68,\"&F\",3,\"\",13477\n"
    "11,18,\"Thro&wing Referee Over The Top Rope\",3,\"\",13036\n"
    "11,60,\"&7\",-2,\"\",13333\n"
    "11,68,\"&G\",3,\"\",13477\n"
    "12,32,\"&Unmasking A Wrestler\",3,\"\",13036\n"
    "12,60,\"&8\",-2,\"\",13333\n"
    "12,68,\"&H\",3,\"\",13477\n"
    "13,15,\"Th&rowing A Wrestler Over The Top Rope\",3,\"\",13036\n"
    "13,60,\"&9\",-2,\"\",13333\n"
    "13,68,\"&I\",3,\"\",13477\n"
    "16,60,\"Cance&l\",-1,\"\",-1\n"
    "16,71,\"&OK\",-1,\"\",-1\n"
    "3,50,\"Spot Prob.\",-3,\"\",-1\n"
    "3,62,\"DQ?\",-3,\"\",-1\n"
    "3,68,\"DQ Prob.\",-3,\"\",-1\n";

namespace {

// The place in this list is the spot kind less one. Swapping two stems would tie each row to the
// other's keys.
constexpr std::array<std::string_view, 9> kSpotStems = {
    "OutsideInterference_Tripping",
    "OutsideInterference_Physical",
    "OutsideInterference_Distracting",
    "HoldingRopes",
    "IllegalMoves",
    "PullingReferee",
    "ThrowingRefereeOverTopRope",
    "UnmaskingWrestler",
    "ThrowingWrestlerOverTopRope"};

}  // namespace

// Kinds count from 1. With 0 or 10 the checked at() throws std::out_of_range instead of reading
// past the array. The view points at a literal, so it stays valid for the whole run.
std::string_view DqSpotStem(int i) { return kSpotStems.at(size_t(i - 1)); }

namespace {

const std::vector<SettingsKey>& DqOptionsKeys() {
  static const std::vector<SettingsKey> keys = [] {
    std::vector<SettingsKey> table;
    // Kind 4, HoldingRopes, fills controls 10, 11 and 12, the three records of the fourth row.
    for (int i = 1; i <= 9; ++i) {
      // A std::string, because a string_view can't be joined to the suffixes with +.
      const std::string stem(DqSpotStem(i));
      table.push_back({.control = 3 * i - 2, .key = stem + "_SpotProb", .defaultValue = "50"});
      // The box asks whether the spot can disqualify while the key says that it can't, so the
      // value is turned round both on reading and on writing. Dropping one of the two would flip
      // the setting with each save.
      table.push_back({.control = 3 * i - 1, .key = stem + "_NoDQ", .fromStored = InvertedSwitch,
                       .toStored = InvertedSwitch});
      table.push_back({.control = 3 * i, .key = stem + "_DQProb", .defaultValue = "50"});
    }
    return table;
  }();
  return keys;
}

}  // namespace

// Cancel answers to "l" here, as its label "Cance&l" and the layout's "ol" say, because "&C"
// already marks the third row's disqualification probability. The three must change together.
void DqOptions() {
  SettingsDialog({.layout = kDqOptionsLayout, .keys = DqOptionsKeys(), .clearFrom = 1,
                  .clearTo = 60, .cancelKey = "l"});
}

}  // namespace booktune::settings
