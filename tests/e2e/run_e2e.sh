#!/usr/bin/env bash
# The real program under a virtual X server: the window appears with its
# title, a second copy ends at once with code 0 and leaves the first running,
# Alt+F4 does not close it, Esc ends it with code 0, and a new copy can start
# right after.  Before that, with no display at all, it must end by itself
# with code 1 and one line; after it, a copy with a damaged picture shows a
# box that a second copy brings to the front, and a copy killed while its box
# is up leaves nothing running.
# With --wm openbox the same runs under that window manager, which turns
# Alt+F4 into the window's close: the program then shuts down and ends with
# code 0, and Esc ends the new copy (the keys reach the managed window).
# With --fullscreen the window must cover the whole screen.
# Started with its standard streams closed, or with a standard error nobody
# reads, the program plays on (and with no display still ends with code 1).
# The run takes a lock of its own in a private mount namespace where the
# machine allows one, so a copy of the game the user is playing does not
# meet it; where none can be had it refuses at once beside such a copy.
# Either way its copies run as the user who started it.
# Usage: run_e2e.sh [--wm openbox] [--fullscreen] PATH/TO/orvante
set -u
# The user who started the run, as seen before the namespace is entered.
if [ "${ORVANTE_OWN_LOCK:-}" != 1 ]; then
    ORVANTE_E2E_UID="$(id -u)"
    export ORVANTE_E2E_UID
fi
. "$(dirname "$0")/../../tools/own_lock.sh"
run_with_own_lock "$0" "$@"
. "$(dirname "$0")/../../tools/private_xvfb.sh"
. "$(dirname "$0")/e2e_common.sh"

wm=""
fullscreen=0
while [ $# -gt 1 ]; do
    case "$1" in
        --wm) wm="$2"; shift 2 ;;
        --fullscreen) fullscreen=1; shift ;;
        *) break ;;
    esac
done
prog="${1:?usage: run_e2e.sh [--wm openbox] [--fullscreen] PATH/TO/orvante}"
if [ -n "$wm" ] && ! command -v "$wm" >/dev/null; then
    echo "SKIP - window manager $wm is not installed (tools/setup.sh installs it)"
    exit 77
fi
use_real_program "$prog"

pids=()
xvfb_pid=""
wm_pid=""
fail=0
cleanup() {
    end_processes "${pids[@]}"
    end_processes "$wm_pid"
    end_processes "$xvfb_pid"
    [ -n "${proxy_socket:-}" ] && rm -f "$proxy_socket"
    [ -n "${runtime_dir:-}" ] && rm -rf "$runtime_dir"
}
trap cleanup EXIT

# A private runtime folder for the server's display number, the programs'
# output and the libraries that want one; the single-instance lock does not
# follow it (it is the user's own).
runtime_dir="$(mktemp -d /tmp/orvante-e2e-XXXXXX)"
export XDG_RUNTIME_DIR="$runtime_dir"

start_private_xvfb "$runtime_dir" || { echo "FAIL - Xvfb did not start"; exit 1; }
# The game's faces and every other font out of reach: the program then says
# so in a line on standard error.
printf '<?xml version="1.0"?>\n<fontconfig></fontconfig>\n' >"$runtime_dir/no-fonts.conf"

# The manager runs with its packaged settings (its own config and cache
# folders are private to this run), and is up once it names itself on the root.
if [ -n "$wm" ]; then
    XDG_CONFIG_HOME="$runtime_dir/wm-config" XDG_CACHE_HOME="$runtime_dir/wm-cache" \
        "$wm" >"$runtime_dir/wm.log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 1 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
    if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
        echo "FAIL - $wm did not start; its log:"
        sed 's/^/     /' "$runtime_dir/wm.log"
        exit 1
    fi
    echo "ok   - $wm manages the display"
fi

