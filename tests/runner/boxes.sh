#!/bin/bash
# The runner shows what went wrong: every warning box on standard error with
# its caption and text, and exit code 4 with --fail-on-box when a box was
# shown.  The runner is copied beside a data folder whose explosion sound is
# cut short, which start-up reports in a box.
#   boxes.sh RUNNER DATA_FOLDER
set -u
runner=$1
data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "boxes.sh: $*" >&2; exit 1; }

cp "$runner" "$work/orvante_runner"
ln -s "$data/IMAGE" "$work/IMAGE"
ln -s "$data/MIDI" "$work/MIDI"
mkdir "$work/SOUND"
cp "$data/SOUND/SHOT.WAV" "$work/SOUND/"
head -c 30 "$data/SOUND/BOM.WAV" > "$work/SOUND/BOM.WAV"

# case: flags, expected exit code, expected number of boxes on stderr
while read -r flags code boxes; do
    [ -z "$flags" ] && continue
    [ "$flags" = "-" ] && flags=""
    "$work/orvante_runner" --frames 5 $flags > /dev/null 2> "$work/err"
    got=$?
    [ "$got" -eq "$code" ] || fail "flags '$flags': exit $got, expected $code"
    n=$(grep -c '^orvante_runner: frame 0: box "エラー発生": elSound::LoadObject : ' "$work/err")
    [ "$n" -eq "$boxes" ] || fail "flags '$flags': $n boxes on stderr, expected $boxes"
done <<'CASES'
--fail-on-box 4 1
- 0 1
CASES

# A sound data folder that is whole shows no box, and --fail-on-box passes.
cp "$data/SOUND/BOM.WAV" "$work/SOUND/BOM.WAV"
"$work/orvante_runner" --frames 5 --fail-on-box > /dev/null 2> "$work/err"
got=$?
[ "$got" -eq 0 ] || fail "whole data: exit $got, expected 0"
! grep -q 'box' "$work/err" || fail "whole data: a box was printed"
