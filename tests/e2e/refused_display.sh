#!/usr/bin/env bash
# The real program where the window system will not have it, under virtual X
# servers of the script's own:
#  - an X server that wants a cookie the program is not given refuses it: the
#    program ends at once with code 1, says the server refused it, and the
#    server's complaint (printed by Xlib) comes at most once, not once per
#    attempt; given the cookie, it opens its window and Esc ends it with 0;
#    through a display in front of that server that resets the first
#    connection, with the cookie, it asks again and opens its window (the
#    cookie goes with its own question to the server, so it is not taken for
#    a refusal);
#  - SDL_VIDEODRIVER naming wayland with no compositor, beside an X server
#    that would take it: code 1, and the line names the wayland driver, not
#    the X server; Wayland's own complaint is not repeated;
#  - SDL_AUDIODRIVER set but empty, on a machine with no sound card: standard
#    error holds only the program's one line about the sound.
# Skips (77) where Xvfb, xauth or xdotool is missing.
# Usage: refused_display.sh PATH/TO/orvante
set -u
. "$(dirname "$0")/../../tools/own_lock.sh"
run_with_own_lock "$0" "$@"
. "$(dirname "$0")/../../tools/private_xvfb.sh"
. "$(dirname "$0")/e2e_common.sh"

prog="${1:?usage: refused_display.sh PATH/TO/orvante}"
for tool in Xvfb xauth xdotool xdpyinfo python3; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP - $tool is not installed (tools/setup.sh installs it)"
        exit 77
    fi
done
use_real_program "$prog"
# As a user has it: SDL picks its video driver (the program offers x11 first).
unset SDL_VIDEODRIVER

pids=()
xvfb_pid=""
auth_xvfb_pid=""
fail=0
cleanup() {
    end_processes "${pids[@]}"
    end_processes "$auth_xvfb_pid"
    end_processes "$xvfb_pid"
    [ -n "${proxy_socket:-}" ] && rm -f "$proxy_socket"
    [ -n "${runtime_dir:-}" ] && rm -rf "$runtime_dir"
}
trap cleanup EXIT

runtime_dir="$(mktemp -d /tmp/orvante-refused-XXXXXX)"
export XDG_RUNTIME_DIR="$runtime_dir"
# A home with no .Xauthority: no cookie is found but the ones given.
mkdir "$runtime_dir/home"
export HOME="$runtime_dir/home"
unset XAUTHORITY

start_private_xvfb "$runtime_dir" || { echo "FAIL - Xvfb did not start"; exit 1; }
open_display="$DISPLAY"

# An X server that lets in only clients with its cookie.  The server takes
# every cookie in the file, whatever display it is filed under; clients find
# theirs by the display's number, added once the server has picked one.
auth_file="$runtime_dir/cookies"
cookie="$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')"
xauth -q -f "$auth_file" add :0 MIT-MAGIC-COOKIE-1 "$cookie" 2>/dev/null  # (it says it makes the file)
Xvfb -displayfd 5 -auth "$auth_file" -screen 0 1024x768x24 -nolisten tcp \
    5>"$runtime_dir/auth-display" >"$runtime_dir/auth-xvfb.log" 2>&1 &
auth_xvfb_pid=$!
for _ in $(seq 1 100); do [ -s "$runtime_dir/auth-display" ] && break; sleep 0.1; done
if [ ! -s "$runtime_dir/auth-display" ]; then
    echo "FAIL - Xvfb with a cookie did not start; its log:"
    sed 's/^/     /' "$runtime_dir/auth-xvfb.log"
    exit 1
fi
auth_display=":$(head -n 1 "$runtime_dir/auth-display")"
xauth -q -f "$auth_file" add "$auth_display" MIT-MAGIC-COOKIE-1 "$cookie"
for _ in $(seq 1 100); do XAUTHORITY="$auth_file" DISPLAY="$auth_display" xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
check "the X server at $auth_display lets in a client with its cookie" \
    bash -c "XAUTHORITY='$auth_file' DISPLAY='$auth_display' xdpyinfo >/dev/null 2>&1" || exit 1
check "the X server at $auth_display refuses a client without it" \
    bash -c "! DISPLAY='$auth_display' xdpyinfo >/dev/null 2>&1" || exit 1

ends_with() {  # ends_with PID CODE LABEL: PID ends within 10 s with CODE (else it is killed)
    check_exit "$1" "$2" "$3: the program ends" && return 0
    [ -n "$exit_code" ] && return 1
    kill -KILL "$1" 2>/dev/null
    wait "$1" 2>/dev/null
    return 1
}

count() { grep -c -- "$1" "$2"; }  # count PATTERN FILE: the lines that hold PATTERN
# The lines of FILE not written by the program itself that hold PATTERN.
count_others() { grep -v '^orvante: ' "$2" | grep -c -- "$1"; }

# A case's output is shown where one of its checks failed.
begin_case() { failed_before=$fail; fail=0; }
end_case() {  # end_case OUT
    [ "$fail" = 0 ] || sed 's/^/     its output: /' "$1"
    [ "$failed_before" = 0 ] || fail=1
}

