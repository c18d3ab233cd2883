#!/usr/bin/env bash
# The game follows a change of the display's mode while it runs.  Xvfb's
# screen cannot change its mode, so this runs the real X.Org server with its
# dummy video driver, whose mode xrandr changes as a display settings dialog
# would.
# - The desktop's size, with each of SDL's renderers that can draw here (its
#   default, and OpenGL ES 2 and software, named in SDL_RENDER_DRIVER; the
#   OpenGL ES renderer makes SDL make its window anew): the screen shrinks
#   from 1024x768 to 800x600, grows back, and turns wide (1024x576).  After
#   each change the window must cover the screen at its origin, and the
#   picture on the screen must be the frame scaled and centred into the new
#   size with its aspect kept: the frame's non-black part (the title's
#   picture) lies where the scale puts it.  Esc still ends the program with
#   code 0.
# - The refresh rate: 1024x768 at 85 Hz, then at 60 Hz, then at 85 Hz again.
#   The dummy driver's present does not wait for the vertical blank, so the
#   program's own schedule alone holds the frames to the refresh: the
#   presents (timed by bench/present_times.c, preloaded) must come about a
#   refresh apart at each rate, median well under 60 Hz's 16.7 ms at 85 Hz
#   and not under it at 60 Hz.  With --frame-limiter (the older build
#   configuration, whose limiter holds the frames to 60 a second) they must
#   only never come faster than the refresh.
# Skips (code 77) where the X.Org server, its dummy driver or xrandr is not
# installed (tools/setup.sh installs them).  The run takes a lock of its own
# in a private mount namespace where the machine allows one.
# Usage: desktop_resize.sh [--frame-limiter] PATH/TO/orvante (a full-screen build)
set -u
. "$(dirname "$0")/../../tools/own_lock.sh"
run_with_own_lock "$0" "$@"
. "$(dirname "$0")/e2e_common.sh"

limiter=0
[ "${1:-}" = --frame-limiter ] && { limiter=1; shift; }
prog="${1:?usage: desktop_resize.sh [--frame-limiter] PATH/TO/orvante}"
xorg="$(command -v Xorg || true)"
dummy_driver=/usr/lib/xorg/modules/drivers/dummy_drv.so
if [ -z "$xorg" ] || [ ! -e "$dummy_driver" ] || ! command -v xrandr >/dev/null; then
    echo "SKIP - the X.Org server, its dummy driver or xrandr is not installed (tools/setup.sh installs them)"
    exit 77
fi
use_real_program "$prog"

scratch="$(mktemp -d /tmp/orvante-resize-XXXXXX)"
export XDG_RUNTIME_DIR="$scratch"
xorg_pid=""
prog_pid=""
fail=0
cleanup() {
    [ -n "$prog_pid" ] && { kill "$prog_pid" 2>/dev/null; wait "$prog_pid" 2>/dev/null; }
    [ -n "$xorg_pid" ] && { kill "$xorg_pid" 2>/dev/null; wait "$xorg_pid" 2>/dev/null; }
    rm -rf "$scratch"
}
trap cleanup EXIT

# One virtual monitor whose modes include the three the run switches between.
cat >"$scratch/xorg.conf" <<'EOF'
Section "ServerFlags"
    Option "AutoAddDevices" "false"
    Option "AutoEnableDevices" "false"
EndSection
Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam 32768
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0-1000.0
    VertRefresh 5.0-200.0
    Modeline "1024x768" 65.00 1024 1048 1184 1344 768 771 777 806 -hsync -vsync
    Modeline "1024x768_85" 94.50 1024 1072 1168 1376 768 769 772 808 +hsync +vsync
    Modeline "800x600" 40.00 800 840 968 1056 600 601 605 628 +hsync +vsync
    Modeline "1024x576" 46.50 1024 1064 1160 1296 576 579 584 599 -hsync +vsync
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Modes "1024x768" "1024x768_85" "800x600" "1024x576"
        Virtual 1024 768
    EndSubSection
EndSection
EOF

