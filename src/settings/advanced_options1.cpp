/*
 * Runs a settings dialog from two parts that must agree: the layout, which draws the controls, and
 * a key table, which ties controls 1 to 26 to configuration keys. SettingsDialog is given both,
 * along with a handler for the two browse buttons. The pin seed's read and write functions and the
 * browse handler work directly on the shared ui::DialogValues(), indexed by control number. Most
 * keys are plain entries, while the pin seed is spread over two keys.
 */
#include "settings/advanced_options1.h"

#include <vector>

#include "config/config_store.h"
#include "lists/file_dialog.h"
#include "platform/text_rules.h"
#include "settings/settings_dialog.h"
#include "ui/dialog.h"

namespace booktune::settings {

// A control's number is its record's place after the first line: "HTML &Head" is the 18th record,
// so it is control 18. A record put in or moved shifts the numbers after it, and the key table and
// the template constants must follow. The letters "ocet" in the first line are the marked letters
// of the four buttons: OK, Cancel and the two Browse buttons.
const std::string_view kAdvancedOptions1Layout =
    "5,75,1,23,30,\"ocet\",\"\",ringnote.hlp\n"
    "3,9,\"I&nterference Seed\",3,\"\",0\n"
    "3,36,\"Mask S&pot Seed\",3,\"\",390\n"
    "3,58,\"&Injury Seed\",3,\"\",6200\n"
    "4,11,\"No Inte&rference\",-2,\"\",803\n"
    "4,37,\"No &Mask Spots\",-2,\"\",876\n"
    "4,58,\"No In&juries\",-2,\"\",958\n"
    "7,9,\"Ref &Bump Seed\",3,\"\",1017\n"
    "7,42,\"Pin In Submission Mo&ve Seed\",3,\"\",1379\n"
    "8,10,\"No Ref B&umps\",-2,\"\",1893\n"
    "8,35,\"Ma&ximum Number Of Matches Per Card\",3,\"\",3876\n"
    "10,9,\"No Be&lt Shots\",-2,\"\",1951\n"
    "10,29,\"Disallow No&-Sells\",-2,\"\",2048\n"
    "10,52,\"No Forei&gn Objects\",-2,\"\",2113\n"
    "11,11,\"No &Walkouts\",-2,\"\",2184\n"
    "11,34,\"Displa&y Outside Interference Options\",-2,\"\",5916\n"
    "14,9,\"Finish Off When Out Cold (&1)\",-2,\"\",2243\n"
    "5,34,\"Faces Tear Mas&ks\",-2,\"\",2338\n"
    "18,9,\"HTML &Head\",20,\"\",6504\n"
    "18,43,\"HTML &Foot\",20,\"\",6504\n"
    "5,9,\"Highlight Interf&.\",-2,\"\",2458\n"
    "16,10,\"Time Progre&ssion\",3,\"\",2639\n"
    "16,33,\"Hit F&actor\",3,\"\",3444\n"
    "14,42,\"Finisher Outsi&de Ring In FCA\",-2,\"\",4168\n"
    "16,50,\"Card Multiplier (&3)\",3,\"\",4421\n"
    "13,9,\"Force Finisher As Finish (&%)\",3,\"\",4937\n"
    "13,46,\"Energy Regeneration (&2)\",3,\"\",5338\n"
    "19,13,\"Browse For H&ead Template\",-1,\"\",6504\n"
    "19,47,\"Browse For Foo&t Template\",-1,\"\",6504\n"
    "21,59,\"&Cancel\",-1,\"\",-1\n"
    "21,69,\"&OK\",-1,\"\",-1\n";

namespace {

// These two are named because the key table and BrowseForTemplate must mean the same fields.
constexpr int kHeadTemplate = 18;
constexpr int kFootTemplate = 19;
constexpr std::string_view kIgnorePinSubmission = "IgnorePinSubmission";
constexpr std::string_view kNotApplicable = "N/A";

// Control numbers count from 1 and index the values directly, without subtracting 1. The result is
// a reference, so assigning to it changes the field in the dialog.
std::string& Value(int control) { return ui::DialogValues()[size_t(control)]; }

// A stored interference switch above 1 is no box state: it shows as an empty box.
std::string InterferenceSwitch(std::string_view stored) {
  // "0" and "1" pass unchanged, while "2" becomes an empty string.
  return platform::DecimalVal(stored) > 1 ? "" : std::string(stored);
}

// The pin seed is not read while pins in submission moves are switched off.
void ReadPinSeed(const SettingsKey& entry) {
  // The switch is looked up in the entry's own file, the same one WritePinSeed sets it in, so the
  // two keys stay a pair.
  if (platform::DecimalVal(config::ReadConfigKey(entry.file, kIgnorePinSubmission)) != 0)
    Value(entry.control) = kNotApplicable;
  else
    Value(entry.control) = ReadEntry(entry);
}

// A seed of 0 (or "N/A", or no number) switches them off.
void WritePinSeed(const SettingsKey& entry, config::ConfigChange& change) {
  // A copy, so the text typed in the field is left as it is.
  const std::string seed = Value(entry.control);
  // This is how the "N/A" shown by ReadPinSeed finds its way back: it counts as 0, so saving an
  // untouched field leaves the pins switched off.
  bool off = platform::DecimalVal(seed) == 0;
  WriteEntry(entry, off ? "0" : seed, change);
  // Both keys go into the same change. "35" stores PinSubmission 35 and IgnorePinSubmission 0;
  // "N/A" stores 0 and 1, so the earlier seed is not kept. The switch is also written when pins
  // are on, or an old "1" would go on hiding the new seed.
  change.Set(entry.file, kIgnorePinSubmission, off ? "1" : "0");
}

// Built on the first call and then reused. Only the match limit, UnlockBetaCode and the two
// templates name the main folder's file; the other entries leave the file at its default. Control
// 15 is the box labelled "Display Outside Interference Options", though its key is UnlockBetaCode.
// Controls 27 to 30 are buttons and have no entry.
const std::vector<SettingsKey>& AdvancedOptions1Keys() {
  const std::string main(kMainConfig);
  static const std::vector<SettingsKey> keys = {
      {.control = 1, .key = "RandomInterferenceSeed", .defaultValue = "50"},
      {.control = 2, .key = "MaskSeed", .defaultValue = "50"},
      {.control = 3, .key = "InjurySeed", .defaultValue = "75"},
      {.control = 4, .key = "NoRandomInterference", .fromStored = InterferenceSwitch},
      {.control = 5, .key = "NoMaskSpots"},
      {.control = 6, .key = "NoInjuries"},
      {.control = 7, .key = "RefBumpSeed", .defaultValue = "50"},
      {.control = 8, .key = "PinSubmission", .defaultValue = "50", .read = ReadPinSeed,
       .write = WritePinSeed},
      {.control = 9, .key = "NoRefBumps"},
      {.control = 10, .file = main, .key = "MaxMatchesPerCard"},
      {.control = 11, .key = "NoBeltShots"},
      {.control = 12, .key = "DisallowNoSells"},
      {.control = 13, .key = "NoForeignObjects"},
      {.control = 14, .key = "NoWalkouts"},
      {.control = 15, .file = main, .key = "UnlockBetaCode"},
      {.control = 16, .key = "FinishOffWhenOutCold"},
      {.control = 17, .key = "FacesTearMasks"},
      {.control = kHeadTemplate, .file = main, .key = "HTMLHeadTemplate"},
      {.control = kFootTemplate, .file = main, .key = "HTMLFootTemplate"},
      {.control = 20, .key = "HighlightInterference"},
      {.control = 21, .key = "TimeProgression", .defaultValue = "50"},
      {.control = 22, .key = "HitFactor", .defaultValue = "50"},
      {.control = 23, .key = "OverruleFinisherOutsideRing"},
      {.control = 24, .key = "CardMultiplier", .defaultValue = "1"},
      {.control = 25, .key = "FinisherPercentage", .defaultValue = "0"},
      {.control = 26, .key = "EnergyRegeneration", .defaultValue = "50"},
  };
  return keys;
}

// "e" and "t": a template picked with the file dialog, opened on the template the field
// names; leaving it without a file keeps the field as it was. A template inside the
// simulation's folder is stored as the simulation names it ("..\templates\head.htm").
void BrowseForTemplate(char exitKey) {
  // Any key but 'e' means the foot template, so a further browse button would need its own case
  // here.
  std::string& field = Value(exitKey == 'e' ? kHeadTemplate : kFootTemplate);
  std::string chosen = lists::FileDialog("*.*", field);
  // An empty result means that no file was chosen.
  if (!chosen.empty()) field = lists::NameToStore(chosen);
}

}  // namespace

// The layout's two browse letters, 'e' and 't', are what BrowseForTemplate expects as its exit
// key.
void AdvancedOptions1() {
  SettingsDialog({.layout = kAdvancedOptions1Layout, .keys = AdvancedOptions1Keys(),
                  .action = BrowseForTemplate});
}

}  // namespace booktune::settings
