# Sourced by the scripts that run the real program under a virtual X server:
#   measuring_scratch NAME
# makes the measuring scripts' scratch folder ($work, /tmp/orvante-NAME-*),
# which is also the program's runtime folder (the single-instance lock is not
# there: it is the user's own, kept apart by tools/own_lock.sh); at exit it
# ends $prog_pid (the program being
# measured, when one runs) and the server, and removes the folder.
#   start_private_xvfb FOLDER
# starts Xvfb (1024x768, 24 bits), sets xvfb_pid for the caller's clean-up and
# exports DISPLAY once the server answers; FOLDER is the caller's scratch
# folder.  The server picks a free display itself and writes its number to us,
# so a run never lands on another run's server.  Returns 1 (with a line on
# standard error, and the server's own log, which goes with the folder) when
# the server does not come up.
start_private_xvfb() {
    local folder="$1"
    Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp 5>"$folder/display" >"$folder/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 1 100); do [ -s "$folder/display" ] && break; sleep 0.1; done
    if [ ! -s "$folder/display" ]; then
        echo "Xvfb did not start; its log:" >&2
        sed 's/^/     /' "$folder/xvfb.log" >&2
        return 1
    fi
    export DISPLAY=":$(head -n 1 "$folder/display")"
    for _ in $(seq 1 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    if ! xdpyinfo >/dev/null 2>&1; then
        echo "Xvfb did not answer on $DISPLAY; its log:" >&2
        sed 's/^/     /' "$folder/xvfb.log" >&2
        return 1
    fi
}

measuring_scratch() {
    work="$(mktemp -d "/tmp/orvante-$1-XXXXXX")" || return 1
    xvfb_pid=""
    prog_pid=""
    trap 'end_measuring' EXIT
    export XDG_RUNTIME_DIR="$work"
}

end_measuring() {
    [ -n "$prog_pid" ] && { kill "$prog_pid" 2>/dev/null; wait "$prog_pid" 2>/dev/null; }
    [ -n "$xvfb_pid" ] && { kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; }
    rm -rf "$work"
}
