#include "settings/match_options2.h"

#include <vector>

#include "platform/text_rules.h"
#include "settings/booking_defaults.h"
#include "ui/dialog.h"

namespace booktune::settings {

namespace {

// Rows of apply, off and on boxes as in Match Options 1; the title-matches box follows the
// rows, then the legend both dialogs share.
constexpr BookingLayout kLayout(
    "5,73,1,22,42,\"oc\",\"|+2+3+|+5+6+|+8+9+|+11+12+|+14+15+|+17+18+|+20+21+|+23+24+|+26+27+|+29+30+|+32+33+|+35+36+|+38+39+|+41+42+|+44+45+|+47+48+|+50+51+|\",ringnote.hlp\n"
    "5,19,\"&Watch Match\",-2,\"\",13981\n"
    "5,38,\"\",-2,\"\",14415\n"
    "5,46,\"\",-2,\"\",-1\n"
    "6,20,\"Ski&p Match\",-2,\"\",13981\n"
    "6,38,\"\",-2,\"\",-1\n"
    "6,46,\"\",-2,\"\",-1\n"
    "7,19,\"Finish Onl&y\",-2,\"\",13981\n"
    "7,38,\"\",-2,\"\",-1\n"
    "7,46,\"\",-2,\"\",-1\n"
    "8,14,\"&Join In Progress\",-2,\"\",13981\n"
    "8,38,\"\",-2,\"\",-1\n"
    "8,46,\"\",-2,\"\",-1\n"
    "10,24,\"&1 Fall\",-2,\"\",14415\n"
    "10,38,\"\",-2,\"\",-1\n"
    "10,46,\"\",-2,\"\",-1\n"
    "11,21,\"&2/3 Falls\",-2,\"\",14415\n"
    "11,38,\"\",-2,\"\",-1\n"
    "11,46,\"\",-2,\"\",-1\n"
    "12,19,\"&Death Match\",-2,\"\",14415\n"
    "12,38,\"\",-2,\"\",-1\n"
    "12,46,\"\",-2,\"\",-1\n"
    "13,16,\"&Iron Man Match\",-2,\"\",14415\n"
    "13,38,\"\",-2,\"\",-1\n"
    "13,46,\"\",-2,\"\",-1\n"
    "15,13,\"&Keep Play-By-Play\",-2,\"\",14838\n"
    "15,38,\"\",-2,\"\",15041\n"
    "15,46,\"\",-2,\"\",-1\n"
    "17,16,\"&Title Matches Despite No-Shows\",-2,\"\",15041\n");

}  // namespace

const std::string_view kMatchOptions2Layout = kLayout.Records();

void LinkBookingBlocks() {
  const int c = ui::Dialog().changedControl;
  if (c < 1 || c > 24) return;  // row 9 and the title-matches box are not linked
  const int first = 12 * ((c - 1) / 12);  // the block's controls are first + 1 to first + 12
  switch ((c - 1) % 3 + 1) {
    case 1: {  // an apply box: the whole block applies, or none of it
      const std::string value = ui::ControlValue(c);
      for (int apply = first + 1; apply <= first + 10; apply += 3) {
        ui::ControlValue(apply) = value;
        ui::RedrawControl(apply);
      }
      break;
    }
    case 3: {  // an on box: the other rows of the block get the opposite
      const std::string value = ui::ControlValue(c);
      const std::string opposite = std::to_string(1 - std::int64_t(platform::Val(value)));
      for (int on = first + 3; on <= first + 12; on += 3) {
        if (on == c) continue;
        ui::ControlValue(on) = opposite;
        ui::ControlValue(on - 1) = value;
        ui::RedrawControl(on);
        ui::RedrawControl(on - 1);
      }
      break;
    }
    default:  // an off box changes no other row
      break;
  }
}

void MatchOptions2() {
  static const std::vector<SettingsKey> keys = [] {
    std::vector<SettingsKey> table = BookingRowKeys(16, 9);
    table.push_back({.control = 28, .key = "TitleMatchesDespiteNoShow"});
    return table;
  }();
  SettingsDialog({.layout = kMatchOptions2Layout, .keys = keys, .clearFrom = 1, .clearTo = 50,
                  .onChange = LinkBookingBlocks});
}

}  // namespace booktune::settings
