/*
 * Shows 15 booking rules as rows of three check boxes and hands layout and key table to the shared
 * settings dialog, which fills, runs and writes them. Controls are numbered by the order of their
 * records, so row r owns 3r - 2 (apply), 3r - 1 (off) and 3r (on), and row 15 ends at control 45.
 * No change handler is given, so nothing here links one row to another.
 */
#include "settings/match_options1.h"

#include <vector>

#include "settings/booking_defaults.h"

namespace booktune::settings {

namespace {

// Rows of apply, off and on boxes; the groups pair each row's off and on boxes, then the
// legend both dialogs share.
constexpr BookingLayout kLayout(
    "5,73,1,22,59,\"oc\",\"|+2+3+|+5+6+|+8+9+|+11+12+|+14+15+|+17+18+|+20+21+|+23+24+|+26+27+|+29+30+|+32+33+|+35+36+|+38+39+|+41+42+|+44+45+|+47+48+|+50+51+|\",ringnote.hlp\n"
    "5,22,\"&Hardcore\",-2,\"\",13847\n"
    "5,38,\"\",-2,\"\",-1\n"
    "5,46,\"\",-2,\"\",-1\n"
    "6,21,\"Co&untouts\",-2,\"\",13847\n"
    "6,38,\"\",-2,\"\",-1\n"
    "6,46,\"\",-2,\"\",-1\n"
    "7,13,\"Dis&qualifications\",-2,\"\",13847\n"
    "7,38,\"\",-2,\"\",-1\n"
    "7,46,\"\",-2,\"\",-1\n"
    "8,17,\"&No Time Limit\",-2,\"\",13847\n"
    "8,38,\"\",-2,\"\",-1\n"
    "8,46,\"\",-2,\"\",-1\n"
    "9,11,\"&Standard Time Limit\",-2,\"\",13847\n"
    "9,38,\"\",-2,\"\",-1\n"
    "9,46,\"\",-2,\"\",-1\n"
    "10,10,\"Outsi&de Interference\",-2,\"\",13847\n"
    "10,38,\"\",-2,\"\",-1\n"
    "10,46,\"\",-2,\"\",-1\n"
    "11,20,\"&Book Match\",-2,\"\",13847\n"
    "11,38,\"\",-2,\"\",-1\n"
    "11,46,\"\",-2,\"\",-1\n"
    "12,17,\"&Gimmick Match\",-2,\"\",13847\n"
    "12,38,\"\",-2,\"\",-1\n"
    "12,46,\"\",-2,\"\",-1\n"
    "13,16,\"Assign R&eferee\",-2,\"\",13847\n"
    "13,38,\"\",-2,\"\",-1\n"
    "13,46,\"\",-2,\"\",-1\n"
    "14,15,\"Non-Tit&le Match\",-2,\"\",13847\n"
    "14,38,\"\",-2,\"\",-1\n"
    "14,46,\"\",-2,\"\",-1\n"
    "15,10,\"Top Contende&rs Match\",-2,\"\",13847\n"
    "15,38,\"\",-2,\"\",-1\n"
    "15,46,\"\",-2,\"\",-1\n"
    "16,9,\"&Title Change on DQ/CO\",-2,\"\",13847\n"
    "16,38,\"\",-2,\"\",-1\n"
    "16,46,\"\",-2,\"\",-1\n"
    "17,18,\"Ban &Managers\",-2,\"\",13847\n"
    "17,38,\"\",-2,\"\",-1\n"
    "17,46,\"\",-2,\"\",-1\n"
    "18,13,\"Loser Lea&ves Town\",-2,\"\",13847\n"
    "18,38,\"\",-2,\"\",-1\n"
    "18,46,\"\",-2,\"\",-1\n"
    "19,13,\"&Assign Match Name\",-2,\"\",13847\n"
    "19,38,\"\",-2,\"\",-1\n"
    "19,46,\"\",-2,\"\",-1\n");

}  // namespace

const std::string_view kMatchOptions1Layout = kLayout.Records();

void MatchOptions1() {
  // The dialog description keeps only a reference to this table, so the table has to outlive the
  // call. The count must match the layout: a row added there without raising 15 would have boxes
  // but no key.
  static const std::vector<SettingsKey> keys = BookingRowKeys(1, 15);
  // DialogValues is shared by the settings dialogs, so what an earlier one left in 1 to 50 is
  // emptied before the fill.
  SettingsDialog({.layout = kMatchOptions1Layout, .keys = keys, .clearFrom = 1, .clearTo = 50});
}

}  // namespace booktune::settings
