#!/usr/bin/env bash
# The Windows program (booktune.exe, under Wine) and the POSIX program run the same key
# scripts on the same generated circuit, and must leave the same files, byte for byte: the
# circuit's, the main folder's and the screen file. Of the history only what a change kept
# and its manifest's words are compared, since its stamps are the machine's own. Each run
# is also checked for what its editor must have done, and its change is then undone.
# Usage: same_files_on_windows.sh BOOKTUNE_EXE WINE POSIX_BOOKTUNE CIRCUIT_GENERATOR
set -euo pipefail

exe=$(realpath "$1")
wine=$2
posix=$(realpath "$3")
generator=$(realpath "$4")
work=$(mktemp -d "${TMPDIR:-/tmp}/booktune-windows-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAILED: $case_name: $*" >&2
  failures=$((failures + 1))
}

# The history of a folder as both machines must agree on it: the kept versions, and every
# manifest line without its time and file stamps, sorted (files written side by side are
# noted in the order they were made), with the machine's own separator in names.
history_words() {
  local folder=$1/ringhist
  [ -d "$folder" ] || return 0
  (cd "$folder" && find . -type f ! -name manifest.txt -exec md5sum {} + | LC_ALL=C sort -k 2)
  for manifest in "$folder"/*/manifest.txt; do
    echo "${manifest#"$folder"/}"
    awk -F '\t' '$1 == "kept" { print $1, $2, $3, $NF; next }
                 $1 == "moved" { print $1, $2, $(NF - 1), $NF; next }
                 $1 != "when" && $1 != "end" { print }' "$manifest" | tr '\\' / | LC_ALL=C sort
  done
}

# Runs one key script with both programs, each on its own copy of the same circuit, and
# compares what they leave. Sets $windows to the Windows run's circuit folder and $before
# to an untouched copy of the circuit.
run_both() {
  case_name=$1
  local keys=$2
  local at=$work/$case_name
  mkdir -p "$at"
  printf '%s' "$keys" > "$at/keys.txt"
  for side in before posix windows; do
    "$generator" --out "$at/$side" --circuit tgu --cards 45 --wrestlers 30 --seed 7 > /dev/null
  done
  before=$at/before/tgu
  windows=$at/windows/tgu
  local status_posix=0 status_windows=0
  (cd "$at/posix/tgu" && "$posix" --keys ../../keys.txt --screen ../../posix.screen zab7 save 1) \
    > "$at/posix.out" 2>&1 || status_posix=$?
  (cd "$windows" && WINEDEBUG=-all "$wine" "$exe" --keys ../../keys.txt --screen ../../windows.screen zab7 save 1) \
    > "$at/windows.out" 2>&1 || status_windows=$?
  [ "$status_posix" = 0 ] || fail "the POSIX program ended with $status_posix: $(cat "$at/posix.out")"
  [ "$status_windows" = 0 ] || fail "the Windows program ended with $status_windows: $(cat "$at/windows.out")"
  cmp -s "$at/posix.screen" "$at/windows.screen" ||
    fail "the last screens differ: $(diff "$at/posix.screen" "$at/windows.screen" | head -20)"
  diff -r -x ringhist "$at/posix" "$at/windows" > "$at/files.diff" ||
    fail "the files differ: $(head -20 "$at/files.diff")"
  diff <(history_words "$at/posix/tgu") <(history_words "$windows") > "$at/history.diff" ||
    fail "the histories differ: $(head -20 "$at/history.diff")"
}

# The change of the last run undone (--undo): the same words on both, and the circuit and
# the main folder as they were generated, but for what every start makes (screen saves, the
# card check's report, the colour file, the help file, the folder of the command line).
undo_both() {
  local at=$work/$case_name undo_posix undo_windows
  undo_posix=$(cd "$at/posix/tgu" && "$posix" --undo 2>&1) || fail "the POSIX undo failed: $undo_posix"
  undo_windows=$(cd "$windows" && WINEDEBUG=-all "$wine" "$exe" --undo 2>&1) ||
    fail "the Windows undo failed: $undo_windows"
  [ "$undo_posix" = "${undo_windows//$'\r'/}" ] ||
    fail "the undo says"$'\n'"$undo_windows"$'\n'"on POSIX"$'\n'"$undo_posix"
  diff -r -x ringhist -x save -x 'tpcopy.*' -x ringnote.txt -x zab.ccn -x ringnote.hlp \
    "$at/before" "$at/windows" > "$at/undo.diff" || fail "the undo left: $(head -20 "$at/undo.diff")"
}

same() { cmp -s "$1" "$2" || fail "$(basename "$2") is not what $(basename "$1") was"; }

# The road of one request: Contracts, Yes (more than one wrestler), the first three of the
# list marked, Status Quit, OK, Yes.
run_both contracts 'cy{Home}{Right}{Right}{Right}{Enter}qoyo'
same "$before/circdb.dat" "$windows/circdb.old"
[ ! -e "$windows/circdb.new" ] || fail "circdb.new is left"
# A record is 18 lines after the count; its first line is the name, its third the contract
# status. The pick list shows the names sorted by their bytes.
awk '{ sub(/\r$/, "") }
     FNR == 1 { next }
     { k = (FNR - 2) % 18; r = int((FNR - 2) / 18) + 1 }
     k == 0 { name[FILENAME, r] = $0 }
     k == 2 { status[FILENAME, r] = $0 + 0; if (r > n) n = r }
     END { for (r = 1; r <= n; r++)
             print name[ARGV[1], r] "\t" status[ARGV[1], r] "\t" status[ARGV[2], r] }' \
  "$before/circdb.dat" "$windows/circdb.dat" | LC_ALL=C sort -t $'\t' -k 1,1 > "$work/statuses"
awk -F '\t' 'NR <= 3 && $3 != 999 { print "record of " $1 " has status " $3 " instead of 999" }
             NR > 3 && $3 != $2 { print "record of " $1 " changed its status from " $2 " to " $3 }' \
  "$work/statuses" > "$work/wrong"
[ ! -s "$work/wrong" ] || fail "$(cat "$work/wrong")"
[ "$(wc -l < "$work/statuses")" = 30 ] || fail "not 30 records in circdb.dat"
undo_both

# A card deletion: the first card, no preview, Yes; the program starts over and OK ends it.
# Every current card file and the card list become backups.
run_both deletion 'd{Home}{Enter}ny{Enter}o'
for family in s r c f t; do
  for chunk in 001 002; do same "$before/card${family}a.$chunk" "$windows/card${family}ao.$chunk"; done
done
same "$before/card.inf" "$windows/cardo.inf"
same "$before/card.ovv" "$windows/cardo.ovv"
[ "$(tr -d ' \r\n' < "$windows/card.inf")" = 44 ] || fail "card.inf does not count 44 cards"
# Undone, the card files are as before the deletion and its backups are gone; undone once
# more (the undo is the newest entry), the deletion is back, alike on both.
undo_both
for family in s r c f t; do
  for chunk in 001 002; do
    same "$before/card${family}a.$chunk" "$windows/card${family}a.$chunk"
    [ ! -e "$windows/card${family}ao.$chunk" ] || fail "card${family}ao.$chunk is left after --undo"
  done
done
same "$before/card.inf" "$windows/card.inf"
at=$work/$case_name
status_posix=0 status_windows=0
(cd "$at/posix/tgu" && "$posix" --undo) > "$at/posix-redo.out" 2>&1 || status_posix=$?
(cd "$windows" && WINEDEBUG=-all "$wine" "$exe" --undo) > "$at/windows-redo.out" 2>&1 || status_windows=$?
[ "$status_posix" = 0 ] || fail "the second --undo on POSIX ended with $status_posix: $(cat "$at/posix-redo.out")"
[ "$status_windows" = 0 ] || fail "the second --undo on Windows ended with $status_windows: $(cat "$at/windows-redo.out")"
diff -r -x ringhist "$at/posix" "$at/windows" > "$at/redo.diff" ||
  fail "the files differ after the second --undo: $(head -20 "$at/redo.diff")"
[ "$(tr -d ' \r\n' < "$windows/card.inf")" = 44 ] || fail "the undo undone does not count 44 cards"

# A settings dialog's OK: Advanced Options 1 writes its keys into both configuration files.
run_both settings 'v{Alt+O}o'
cmp -s "$before/zab.cnf" "$windows/zab.cnf" && fail "zab.cnf was not written"
[ ! -e "$windows/temptemp.cnf" ] || fail "temptemp.cnf is left"
undo_both

# A title renamed on all cards: the first title, its new name, Yes.
run_both rename 'r{Home}{Enter}{Ctrl+Backspace}Big Gold Belt{Enter}{Enter}{Enter}o'
same "$before/card.ttl" "$windows/cardo.ttl"
grep -q 'Big Gold Belt' "$windows/card.ttl" || fail "card.ttl has no new title"
for chunk in 001 002; do
  same "$before/cardra.$chunk" "$windows/cardrao.$chunk"
  same "$before/cardta.$chunk" "$windows/cardtao.$chunk"
done
undo_both

# The command line: a folder name in a character beyond ASCII reaches the program as its
# CP437 byte and is made under the same name as on POSIX; the exit statuses and what runs
# that end early say are the same (the banner, a script used up, a missing card.inf, an
# unknown option).
case_name=command-line
at=$work/$case_name
"$generator" --out "$at" --circuit tgu --cards 45 --wrestlers 30 --seed 7 > /dev/null
printf 'o' > "$at/ok.txt"
: > "$at/empty.txt"
(cd "$at/tgu" && WINEDEBUG=-all "$wine" "$exe" --keys ../ok.txt zab7 Säve 1) > /dev/null 2>&1 ||
  fail "the run with the folder Säve failed"
[ -d "$at/tgu/Säve" ] || fail "the folder Säve was not made: $(cd "$at/tgu" && ls -d -- */)"
mkdir "$at/empty"
for words in "--version" "--keys ../empty.txt zab7 save 1" "--keys ../ok.txt zab7" "--frobnicate"; do
  for place in tgu empty; do
    read -r -a argv <<< "$words"
    status_posix=0 status_windows=0
    out_posix=$(cd "$at/$place" && "$posix" "${argv[@]}" 2>&1) || status_posix=$?
    out_windows=$(cd "$at/$place" && WINEDEBUG=-all "$wine" "$exe" "${argv[@]}" 2>&1) || status_windows=$?
    [ "$status_posix" = "$status_windows" ] ||
      fail "\"$words\" in $place: status $status_windows, on POSIX $status_posix"
    # An error report ends in the system's own words for the error, which differ.
    out_posix=$(sed -E 's/^(Booktune stopped: error .* on [^:]*): .*/\1/' <<< "$out_posix")
    out_windows=$(tr -d '\r' <<< "$out_windows" | sed -E 's/^(Booktune stopped: error .* on [^:]*): .*/\1/')
    [ "$out_posix" = "$out_windows" ] ||
      fail "\"$words\" in $place says"$'\n'"$out_windows"$'\n'"on POSIX"$'\n'"$out_posix"
  done
done

if ((failures)); then
  echo "$failures checks failed" >&2
  exit 1
fi
echo "The Windows program left the same files as the POSIX program."
