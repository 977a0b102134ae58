#!/bin/bash
# Usage: temporary_folder_test.sh <cmake> <temporary_folder.cmake>
#
# Plays runs of ctest against the fixture's script: each "run" is a shell that stays alive while its tests use
# the folder, as ctest does, and calls the script as ctest would.
set -euo pipefail
cmake=$1
script=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/sarvane-XXXXXX")
trap 'kill $(jobs -p) 2> /dev/null || true; rm -rf "$work"' EXIT
folder=$work/tmp
runs=$work/runs

fail() {
  echo "FAILED: $*" >&2
  exit 1
}
step() { "$cmake" -DFOLDER="$folder" -DRUNS="$runs" -DSTEP="$1" -P "$script"; }
export -f step
export cmake script folder runs

# A run: prepares, signals, waits until told to end, then checks and records the check's result.
start_run() {
  local name=$1
  mkfifo "$work/$name.go"
  bash -c 'step prepare > /dev/null && touch "$0.ready" && read -r < "$0.go"; step check > "$0.check" 2>&1;
    echo $? >> "$0.check"' "$work/$name" &
  while [[ ! -e $work/$name.ready ]]; do sleep 0.05; done
}
end_run() {
  echo > "$work/$1.go"
  while [[ ! -s $work/$1.check ]] || ! tail -1 "$work/$1.check" | grep -q '^[0-9]*$'; do sleep 0.05; done
  tail -1 "$work/$1.check"
}

# A lone run that leaves a file fails and names it; one that leaves nothing removes the folder.
start_run lone
touch "$folder/left-by-lone"
[[ $(end_run lone) != 0 ]] || fail "a leftover passed the check"
grep -q left-by-lone "$work/lone.check" || fail "the check does not name the leftover"
start_run clean
[[ -z $(ls -A "$folder") ]] || fail "a run started with an earlier run's leftovers"
[[ $(end_run clean) == 0 && ! -e $folder ]] || fail "a clean run kept the folder or failed"

# Two runs at once: the second's start keeps what the first's tests are using, and the first to end leaves the
# folder to the other, whose end checks it.
start_run first
mkdir "$folder/in-use-by-first"
start_run second
[[ -d $folder/in-use-by-first ]] || fail "a second run emptied the folder under the first"
rmdir "$folder/in-use-by-first"
mkdir "$folder/in-use-by-second"
[[ $(end_run first) == 0 && -d $folder/in-use-by-second ]] || fail "the first run to end judged the other's folder"
rmdir "$folder/in-use-by-second"
[[ $(end_run second) == 0 && ! -e $folder ]] || fail "the last run to end did not check and remove the folder"

# A run that was killed does not stop the next from emptying the folder.
start_run killed
touch "$folder/left-by-killed"
kill -9 "$(jobs -p)"
wait 2> /dev/null || true
start_run after
[[ -z $(ls -A "$folder") ]] || fail "a killed run's marker kept its leftovers"
[[ $(end_run after) == 0 ]] || fail "the run after a killed one failed"
echo "all passed"
