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
