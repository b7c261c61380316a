// The one procedure every settings dialog runs: fill DialogValues from the configuration
// files, apply the defaults, run the layout, and write every key back on OK.
//
// A dialog is its layout, its key table and its few rules:
//
//   constexpr std::string_view kCommentsLayout = "18,62,5,12,5,\"oc\",\"\",ringnote.hlp\n" ...;
//   const std::vector<SettingsKey>& CommentsKeys() {
//     static const std::vector<SettingsKey> keys = {
//         {.control = 1, .key = "CommentaryBetweenMatches"}, ...};
//     return keys;
//   }
//   void CommentsEditor() { SettingsDialog({.layout = kCommentsLayout, .keys = CommentsKeys()}); }
//
// The table is read in its order, then the defaults are given in its order, and on OK the
// keys are written in its order. An entry reads one key into one control unless it brings
// its own `read` (a rule such as the pin pair, or one key shown as several check boxes); it
// writes its control back to its key unless it brings its own `write`. Both own procedures
// get the entry and work on DialogValues() directly, so they may read and write any
// number of keys and controls; a `write` sets its keys in the dialog's change, so that all
// keys of the dialog are written as one change (every file rewritten once, all put in place
// together, none when one of them cannot be written):
//
//   {.control = 8, .key = "PinSubmission", .read = ReadPinRule, .write = WritePinRule}
//
// Switches stored inverted ("_NoDQ") give `fromStored` and `toStored` instead
// (InvertedSwitch below); a key that falls back to the main folder's file when the circuit's
// is empty names it as `fallbackFile` and is still written to `file`:
//
//   {.control = 7, .key = "StrictPushes", .defaultValue = "0", .fallbackFile = kMainConfig}
//
// SettingsDialogDescription says how the dialog closes: `cancelKey` is the exit key that writes
// nothing ("c"; "l" in DQ Options; empty when every close writes, as in Match Times); "o"
// and any other exit key write, unless the dialog gives an `action`: then the exit keys
// other than "o" and the cancel key run it (a browse button), and the dialog is shown
// again with the values as they are now, so that edits made before are kept. `clearFrom`
// to `clearTo` are set empty before the fill; `onChange` is handed to RunDialog.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "config/config_store.h"
#include "ui/dialog.h"

namespace booktune::settings {

inline constexpr std::string_view kCircuitConfig = "zab.cnf";
inline constexpr std::string_view kMainConfig = "..\\zab.cnf";

struct SettingsKey;
using KeyReader = void (*)(const SettingsKey& entry);
using KeyWriter = void (*)(const SettingsKey& entry, config::ConfigChange& change);
using ValueTransform = std::string (*)(std::string_view value);

struct SettingsKey {
  int control = 0;                  // the DialogValues entry it fills
  std::string file = std::string(kCircuitConfig);
  std::string key = {};
  std::string defaultValue = {};    // given when the control is still empty after the reads
  std::string fallbackFile = {};    // read from when `file` holds no value; "" for none
  ValueTransform fromStored = nullptr;  // shown value from the stored one; none: as stored
  ValueTransform toStored = nullptr;    // stored value from the shown one; none: as shown
  KeyReader read = nullptr;         // replaces the plain read of this entry
  KeyWriter write = nullptr;        // replaces the plain write of this entry
};

// One settings dialog as SettingsDialog runs it: its layout, the keys behind its controls and
// what its exit keys do.
struct SettingsDialogDescription {
  std::string_view layout;                  // layout records, as RunDialog takes them
  const std::vector<SettingsKey>& keys;
  int clearFrom = 0;                        // DialogValues(clearFrom ... clearTo) emptied
  int clearTo = 0;                          // before the fill; 0: nothing cleared
  ui::ChangeHandler onChange = {};
  std::string_view cancelKey = "c";         // "": every close writes
  // The dialog's own action for its other exit keys (the key is DialogValues()[0]); none:
  // those keys write as OK does.
  void (*action)(char exitKey) = nullptr;
};

// Runs the dialog until it closes through OK (every key written, in table order, as one
// change) or the cancel key (nothing written). File errors are not trapped.
void SettingsDialog(const SettingsDialogDescription& dialog);

// The plain read and write of one entry, for own procedures that add a rule around them:
// the value of its key (from the fallback file when its own file has none), and the
// control's value set under its key in its file.
std::string ReadEntry(const SettingsKey& entry);
void WriteEntry(const SettingsKey& entry, std::string_view shown, config::ConfigChange& change);

// The default when the value is empty, else the value.
std::string DefaultIfEmpty(std::string_view value, std::string_view defaultValue);
// "" for 0, else the number in decimal ("-1" for minus one).
std::string NumberOrEmpty(long number);
// A switch stored as "no" shown as "yes", and back: NumberOrEmpty(1 - value). An absent or
// 0 key shows ticked, and a ticked box is stored empty.
std::string InvertedSwitch(std::string_view value);

}  // namespace booktune::settings
