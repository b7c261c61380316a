#!/usr/bin/env bash
# booktune.exe on the Windows console, under Wine in a terminal (tmux, 80 x 25), which
# shows the console's cells with their colours and passes keys with their scan codes: the
# main menu drawn in its colours, a hot key opening its dialog, the dialog's OK, the menu's
# OK ending the program with status 0 and the terminal given back (the cursor shown again,
# the shell's next line in the terminal's own colours).
# Usage: windows_console.sh BOOKTUNE_EXE WINE CIRCUIT_GENERATOR
set -euo pipefail

exe=$(realpath "$1")
wine=$2
generator=$(realpath "$3")
work=$(mktemp -d "${TMPDIR:-/tmp}/booktune-console-XXXXXX")
socket=booktune-console-$$
tmux_() { tmux -L "$socket" -f /dev/null "$@"; }
trap 'tmux_ kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

"$generator" --out "$work" --circuit tgu --cards 45 --wrestlers 30 --seed 7 > /dev/null
cat > "$work/run.sh" <<EOF
cd "$work/tgu"
WINEDEBUG=-all "$wine" "$exe" zab7 save 1
echo "program ended with \$?"
sleep 600
EOF
tmux_ new-session -d -x 80 -y 25 "bash $work/run.sh"

screen() { tmux_ capture-pane -p -e; }
# Waits up to 60 s for the text in the pane; on failure shows the pane and ends the test.
wait_for() {
  for ((tenth = 0; tenth < 600; ++tenth)); do
    if tmux_ capture-pane -p | grep -qF -- "$1"; then return 0; fi
    sleep 0.1
  done
  echo "FAILED: no \"$1\" on the screen:" >&2
  tmux_ capture-pane -p >&2
  exit 1
}
fail() {
  echo "FAILED: $*" >&2
  screen | cat -v >&2
  exit 1
}

esc=$'\e'
wait_for "Please make your choice !"
wait_for "ZAB 7 Booktune - Build"
sleep 0.5
# The banner: bright white (97) on red (41) across the bottom row; the menu's text in
# yellow (93) on blue (44).
banner=$(screen | grep -F "ZAB 7 Booktune - Build")
[[ "$banner" == *"${esc}[97m${esc}[41m"* || "$banner" == *"${esc}[97;41m"* ]] ||
  fail "the banner is not bright white on red"
[ "$(tmux_ display-message -p '#{cursor_flag}')" = 0 ] || fail "the cursor shows over the menu"
question=$(screen | grep -F "Please make your choice !")
[[ "$question" == *"${esc}[93m${esc}[44m"* || "$question" == *"${esc}[93;44m"* ]] ||
  fail "the menu's question is not yellow on blue"

# The hot key of Advanced Options 1 opens its dialog; Alt+O is its OK, and the menu is back.
tmux_ send-keys v
wait_for "Mask Spot Seed"
tmux_ send-keys M-o
for ((tenth = 0; tenth < 300; ++tenth)); do
  tmux_ capture-pane -p | grep -qF "Mask Spot Seed" || break
  sleep 0.1
done
wait_for "Please make your choice !"

# OK ends the program: status 0, and the shell's line after it is in the terminal's colours.
tmux_ send-keys o
wait_for "program ended with"
ended=$(screen | grep -F "program ended with")
[[ "$ended" == *"program ended with 0"* ]] || fail "the program did not end with status 0"
[ "$(tmux_ display-message -p '#{cursor_flag}')" = 1 ] || fail "the cursor was not given back"
# The colours in force where the line begins: what follows the last reset before it.
before=${ended%%program ended with*}
before=${before##*"${esc}[39m${esc}[49m"}
before=${before##*"${esc}[0m"}
[[ "$before" != *"${esc}["* ]] || fail "the shell's line after the program is not in the terminal's own colours"
echo "The Windows console showed the menu and its dialog, and gave the terminal back."