# Starts the program with ENV-ARGS on display X-DISPLAY (its tools use
# X-AUTHORITY), finds its window, ends it with Esc: code 0.
window_opens() {  # window_opens LABEL OUT X-DISPLAY X-AUTHORITY ENV-ARGS...
    local label="$1" out="$2" display="$3" authority="$4" win="" pid
    shift 4
    env "$@" "$prog" >"$out" 2>&1 &
    pid=$!
    pids+=("$pid")
    for _ in $(seq 1 100); do
        win="$(XAUTHORITY="$authority" DISPLAY="$display" xdotool search --name '^ORVANTE$' 2>/dev/null | head -n 1)"
        [ -n "$win" ] && break
        alive "$pid" || break
        sleep 0.1
    done
    if ! check "$label: the window opens" test -n "$win"; then
        sed 's/^/     its output: /' "$out"
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        return 1
    fi
    XAUTHORITY="$authority" DISPLAY="$display" xdotool windowfocus --sync "$win" key Escape 2>/dev/null
    ends_with "$pid" 0 "$label"
}

# (a) No cookie: the server refuses the program.  One line of ours; Xlib's
#     complaint (the server's reason and a blank line) at most once.
out="$runtime_dir/refused.out"
begin_case
env DISPLAY="$auth_display" "$prog" >"$out" 2>&1 &
pid=$!
pids+=("$pid")
ends_with "$pid" 1 "no cookie"
check "no cookie: our line says the X server at $auth_display refused the connection" \
    grep -q "^orvante: no window can be opened: the X server at DISPLAY=$auth_display refused the connection" "$out"
check "no cookie: our line comes once ($(count '^orvante:' "$out"))" test "$(count '^orvante:' "$out")" = 1
check "no cookie: Xlib's complaint at most once ($(count_others 'Authorization required' "$out"))" \
    test "$(count_others 'Authorization required' "$out")" -le 1
check "no cookie: nothing else on standard error" \
    test -z "$(grep -v -e '^orvante: no window can be opened: ' -e '^Authorization required' -e '^$' "$out")"
check "no cookie: no lock file is left" test -z "$(lock_files)"
end_case "$out"

# (b) Given the cookie, the same server takes the program.
window_opens "with the cookie" "$runtime_dir/cookie.out" "$auth_display" "$auth_file" \
    DISPLAY="$auth_display" XAUTHORITY="$auth_file" &&
    check "with the cookie: nothing printed" test ! -s "$runtime_dir/cookie.out"

# Through a display that resets the first connection and relays the rest to
# that server, with the cookie filed under the relaying display: SDL's first
# attempt is reset; the program's own question to the server carries the
# cookie, is let in, and so SDL is asked again.
start_resetting_display 300 399 "$auth_display" "$runtime_dir/proxy.out"
xauth -q -f "$auth_file" add "$resetting_display" MIT-MAGIC-COOKIE-1 "$cookie"
window_opens "the first connection reset, with the cookie" "$runtime_dir/reset.out" "$auth_display" "$auth_file" \
    DISPLAY="$resetting_display" XAUTHORITY="$auth_file"
stop_resetting_display

# (c) Wayland named, no compositor (and no runtime folder, which its client
#     library complains of), beside an X server that would take the program.
out="$runtime_dir/wayland.out"
begin_case
env -u XDG_RUNTIME_DIR SDL_VIDEODRIVER=wayland DISPLAY="$open_display" "$prog" >"$out" 2>&1 &
pid=$!
pids+=("$pid")
ends_with "$pid" 1 "SDL_VIDEODRIVER=wayland"
check "SDL_VIDEODRIVER=wayland: our line names the wayland driver" \
    grep -q '^orvante: no window can be opened: SDL.s video driver "wayland" could not start' "$out"
check "SDL_VIDEODRIVER=wayland: our line does not speak of the X server" bash -c "! grep -q 'X server' '$out'"
check "SDL_VIDEODRIVER=wayland: our line comes once" test "$(count '^orvante:' "$out")" = 1
check "SDL_VIDEODRIVER=wayland: Wayland's complaint at most once ($(count_others 'XDG_RUNTIME_DIR' "$out"))" \
    test "$(count_others 'XDG_RUNTIME_DIR' "$out")" -le 1
check "SDL_VIDEODRIVER=wayland: nothing else on standard error" \
    test -z "$(grep -v -e '^orvante: no window can be opened: ' -e 'XDG_RUNTIME_DIR' "$out")"
end_case "$out"

# (d) SDL_AUDIODRIVER set but empty is SDL's own choice, as when it is unset:
#     the sound libraries' complaints stay quiet and our one line says it.
out="$runtime_dir/audio.out"
begin_case
if window_opens "SDL_AUDIODRIVER empty" "$out" "$open_display" "" DISPLAY="$open_display" SDL_AUDIODRIVER=; then
    if [ ! -e /proc/asound/cards ] || grep -q 'no soundcards' /proc/asound/cards; then
        check "SDL_AUDIODRIVER empty, no sound card: our one line on the sound" \
            test "$(count '^orvante: no sound device could be opened: ' "$out")" = 1
    fi
    check "SDL_AUDIODRIVER empty: nothing else on standard error" \
        test -z "$(grep -v '^orvante: no sound device could be opened: ' "$out")"
fi
end_case "$out"

exit $fail
