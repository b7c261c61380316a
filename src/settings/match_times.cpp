#include "settings/match_times.h"

namespace booktune::settings {

const std::string_view kMatchTimesLayout =
    "11,67,2,20,26,\"o\",\"\",ringnote.hlp\n"
    "3,24,\"&Singles Match\",4,\"\",15343\n"
    "4,23,\"Ta&g Team Match\",4,\"\",15343\n"
    "5,22,\"&X-Man Tag Match\",4,\"\",15343\n"
    "6,23,\"Tr&iangle Match\",4,\"\",15343\n"
    "7,23,\"Fo&ur-Way Match\",4,\"\",15343\n"
    "8,23,\"&Handicap Match\",4,\"\",15343\n"
    "9,54,\"&Activate\",-2,\"\",15404\n"
    "9,22,\"For All &Matches\",4,\"\",15404\n"
    "10,28,\"A&dd Time For Multiple-Fall Matches\",-2,\"\",15514\n"
    "12,16,\"WarGames &First Period\",4,\"\",-1\n"
    "13,15,\"WarGames O&ther Periods\",4,\"\",-1\n"
    "15,17,\"&Royal Rumble Periods\",4,\"\",-1\n"
    "17,17,\"T&ypical Match Length\",2,\"\",-1\n"
    "19,60,\"&OK\",-1,\"\",-1\n"
    "3,44,\"seconds\",-3,\"\",-1\n"
    "4,44,\"seconds\",-3,\"\",-1\n"
    "5,44,\"seconds\",-3,\"\",-1\n"
    "6,44,\"seconds\",-3,\"\",-1\n"
    "7,44,\"seconds\",-3,\"\",-1\n"
    "15,44,\"seconds\",-3,\"\",-1\n"
    "8,44,\"seconds\",-3,\"\",-1\n"
    "9,44,\"seconds\",-3,\"\",-1\n"
    "12,44,\"seconds\",-3,\"\",-1\n"
    "13,44,\"seconds\",-3,\"\",-1\n"
    "17,44,\"(1: short;\",-3,\"\",-1\n"
    "18,45,\"10: very long)\",-3,\"\",-1\n";

}  // namespace booktune::settings
