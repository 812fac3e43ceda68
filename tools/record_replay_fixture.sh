#!/bin/sh
# Records the committed replays again: the suite's (the autopilot drives level 1 from the
# driving scene, its trace kept beside the replay) and the replay benchmark's three levels.
# Run it after a change to the game's data or to what the game traces, with the build to take
# the program from (default build-debug).
set -eu
cd "$(dirname "$0")/.."
build=${1:-build-debug}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p tests/data/replays bench/replays
"$build/owlroute" --headless --scene 2 --autopilot --profile "$work/test" \
  --trace tests/data/replays/level-01.trace.jsonl >/dev/null
cp "$work/test/replays/level-01-best.owlreplay" tests/data/replays/level-01.owlreplay
for level in 1 4 8; do
  "$build/owlroute" --headless --scene 2 --autopilot --pref SelectedLevel=$((level - 1)) \
    --profile "$work/bench$level" >/dev/null
  cp "$work/bench$level/replays/level-0$level-best.owlreplay" bench/replays/level-0$level.owlreplay
done
ls -l tests/data/replays bench/replays