# The server picks a free display itself and writes its number to us; it
# shares the console it was started from rather than taking one of its own.
xorg_failed() {
    echo "FAIL - the X.Org server $1; its log:"
    sed 's/^/     /' "$scratch/xorg.log" "$scratch/xorg.out" 2>/dev/null
    exit 1
}
(cd "$scratch" && exec "$xorg" -displayfd 5 -config xorg.conf -logfile "$scratch/xorg.log" -noreset \
    -nolisten tcp -novtswitch -sharevts 5>"$scratch/display" >"$scratch/xorg.out" 2>&1) &
xorg_pid=$!
for _ in $(seq 1 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || xorg_failed "did not start"
export DISPLAY=":$(head -n 1 "$scratch/display")"
for _ in $(seq 1 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || xorg_failed "did not answer on $DISPLAY"
output="$(xrandr | awk '$2 == "connected" { print $1; exit }')"
[ -n "$output" ] || xorg_failed "shows no connected output"

screen_size() { xwininfo -root | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }
set_mode() {  # set_mode NAME [WxH]: true once the screen has that size (the name's by default)
    xrandr --output "$output" --mode "$1" 2>/dev/null || return 1
    for _ in $(seq 1 50); do [ "$(screen_size)" = "${2:-$1}" ] && return 0; sleep 0.1; done
    return 1
}
set_mode 1024x768 || xorg_failed "did not take the mode 1024x768"

# The program's window, looked up anew each time: SDL makes its window anew
# when a renderer needs a window of another kind (OpenGL ES), so the first
# one seen may be gone.
window() { xdotool search --onlyvisible --name '^ORVANTE$' 2>/dev/null | tail -n 1; }

start_program() {  # start_program [ENV=VALUE...]: sets prog_pid; false when no window came
    env "$@" "$prog" >"$scratch/orvante.log" 2>&1 &
    prog_pid=$!
    fail_before="$fail"
    for _ in $(seq 1 100); do
        [ -n "$(window)" ] && return 0
        sleep 0.1
    done
    echo "FAIL - no window titled ORVANTE appeared; the program said:"
    sed 's/^/     /' "$scratch/orvante.log"
    fail=1
    return 1
}

end_program() {  # end_program LABEL: Esc ends the program with code 0
    xdotool key --window "$(window)" Escape
    local pid="$prog_pid"
    check_exit "$pid" 0 "$1: Esc ends the program" || end_processes "$pid"
    prog_pid=""
    if [ "$fail" != "$fail_before" ]; then
        echo "     the program (process $pid) said:"
        sed 's/^/     /' "$scratch/orvante.log"
    fi
}

geometry() {  # the window's place and size: X,Y WxH
    xdotool getwindowgeometry --shell "$(window)" 2>/dev/null |
        awk -F= '{ v[$1] = $2 } END { print v["X"] "," v["Y"] " " v["WIDTH"] "x" v["HEIGHT"] }'
}
wait_geometry() {  # wait_geometry "X,Y WxH": true once the window has it (5 s at most)
    for _ in $(seq 1 50); do [ "$(geometry)" = "$1" ] && return 0; sleep 0.1; done
    return 1
}
# The non-black part of the screen, as "W H X Y", once two pictures taken
# 0.2 s apart agree on it (the program has drawn frames at the new size).
content_box() {
    local previous="" box
    for _ in $(seq 1 25); do
        import -window root "$scratch/screen.png" 2>/dev/null
        box="$(convert "$scratch/screen.png" -fuzz 4% -trim -format '%w %h %X %Y' info: 2>/dev/null | tr -d '+')"
        [ -n "$box" ] && [ "$box" = "$previous" ] && { echo "$box"; return 0; }
        previous="$box"
        sleep 0.2
    done
    echo "$box"
}
near() { [ $(($1 - $2)) -le 3 ] && [ $(($2 - $1)) -le 3 ]; }  # within 3 pixels

# The desktop's size, with the renderer RENDERER ("" for SDL's own choice).
follow_size() {
    local renderer="$1" label="${1:-default} renderer"
    start_program ${renderer:+SDL_RENDER_DRIVER="$renderer"} || return
    check "$label: the window covers the 1024x768 screen" wait_geometry "0,0 1024x768"
    sleep 1
    local ref_w ref_h ref_x ref_y
    read -r ref_w ref_h ref_x ref_y <<<"$(content_box)"
    check "$label: the title's picture is drawn in the middle of the screen (${ref_w}x${ref_h}+${ref_x}+${ref_y})" \
        eval '[ "$ref_w" -gt 100 ] && [ "$ref_h" -gt 100 ] && near $((ref_x + ref_w / 2)) 512 && near $((ref_y + ref_h / 2)) 384'

    # Each new mode: the frame (4:3, as the 1024x768 screen) is scaled by r, the
    # smaller of the two ratios to 1024x768, and centred, so the picture seen
    # at the start lands at (W - 1024 r) / 2 + r x, (H - 768 r) / 2 + r y.
    local mode w h want_x want_y want_w want_h got_w got_h got_x got_y
    for mode in 800x600 1024x768 1024x576; do
        w="${mode%x*}"
        h="${mode#*x}"
        check "$label: the screen changed to $mode" set_mode "$mode"
        check "$label: the window covers the $mode screen" wait_geometry "0,0 $mode"
        check "$label: the program runs on after the change to $mode" kill -0 "$prog_pid"
        read -r want_x want_y want_w want_h <<<"$(awk -v W="$w" -v H="$h" -v x="$ref_x" -v y="$ref_y" \
            -v cw="$ref_w" -v ch="$ref_h" 'BEGIN {
                r = W / 1024; if (H / 768 < r) r = H / 768
                printf "%d %d %d %d\n", (W - 1024 * r) / 2 + r * x + 0.5, (H - 768 * r) / 2 + r * y + 0.5,
                    r * cw + 0.5, r * ch + 0.5 }')"
        read -r got_w got_h got_x got_y <<<"$(content_box)"
        check "$label: at $mode the picture lies at ${want_w}x${want_h}+${want_x}+${want_y} (seen ${got_w}x${got_h}+${got_x}+${got_y})" \
            eval 'near "$got_x" "$want_x" && near "$got_y" "$want_y" && near "$got_w" "$want_w" && near "$got_h" "$want_h"'
    done
    end_program "$label"
    set_mode 1024x768 || xorg_failed "did not take the mode 1024x768 back"
}

follow_size ""
follow_size opengles2
follow_size software

# The median gap between the last 60 presents, in microseconds, a second and a
# half after a change (the program has long taken the new rate by then).
median_gap_us() {
    sleep 1.5
    tail -n 61 "$scratch/presents" | awk 'NR > 1 { print int(($1 - p) / 1000) } { p = $1 }' | sort -n |
        awk '{ v[NR] = $1 } END { print (NR > 0 ? v[int((NR + 1) / 2)] : 0) }'
}

# The refresh rate.  The bounds leave room for a busy machine's jitter while
# telling the rates apart: 85 Hz is 11.8 ms, 60 Hz 16.7 ms.
if cc -O2 -shared -fPIC -o "$scratch/present_times.so" "$(dirname "$0")/../../bench/present_times.c" -ldl \
    2>"$scratch/cc.log"; then
    check "the screen runs 1024x768 at 85 Hz" set_mode 1024x768_85 1024x768
    if start_program LD_PRELOAD="$scratch/present_times.so" PRESENT_TIMES_FILE="$scratch/presents"; then
        for step in 85 60 85; do
            [ "$step" = 60 ] && check "the screen changed to 1024x768 at 60 Hz" set_mode 1024x768
            [ "$step" = 85 ] && check "the screen changed to 1024x768 at 85 Hz" set_mode 1024x768_85 1024x768
            gap="$(median_gap_us)"
            if [ "$step" = 85 ] && [ "$limiter" = 1 ]; then
                check "at 85 Hz the frames come no faster than the refresh (median ${gap} us)" \
                    eval '[ "$gap" -ge 11000 ] && [ "$gap" -le 20000 ]'
            elif [ "$step" = 85 ]; then
                check "at 85 Hz the frames come a refresh apart (median ${gap} us)" \
                    eval '[ "$gap" -ge 11000 ] && [ "$gap" -le 14000 ]'
            else
                check "at 60 Hz the frames come no faster than the refresh (median ${gap} us)" \
                    eval '[ "$gap" -ge 16000 ] && [ "$gap" -le 20000 ]'
            fi
        done
        end_program "after the changes of rate"
    fi
    set_mode 1024x768 || xorg_failed "did not take the mode 1024x768 back"
else
    echo "FAIL - the present timer did not build:"
    sed 's/^/     /' "$scratch/cc.log"
    fail=1
fi
exit "$fail"