find_window() {  # prints the id of the window titled ORVANTE, waits up to 10 s
    local id=""
    for _ in $(seq 1 100); do
        id="$(xdotool search --name '^ORVANTE$' 2>/dev/null | head -n 1)"
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# 0. With no display to show a window on, the program says why in one line,
#    ends by itself with code 1 and leaves no lock behind, instead of running
#    unseen on a driver that draws nowhere.  SDL_VIDEODRIVER is left unset
#    here, as a user has it.
free_display="$(free_display 200 299)"
no_display_run() {  # no_display_run LABEL ENV-ARGS...
    local label="$1"; shift
    env -u SDL_VIDEODRIVER "$@" "$prog" >"$runtime_dir/nodisplay.out" 2>&1 &
    local pid=$!
    pids+=("$pid")
    if ! check_exit "$pid" 1 "$label: the program ends by itself"; then
        kill -KILL "$pid" 2>/dev/null  # so that its lock does not spoil what follows
        wait "$pid" 2>/dev/null
    fi
    check "$label: one line on standard error names DISPLAY" \
        grep -q "^orvante: no window can be opened: .*DISPLAY" "$runtime_dir/nodisplay.out"
    check "$label: nothing else on standard error" test "$(wc -l <"$runtime_dir/nodisplay.out")" = 1
    check "$label: no lock file is left" test -z "$(lock_files)"
}
no_display_run "DISPLAY unset" -u DISPLAY
# Wayland's client library complains of a runtime folder that is not an
# absolute path; Wayland is then not offered at all.
no_display_run "DISPLAY unset, a relative runtime folder" -u DISPLAY XDG_RUNTIME_DIR=relative/folder
no_display_run "DISPLAY=$free_display with no server" DISPLAY="$free_display"

# Descriptor 7 on a pipe whose reader has gone: a write to it fails (or, but
# for the program's own care, raises SIGPIPE).
open_dead_pipe() {
    local fifo="$runtime_dir/dead-pipe" reader
    rm -f "$fifo"
    mkfifo "$fifo"
    (exec 3<"$fifo") &
    reader=$!
    exec 7>"$fifo"
    wait "$reader"
    rm -f "$fifo"
}
open_dead_pipe
env -u SDL_VIDEODRIVER -u DISPLAY "$prog" >/dev/null 2>&7 &
pid=$!
pids+=("$pid")
exec 7>&-
if ! check_exit "$pid" 1 "no display, standard error a pipe nobody reads: the program ends by itself"; then
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
fi
check "no display, standard error a pipe nobody reads: no lock file is left" test -z "$(lock_files)"

# 1. The window appears under its title and class.
"$prog" >"$runtime_dir/out1" 2>&1 &
first=$!
pids+=("$first")
win="$(find_window)"
check "window titled ORVANTE appears" test -n "$win"
if [ -n "$win" ]; then
    check "window class is DEFAULT" bash -c "xprop -id $win WM_CLASS 2>/dev/null | grep -q '\"DEFAULT\"'"
fi
# The copy has the identity it has when the user starts it (the password
# entry and its home, what the libraries look up), not root's of the namespace.
check "the copy runs as the user who started the run (uid $ORVANTE_E2E_UID)" \
    test "$(ps -o euid= -p "$first" | tr -d ' ')" = "$ORVANTE_E2E_UID"

covers_screen() {  # covers_screen WINDOW: at 0,0 and the screen's size
    local X=-1 Y=-1 WIDTH=0 HEIGHT=0 geometry
    geometry="$(xdotool getwindowgeometry --shell "$1" 2>/dev/null | grep -E '^(X|Y|WIDTH|HEIGHT)=[0-9-]+$')"
    eval "$geometry"
    echo "     window at $X,$Y size ${WIDTH}x$HEIGHT"
    [ "$X" = 0 ] && [ "$Y" = 0 ] && [ "$WIDTH" = 1024 ] && [ "$HEIGHT" = 768 ]
}
if [ -n "$win" ] && [ "$fullscreen" = 1 ]; then
    # The manager may place the window a moment after it is mapped.
    for _ in $(seq 1 20); do covers_screen "$win" >/dev/null && break; sleep 0.1; done
    check "the full-screen window covers the whole screen" covers_screen "$win"
fi

# 2. A second copy ends at once with code 0; the first stays.
"$prog" >"$runtime_dir/out2" 2>&1 &
second=$!
pids+=("$second")
check_exit "$second" 0 "second copy exits"
check "first copy still runs" alive "$first"
# xdotool's search can come back empty when a window of the program goes away
# in the middle of its walk (the renderer's set-up makes and drops windows),
# so the count is asked again for a while before it counts as wrong.
count=0
for _ in $(seq 1 20); do
    count="$(xdotool search --name '^ORVANTE$' 2>/dev/null | wc -l)"
    [ "$count" = 1 ] && break
    sleep 0.1
done
check "still one window titled ORVANTE ($count)" test "$count" = 1

# 3. F10 does nothing; Alt+F4 does nothing without a manager, and under one
#    it closes the window: the close road, shutdown and code 0.
if [ -n "$win" ] && [ -z "$wm" ]; then
    xdotool windowfocus --sync "$win" 2>/dev/null
    xdotool key alt+F4 2>/dev/null
    sleep 1
    check "Alt+F4 leaves the program running" alive "$first"
    xdotool key F10 2>/dev/null
    sleep 0.5
    check "F10 leaves the program running" alive "$first"

    # 4. Esc ends it with code 0.
    xdotool windowfocus --sync "$win" 2>/dev/null
    xdotool key Escape 2>/dev/null
    check_exit "$first" 0 "Esc ends the program"
elif [ -n "$win" ]; then
    xdotool windowactivate --sync "$win" 2>/dev/null
    xdotool key F10 2>/dev/null
    sleep 0.5
    check "F10 leaves the program running" alive "$first"
    xdotool windowactivate --sync "$win" 2>/dev/null
    xdotool key alt+F4 2>/dev/null
    check_exit "$first" 0 "Alt+F4 under $wm closes the program"
fi
check "nothing printed on a normal run" test ! -s "$runtime_dir/out1"

# How a copy is started: as a user does from a terminal; with its three
# standard streams closed, as some launchers and daemons do; with standard
# error a pipe nobody reads.  The last two find no font, so that a line is
# written on standard error while the program starts.
launch_plain() { "$prog" >"$runtime_dir/out-new" 2>&1 & }
launch_streams_closed() { FONTCONFIG_FILE="$runtime_dir/no-fonts.conf" "$prog" <&- >&- 2>&- & }
launch_dead_stderr() {
    open_dead_pipe
    FONTCONFIG_FILE="$runtime_dir/no-fonts.conf" "$prog" >/dev/null 2>&7 &
    exec 7>&-
}

# A new copy opens its window at once (the lock was given back), runs, and
# ends with Esc, code 0 (the keys reach it, under a manager too).
new_copy_starts_and_ends() {  # new_copy_starts_and_ends LABEL [LAUNCH]
    local label="$1" launch="${2:-launch_plain}" copy win_new
    "$launch"
    copy=$!
    pids+=("$copy")
    win_new="$(find_window)"
    check "$label: a new copy opens its window at once" test -n "$win_new"
    # A moment for the start-up's lines (the missing font's) to be written.
    [ "$launch" = launch_plain ] || sleep 1
    if ! check "$label: the new copy runs" alive "$copy"; then
        wait "$copy"
        echo "     it ended with code $?"
        [ "$launch" = launch_plain ] && sed 's/^/     its output: /' "$runtime_dir/out-new"
    fi
    if [ -n "$win_new" ]; then
        if [ -n "$wm" ]; then xdotool windowactivate --sync "$win_new" 2>/dev/null; fi
        xdotool windowfocus --sync "$win_new" 2>/dev/null
        xdotool key Escape 2>/dev/null
        check_exit "$copy" 0 "$label: the new copy ends with Esc"
    fi
}

# 5. A new copy can start at once.
new_copy_starts_and_ends "after the first copy ended"
new_copy_starts_and_ends "standard streams closed, no font" launch_streams_closed
new_copy_starts_and_ends "standard error a pipe nobody reads, no font" launch_dead_stderr

# A busy X server may reset a new client's connection right after taking it.
# Through a display that resets the first connection and relays the rest to
# the server, the program asks again and opens its window.
launch_through_resetting_display() { DISPLAY="$resetting_display" "$prog" >"$runtime_dir/out-new" 2>&1 & }
start_resetting_display 200 299 "$DISPLAY" "$runtime_dir/proxy.out"
new_copy_starts_and_ends "the display resets the first connection" launch_through_resetting_display
stop_resetting_display

# 6. A warning box: with one picture damaged the program shows a box over
#    its window at start-up.  A second copy brings the box to the front, not
#    the window that would cover it, so the box takes Return.  A copy killed
#    while its box is up takes the box's helper process with it (the helper
#    would otherwise keep the window and the box on the screen), and a new
#    copy starts at once.
damaged="$runtime_dir/damaged"
mkdir -p "$damaged"
cp "$prog" "$damaged/"
cp -r "$(dirname "$prog")/IMAGE" "$(dirname "$prog")/SOUND" "$(dirname "$prog")/MIDI" "$damaged/"
printf 'BMbroken' >"$damaged/IMAGE/MYRCL67TH.BMP"
damaged_prog="$damaged/$(basename "$prog")"

running() {  # a process that still runs (a zombie has ended)
    local state
    state="$(ps -o stat= -p "$1" 2>/dev/null)"
    [ -n "$state" ] && [ "${state#Z}" = "$state" ]
}

find_box() {  # find_box WINDOW: the mapped window that is transient for it, waits up to 10 s
    local owner id
    owner="$(printf '0x%x' "$1")"
    for _ in $(seq 1 100); do
        for id in $(xwininfo -root -tree 2>/dev/null | grep -o '^ *0x[0-9a-f]*'); do
            if xprop -id "$id" WM_TRANSIENT_FOR 2>/dev/null | grep -q "# $owner\$" &&
                xwininfo -id "$id" 2>/dev/null | grep -q 'IsViewable'; then
                echo "$id"
                return 0
            fi
        done
        sleep 0.1
    done
    return 1
}

"$damaged_prog" >"$runtime_dir/box.out" 2>&1 &
boxed=$!
pids+=("$boxed")
win="$(find_window)"
box=""
[ -n "$win" ] && box="$(find_box "$win")"
if ! check "a damaged picture shows a box over the window" test -n "$box"; then
    if alive "$boxed"; then echo "     the copy runs; window '${win}'"; else echo "     the copy has ended"; fi
    sed 's/^/     its output: /' "$runtime_dir/box.out"
fi
if [ -n "$box" ]; then
    "$prog" >/dev/null 2>&1
    check "a second copy beside the box ends with code 0" test "$?" = 0
    focused=""
    for _ in $(seq 1 30); do
        focused="$(printf '0x%x' "$(xdotool getwindowfocus 2>/dev/null || echo 0)")"
        [ "$focused" = "$box" ] && break
        sleep 0.1
    done
    check "the second copy gave the box the focus ($focused)" test "$focused" = "$box"
    xdotool key Return 2>/dev/null
    gone=0
    for _ in $(seq 1 30); do
        xwininfo -id "$box" 2>/dev/null | grep -q 'IsViewable' || { gone=1; break; }
        sleep 0.1
    done
    check "Return closes the box" test "$gone" = 1
    check "the game goes on after the box" alive "$boxed"
fi
kill "$boxed" 2>/dev/null
wait "$boxed" 2>/dev/null

for sig in TERM KILL; do
    "$damaged_prog" >"$runtime_dir/box.out" 2>&1 &
    boxed=$!
    pids+=("$boxed")
    win="$(find_window)"
    box=""
    [ -n "$win" ] && box="$(find_box "$win")"
    if ! check "$sig: the box is up" test -n "$box"; then
        if alive "$boxed"; then echo "     the copy runs; window '${win}'"; else echo "     the copy has ended"; fi
        sed 's/^/     its output: /' "$runtime_dir/box.out"
    fi
    family="$boxed $(pgrep -P "$boxed" | tr '\n' ' ')"
    kill -"$sig" "$boxed" 2>/dev/null
    wait "$boxed" 2>/dev/null
    left=""
    for _ in $(seq 1 30); do
        left=""
        for p in $family; do running "$p" && left="$left $p"; done
        [ -z "$left" ] && break
        sleep 0.1
    done
    check "$sig while the box is up: no process of the program remains within 3 s ($family)" test -z "$left"
    shown=""
    for _ in $(seq 1 30); do
        shown=""
        # (xwininfo -id 0 would wait for a click on a window: never ask it)
        for w in ${win:+$(printf '0x%x' "$win")} $box; do
            xwininfo -id "$w" 2>/dev/null | grep -q 'IsViewable' && shown="$shown $w"
        done
        [ -z "$shown" ] && break
        sleep 0.1
    done
    check "$sig while the box is up: the window and the box are gone within 3 s" test -z "$shown"
    [ -z "$left" ] && new_copy_starts_and_ends "after $sig"
    for p in $family; do kill -KILL "$p" 2>/dev/null; done
done

exit $fail
