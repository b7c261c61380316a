#!/bin/sh
# Builds the fuzz targets with clang++ and runs each for a while on a small seed corpus.
#   fuzz/run_fuzz.sh [seconds]                 build in $FUZZ_BUILD_DIR (default build-fuzz)
#   fuzz/run_fuzz.sh --built <folder> [seconds] run targets already built in <folder>
# FUZZ_TARGETS (blank-separated) runs only those targets.
# Corpora and findings are kept under <build folder>/corpus and <build folder>/findings.
# Exits non-zero when any target finds a crash or a broken property.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")

all_targets="config_store_fuzz card_list_fuzz wrestler_data_fuzz count_records_fuzz colour_file_fuzz
  help_source_fuzz renaming_fuzz queue_file_fuzz key_decoder_fuzz key_script_fuzz file_dialog_fuzz
  text_browser_fuzz ui_keys_fuzz help_entry_fuzz history_manifest_fuzz swap_marker_fuzz
  console_records_fuzz"

if [ "${1:-}" = "--built" ]; then
  bin_dir=$2
  seconds=${3:-60}
else
  seconds=${1:-60}
  build_dir=${FUZZ_BUILD_DIR:-$source_dir/build-fuzz}
  cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DBOOKTUNE_FUZZ=ON -DBOOKTUNE_TESTS=OFF >/dev/null
  cmake --build "$build_dir" --target $all_targets
  bin_dir=$build_dir/fuzz
fi

# The targets change their current directory: every path they get must be absolute.
bin_dir=$(cd "$bin_dir" && pwd)
corpus=$bin_dir/corpus
findings=$bin_dir/findings
mkdir -p "$findings"

# seed <target> <name> <printf format> : one seed file from printf's escapes (\000 separates
# the files of one input).
seed() {
  mkdir -p "$corpus/$1"
  printf "$3" >"$corpus/$1/$2"
}

