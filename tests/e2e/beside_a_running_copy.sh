#!/usr/bin/env bash
# The end-to-end script beside a copy of the game that the user is playing
# (it holds the user's single-instance lock):
# - where a private mount namespace can be had, the script runs whole and
#   passes, its copies never meeting the user's;
# - where none can be had (unshare made to fail), it ends at once with code 1
#   and one line that says another copy holds the lock and names its
#   process and no other, rather than failing later for reasons it does not
#   say, or passing without having run;
# - once that copy has ended, it runs on.
# This test itself runs in a namespace of its own, so the copy it starts is
# apart from any the user really plays, wherever that one's lock lives
# (/run/user/UID or /tmp/orvante-UID): the steps with no namespace look only
# in the folder the game would take, here the namespace's private one.
# Usage: beside_a_running_copy.sh PATH/TO/run_e2e.sh [--fullscreen] PATH/TO/orvante
set -u
. "$(dirname "$0")/../../tools/own_lock.sh"
run_with_own_lock "$0" "$@"
. "$(dirname "$0")/../../tools/private_xvfb.sh"
. "$(dirname "$0")/e2e_common.sh"
script="${1:?usage: beside_a_running_copy.sh PATH/TO/run_e2e.sh [--fullscreen] PATH/TO/orvante}"
shift
prog="${*: -1}"
if [ "$own_lock" != 1 ]; then
    echo "SKIP - no private mount namespace here to start the user's copy in"
    exit 77
fi

work="$(mktemp -d /tmp/orvante-beside-XXXXXX)"
xvfb_pid=""
copy=""
cleanup() {
    [ -n "$copy" ] && { kill "$copy" 2>/dev/null; wait "$copy" 2>/dev/null; }
    [ -n "$xvfb_pid" ] && { kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; }
    rm -rf "$work"
}
trap cleanup EXIT
fail=0

# The user's copy, on a display of its own, holding the user's lock.
start_private_xvfb "$work" || { echo "FAIL - Xvfb did not start"; exit 1; }
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$prog" >/dev/null 2>&1 &
copy=$!
for _ in $(seq 1 100); do [ -n "$(lock_files)" ] && break; sleep 0.1; done
check "the user's copy holds the lock" test -n "$(lock_files)"
unset DISPLAY

echo "-- the end-to-end script with a namespace of its own:"
env -u ORVANTE_OWN_LOCK bash "$script" "$@" >"$work/out" 2>&1
code=$?
grep '^FAIL' "$work/out" | sed 's/^/     /'
check "it runs beside the user's copy and passes ($code)" test "$code" = 0
check "the user's copy still runs" kill -0 "$copy"

# No namespace to be had: unshare fails, as where the kernel refuses one.
mkdir "$work/bin"
printf '#!/bin/sh\nexit 1\n' >"$work/bin/unshare"
chmod +x "$work/bin/unshare"
echo "-- the end-to-end script with no namespace to be had:"
env -u ORVANTE_OWN_LOCK PATH="$work/bin:$PATH" timeout 60 bash "$script" "$@" >"$work/out" 2>&1
code=$?
sed 's/^/     /' "$work/out"
check "it ends at once with code 1 ($code)" test "$code" = 1
check "one line" test "$(wc -l <"$work/out")" = 1
check "it says another copy holds the lock" grep -q "another copy of the game holds" "$work/out"
# Only the copy beside it: a copy that the user plays outside this test's
# namespace never meets the script's copies, wherever its lock lives.
check "it names the copy's process ($copy) and no other" grep -q "(process $copy)" "$work/out"

# Once the copy has ended, the script gets past the lock (and stops at the
# missing program it is given instead).
kill "$copy"; wait "$copy" 2>/dev/null; copy=""
env -u ORVANTE_OWN_LOCK PATH="$work/bin:$PATH" timeout 60 bash "$script" "$work/no-such-orvante" \
    >"$work/out" 2>&1
check "with the copy gone it runs on" bash -c "! grep -q 'another copy' '$work/out'"
exit $fail
