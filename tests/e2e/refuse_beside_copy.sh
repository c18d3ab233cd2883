#!/usr/bin/env bash
# A script that runs the real program, on a machine where no private mount
# namespace can be had, beside a copy of the game that holds the user's lock:
# it must end at once with code 1 and one line that says another copy holds
# the lock and names its process, not run (and fail for reasons it does not
# say) nor pass.  The test itself runs in a namespace of its own, so the copy
# it stands up (a process holding a lock file) is apart from the user's.
# Usage: refuse_beside_copy.sh PATH/TO/run_e2e.sh
set -u
. "$(dirname "$0")/../../tools/own_lock.sh"
run_with_own_lock "$0" "$@"
script="${1:?usage: refuse_beside_copy.sh PATH/TO/run_e2e.sh}"
if [ "$own_lock" != 1 ]; then
    echo "SKIP - no private mount namespace here to stand a copy up in"
    exit 77
fi

work="$(mktemp -d /tmp/orvante-refuse-XXXXXX)"
holder=""
cleanup() {
    [ -n "$holder" ] && { kill "$holder" 2>/dev/null; wait "$holder" 2>/dev/null; }
    rm -rf "$work"
}
trap cleanup EXIT
fail=0
check() {  # check DESCRIPTION CONDITION...
    local what="$1"; shift
    if "$@"; then echo "ok   - $what"; else echo "FAIL - $what"; fail=1; fi
}

# The stand-in copy: a process holding the lock file, as the game does.
lock="/run/user/$(id -u)/orvante-ORVANTE_ElMutex-standin.lock"
: >"$lock"
(exec 9>"$lock" && flock 9 && exec sleep 60) &
holder=$!
for _ in $(seq 1 50); do flock -n "$lock" true || break; sleep 0.1; done

# No namespace to be had: unshare fails, as where the kernel refuses one.
mkdir "$work/bin"
printf '#!/bin/sh\nexit 1\n' >"$work/bin/unshare"
chmod +x "$work/bin/unshare"
env -u ORVANTE_OWN_LOCK PATH="$work/bin:$PATH" timeout 60 bash "$script" "$work/no-such-orvante" \
    >"$work/out" 2>&1
code=$?
sed 's/^/     /' "$work/out"
check "the script ends at once with code 1 ($code)" test "$code" = 1
check "one line" test "$(wc -l <"$work/out")" = 1
check "it says another copy holds the lock" grep -q "another copy of the game holds" "$work/out"
check "it names the holder's process ($holder)" grep -qw "$holder" "$work/out"

# Once the copy has ended, the same script gets past the lock (and stops at
# the missing program instead).
kill "$holder"; wait "$holder" 2>/dev/null; holder=""
env -u ORVANTE_OWN_LOCK PATH="$work/bin:$PATH" timeout 60 bash "$script" "$work/no-such-orvante" \
    >"$work/out" 2>&1
check "with the copy gone the script runs on" bash -c "! grep -q 'another copy' '$work/out'"
exit $fail