seed config_store_fuzz plain 'MatchLength=30\r\nTimeLimitTag=Time Limit\r\n\r\n\000MatchLength\000 45 '
seed config_store_fuzz lower 'timelimittag=1\r\n  x = 2  \r\n\000TimeLimitTag\000Draw\000off'
seed config_store_fuzz scrambled '_o>1\r\n_\r\n[Circuit]\r\n\000k\0002'
seed config_store_fuzz blanks '  _o>1  \r\nk=1\nk=2\n\000K\000\000off'
seed config_store_fuzz absent '\000NewKey\000value'
seed card_list_fuzz two '2\r\n\000Card One\r\nCard Two\r\n'
seed card_list_fuzz short '3\r\n\000Only\r\n'
seed card_list_fuzz negative ' -4 \r\n\000'
seed card_list_fuzz huge '99999999\r\n\000a\r\n'
seed wrestler_data_fuzz one '1\r\nThe Giant\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n13\r\n14\r\n15\r\n16\r\n\00050\r\n\000The Giant\r\n3\r\n'
seed wrestler_data_fuzz short '2\r\nA\r\n\000\000'
seed count_records_fuzz records '2\r\na\r\nb\r\n0\r\n-1\r\n\r\n'
seed count_records_fuzz cut '5\r\na\r\n'
seed colour_file_fuzz defaults ' 15 \r\n 9 \r\n 12 \r\n'
seed colour_file_fuzz odd '99\r\nx\r\n-3\r\n'
seed help_source_fuzz entries '# note\n@ 0 A / B\nOne\ntwo.\n\nThree.\n@ 40 C\nFour.\n'
seed help_source_fuzz tight '@ 0 A\nOne.\n@ 11 B\nTwo.\n@ 95 C\nx\n'
seed renaming_fuzz titles ' 2\r\nA\r\nTV Title\r\n 1\r\nB\r\nWorld TV Title\r\n 2\r\n\000 4\r\n 2\r\nTV Title: A vs. B\r\nx\r\nA wins the TV Title.)\r\n\000 4\r\n 1\r\nA\r\nTV Title\r\nB\r\n\000Old\r\ncircuit\r\n 1\r\n\000TV Title\000TV'
seed renaming_fuzz damaged ' -3\r\n\0009\r\n-2147483648\r\nT\r\n\0002147483647\r\n\000a\nb\n\000T\000'
seed queue_file_fuzz two '1\r\nLex\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n13\r\n14\r\n15\r\n16\r\n\000 5\r\n\000Lex\r\nA\r\n\r\n\r\n\r\nGhost\r\nB\r\n'
seed key_decoder_fuzz keys '\003\033[A\033[1;5D\033[3~\033OH\033e\177\010\033[Z\033'
seed key_decoder_fuzz mouse '\002\033[<0;41;19M\033[<0;41;19m\033[<64;5;5M\033[M !!\303\251\342\202\254'
seed key_script_fuzz keys 'ab{Enter}{Tab}{Alt+E}{Code 27}{Scan 59}{Ctrl+Left}'
seed file_dialog_fuzz lists '..\r\nsub\r\n\000 0 4\000tpl/x\000..\\a\\./b//'
seed file_dialog_fuzz odd 'abc\000-1 2 127 4294967295+\000../../..\000/x/../..'
# ui_keys_fuzz: the first byte picks the part (0 dialog, 1 and 2 field editor, 3 and 4 pick
# list, 5 file dialog; 0x10 Backspace sends 8, 0x20 no UTF-8, 0x40 no mouse).
seed ui_keys_fuzz dialog '\000\033[Bx\tHello\033[D\177\t2\033eh\033lr\033[<0;25;13M\033[<0;25;13mo'
seed ui_keys_fuzz field '\001ab\033[Hc\033[3~\033[F\010\033[1;5Dd \r'
seed ui_keys_fuzz wrap '\002a long line of text that runs over rows\033[A\033[Bz\r'
seed ui_keys_fuzz pick '\003\033[H\033[B\033[6~\033[5~\033[<64;20;5M\033[<65;20;5M\r'
seed ui_keys_fuzz marks '\004\033[H\033[C\033[B\033[C\033[<2;30;4M\033[<2;30;4m\r'
seed ui_keys_fuzz files '\005\033[B\r\t\033[B\r*.htm\r\003'
seed swap_marker_fuzz renaming 'Booktune card-file swap\r\ncard deletion\r\n 1\r\ncard?an.*\r\n 1\r\ncard?ao.*\r\n 2\r\nto backups\r\n 1\r\ncardsa.001\r\ncardsao.001\r\ninto place\r\n 1\r\ncardsan.001\r\ncardsa.001\r\n\000\002cardsao.001\ncardsan.001\ncard.inf\n'
seed console_records_fuzz keys_and_clicks '\002\001\130\000\055\170\000\002\000\000\000\000\001\005\000\003\000\001\000\000\000\000\000\000\001\005\000\003\000\000\000\000\000\000\000\000'
seed key_script_fuzz mouse '{Click 5 38}{Press 1,1}{Release}{Move 25 80}{WheelUp 3 3}{Wait 500}{RightClick 2 2}'
seed text_browser_fuzz deletion 'line one\r\nsecond line\r\n\tthird\r\n\000\001\002\003\004\005\000 2\r\nheader\r\nx\r\n 1\r\ny\r\n 0\r\n\000 3\r\n'
seed text_browser_fuzz refused 'a\nb\032c\000\000 1\r\nx\r\n\000 2\r\n'
seed help_entry_fuzz entries 'Short one\r\n**\r\nLine A\nLine B\r\n**\r\nNo end\000 15'
seed help_entry_fuzz long 'word word word word word word word word word word word word word word word word word word word word word word word word word word word word\r\n**\000 0'
seed help_entry_fuzz ctrlz 'Before\032After\r\n**\000 0'
seed history_manifest_fuzz entry 'Booktune history entry\r\nwhat\tDelete Card\r\nwhen\t2026-12-24 12:00:00\r\nkept\t1\t5\t1.2\t4096\tcard.inf\r\nmade\tcardn.inf\r\nend\t4096\r\n'
seed history_manifest_fuzz undo 'Booktune history entry\r\nwhat\tUndo of entry 1\r\nwhen\tx\r\nundo\t1\t1\r\nkept\t2\t0\t0.0\t0\tna%%09me\r\nkept\t3'

status=0
for target in ${FUZZ_TARGETS:-$all_targets}; do
  mkdir -p "$corpus/$target"
  echo "== $target: $seconds s"
  if "$bin_dir/$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
      -artifact_prefix="$findings/$target-" -print_final_stats=1 "$corpus/$target" \
      >"$bin_dir/$target.log" 2>&1; then
    grep -E 'stat::number_of_executed_units|stat::new_units_added' "$bin_dir/$target.log" || true
    echo "   no finding"
  else
    status=1
    tail -n 40 "$bin_dir/$target.log"
    echo "   FINDING: see $findings and $bin_dir/$target.log"
  fi
done
exit $status
