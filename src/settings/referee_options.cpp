/*
 * Edits six attack probabilities and the standby referee switch through the shared settings
 * dialog. The key names of the probabilities are computed from the control numbers, so the order
 * of the first six layout records fixes which alignment pair each field stands for. The switch is
 * asked positively but stored negatively, and is converted on both the read and the write.
 */
#include "settings/referee_options.h"

#include <array>
#include <vector>

#include "settings/settings_dialog.h"

namespace booktune::settings {

// The attack fields are a table: wrestlers' alignments across, referees' down. The three
// labels without a caption show DialogValues 19 to 21, which stay empty.
const std::string_view kRefereeOptionsLayout =
    "11,65,2,21,21,\"oc\",\"\",ringnote.hlp\n"
    "12,26,\"&1\",3,\"\",11018\n"
    "12,35,\"&2\",3,\"\",11339\n"
    "12,44,\"&3\",3,\"\",11660\n"
    "14,26,\"&4\",3,\"\",11984\n"
    "14,35,\"&5\",3,\"\",12305\n"
    "14,44,\"&6\",3,\"\",12626\n"
    "18,15,\"&Have Standby Referees\",-2,\"\",12950\n"
    "20,48,\"&Cancel\",-1,\"\",-1\n"
    "20,59,\"&OK\",-1,\"\",-1\n"
    "4,15,\"Attack Probabilities (50=standard; lower number=\",-3,\"\",-1\n"
    "5,30,\"higher probability and vice versa)\",-3,\"\",-1\n"
    "7,34,\"Wrestler:\",-3,\"\",-1\n"
    "9,27,\"Face\",-3,\"\",-1\n"
    "9,36,\"Heel\",-3,\"\",-1\n"
    "9,44,\"Neutral\",-3,\"\",-1\n"
    "10,15,\"Referee:\",-3,\"\",-1\n"
    "12,15,\"Face\",-3,\"\",-1\n"
    "14,15,\"Heel\",-3,\"\",-1\n"
    "15,15,\"\",-3,\"\",-1\n"
    "15,26,\"\",-3,\"\",-1\n"
    "15,35,\"\",-3,\"\",-1\n";

// Control 5 gives index 4: 4 % 3 = 1 and 4 / 3 = 1, hence AttackHeelHeel; control 3 gives
// AttackNeutralFace. Controls 0 and 10 make at() throw, but 7 to 9 yield Neutral referee keys that
// no field uses.
std::string AttackKey(int control) {
  static constexpr std::array<std::string_view, 3> kAlignments = {"Face", "Heel", "Neutral"};
  const size_t index = size_t(control - 1);
  return "Attack" + std::string(kAlignments.at(index % 3)) + std::string(kAlignments.at(index / 3));
}

namespace {

const std::vector<SettingsKey>& RefereeOptionsKeys() {
  static const std::vector<SettingsKey> keys = [] {
    std::vector<SettingsKey> table;
    for (int c = 1; c <= 6; ++c) table.push_back({.control = c, .key = AttackKey(c), .defaultValue = "50"});
    // No default here: an empty value after the read means unticked (stored 1), and a default
    // would tick it again.
    table.push_back({.control = 7, .key = "NoStandbyReferees", .fromStored = InvertedSwitch,
                     .toStored = InvertedSwitch});
    return table;
  }();
  return keys;
}

}  // namespace

void RefereeOptions() {
  // Clearing up to 60 also empties values 19 to 21, which the captionless labels show.
  SettingsDialog({.layout = kRefereeOptionsLayout, .keys = RefereeOptionsKeys(), .clearFrom = 1,
                  .clearTo = 60});
}

}  // namespace booktune::settings
