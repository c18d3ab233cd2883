# Sourced by the end-to-end scripts.
#
#   check DESCRIPTION CONDITION...
# runs the condition and prints "ok   - DESCRIPTION" or "FAIL - DESCRIPTION"
# (then sets the caller's fail=1 and returns 1).
#
#   use_real_program PROG
# ends the script with 1 when PROG has no data folder beside it (the program
# would stop in one error box per missing file), and sets the environment the
# real program runs in here: SDL's x11 video on the script's own server, its
# dummy sound, no Wayland.
#
#   end_processes PID...
# ends the processes given (empty ids and processes already gone are passed
# over) and waits for them: the scripts' clean-up at exit.
#
#   alive PID
# whether the process has not ended.
#
#   check_exit PID CODE WHAT
# checks that PID ends within 10 s with CODE ("WHAT with code CODE (got)");
# returns 1, leaving it running, when it did not end.  `exit_code` holds its
# code.
#
#   start_resetting_display FIRST LAST TARGET OUT
# starts tests/e2e/resetting_x_proxy.py on a free display between :FIRST and
# :LAST: it resets the first connection made to it and relays the rest to
# the X server at display TARGET (":N"), writing to OUT.  Sets
# resetting_display (":N"), proxy_socket and proxy_pid, and adds the relay to
# the caller's pids.  stop_resetting_display ends it.

check() {
    local what="$1"; shift
    if "$@"; then echo "ok   - $what"; else echo "FAIL - $what"; fail=1; return 1; fi
}

use_real_program() {
    if [ ! -d "$(dirname "$1")/IMAGE" ]; then
        echo "FAIL - no data folder (IMAGE/) beside $1: build the orv_assets target first"
        exit 1
    fi
    export SDL_AUDIODRIVER=dummy
    export SDL_VIDEODRIVER=x11
    unset WAYLAND_DISPLAY
}

end_processes() {
    local p
    for p in "$@"; do [ -n "$p" ] && kill "$p" 2>/dev/null; done
    for p in "$@"; do [ -n "$p" ] && wait "$p" 2>/dev/null; done
    return 0
}

alive() { kill -0 "$1" 2>/dev/null; }

check_exit() {
    local pid="$1"
    exit_code=""
    for _ in $(seq 1 100); do
        if ! alive "$pid"; then
            wait "$pid"
            exit_code=$?
            check "$3 with code $2 ($exit_code)" test "$exit_code" = "$2"
            return
        fi
        sleep 0.1
    done
    check "$3 within 10 s" false
    return 1
}

# The first display number in FIRST..LAST with neither a socket nor a lock
# file: no server there.
free_display() {
    local n
    for n in $(seq "$1" "$2"); do
        if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then echo ":$n"; return 0; fi
    done
    return 1
}

start_resetting_display() {
    resetting_display="$(free_display "$1" "$2")"
    proxy_socket="/tmp/.X11-unix/X${resetting_display#:}"
    python3 "$(dirname "${BASH_SOURCE[0]}")/resetting_x_proxy.py" "$proxy_socket" "/tmp/.X11-unix/X${3#:}" 1 \
        >"$4" 2>&1 &
    proxy_pid=$!
    pids+=("$proxy_pid")
    for _ in $(seq 1 50); do grep -q ready "$4" && break; sleep 0.1; done
}

stop_resetting_display() {
    end_processes "$proxy_pid"
    rm -f "$proxy_socket"
}
