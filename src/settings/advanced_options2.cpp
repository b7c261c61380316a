#include "settings/advanced_options2.h"

#include <vector>

#include "settings/settings_dialog.h"

namespace booktune::settings {

const std::string_view kAdvancedOptions2Layout =
    "5,75,1,16,9,\"oc\",\"\",ringnote.hlp\n"
    "3,12,\"No &Quitting/Giving Notice\",-2,\"\",-1\n"
    "5,12,\"&Hardcore Wrestlers: No Grabbing Foreign Objects\",-2,\"\",-1\n"
    "7,30,\"&Normalize Moveset Damage\",-2,\"\",8624\n"
    "8,12,\"Scale &Damage With Wrestler Stat Difference\",-2,\"\",8779\n"
    "10,12,\"&Finisher: Always Run/Whip Into Ropes (Where Applicable)\",-2,\"\",8936\n"
    "12,12,\"&Show Latest Card First In HTML Tree\",-2,\"\",9823\n"
    "3,50,\"Use Strict &Pushes\",-2,\"\",10904\n"
    "14,59,\"&Cancel\",-1,\"\",10077\n"
    "14,69,\"&OK\",-1,\"\",10665\n";

namespace {

const std::vector<SettingsKey>& AdvancedOptions2Keys() {
  // Every key lives in the circuit's file; StrictPushes is taken from the main folder's
  // when the circuit has none, and is then copied into the circuit's file on OK.
  static const std::vector<SettingsKey> keys = {
      {.control = 1, .key = "NoQuitting", .defaultValue = "0"},
      {.control = 2, .key = "NoForeignObjects", .defaultValue = "0"},
      {.control = 3, .key = "NormalizeDamage", .defaultValue = "0"},
      {.control = 4, .key = "ScaleDamage", .defaultValue = "0"},
      {.control = 5, .key = "ForceRopes", .defaultValue = "0"},
      {.control = 6, .key = "NewestCardFirst", .defaultValue = "0"},
      {.control = 7, .key = "StrictPushes", .defaultValue = "0",
       .fallbackFile = std::string(kMainConfig)},
  };
  return keys;
}

}  // namespace

void AdvancedOptions2() {
  SettingsDialog({.layout = kAdvancedOptions2Layout, .keys = AdvancedOptions2Keys()});
}

}  // namespace booktune::settings
