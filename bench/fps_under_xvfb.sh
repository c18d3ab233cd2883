#!/usr/bin/env bash
# Frames per second of the real program on its title under a virtual X
# server: 3000 frames after a short warm-up, timed at the renderer's presents
# (present_times.c is preloaded; the program is not changed).  Each program
# given runs at the display's own refresh and with the refresh taken as
# 144 Hz and 75 Hz (ORVANTE_REFRESH_HZ), so a build and an older one can be
# compared in one run.
# Usage: fps_under_xvfb.sh PATH/TO/orvante [PATH/TO/other/orvante ...]
set -u
. "$(dirname "$0")/../tools/own_lock.sh"
run_with_own_lock "$0" "$@"
. "$(dirname "$0")/../tools/private_xvfb.sh"
[ $# -ge 1 ] || { echo "usage: $0 PATH/TO/orvante [...]" >&2; exit 2; }
here="$(cd "$(dirname "$0")" && pwd)"
frames="${FPS_FRAMES:-3000}"
warmup=120

measuring_scratch fps || exit 1

cc -O2 -shared -fPIC -o "$work/present_times.so" "$here/present_times.c" -ldl || exit 1

export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11
unset WAYLAND_DISPLAY
start_private_xvfb "$work" || exit 1

# measure PROGRAM RATE: prints "fps median-interval-ms" of one run.
measure() {
    local prog="$1" rate="$2" log="$work/times"
    rm -f "$log"
    if [ "$rate" = display ]; then
        env -u ORVANTE_REFRESH_HZ LD_PRELOAD="$work/present_times.so" PRESENT_TIMES_FILE="$log" \
            "$prog" >/dev/null 2>&1 &
    else
        env ORVANTE_REFRESH_HZ="$rate" LD_PRELOAD="$work/present_times.so" PRESENT_TIMES_FILE="$log" \
            "$prog" >/dev/null 2>&1 &
    fi
    prog_pid=$!
    local need=$((warmup + frames + 1)) waited=0
    while [ ! -f "$log" ] || [ "$(wc -l <"$log")" -lt "$need" ]; do
        kill -0 "$prog_pid" 2>/dev/null || break
        sleep 0.5
        waited=$((waited + 1))
        [ "$waited" -gt 400 ] && break
    done
    kill "$prog_pid" 2>/dev/null
    wait "$prog_pid" 2>/dev/null
    prog_pid=""
    local count
    count="$(wc -l <"$log" 2>/dev/null || echo 0)"
    if [ "$count" -lt "$need" ]; then echo "too-few-frames($count) -"; return; fi
    sed -n "$((warmup + 1)),$((warmup + frames + 1))p" "$log" >"$work/window"
    local fps median
    fps="$(awk -v n="$frames" 'NR == 1 { a = $1 } NR == n + 1 { printf "%.3f", n * 1e9 / ($1 - a) }' "$work/window")"
    median="$(awk 'NR > 1 { print $1 - p } { p = $1 }' "$work/window" | sort -n |
              awk -v n="$frames" 'NR == int(n / 2) { printf "%.3f", $1 / 1e6 }')"
    echo "$fps $median"
}

printf "%-48s %-8s %10s %12s\n" program refresh fps median-ms
for prog in "$@"; do
    for rate in ${FPS_RATES:-display 144 75}; do
        read -r fps median < <(measure "$prog" "$rate")
        printf "%-48s %-8s %10s %12s\n" "$prog" "$rate" "$fps" "$median"
    done
done
# The figures mean little on a busy machine: say how busy it was.
echo "load average: $(cut -d ' ' -f 1-3 /proc/loadavg), $(nproc) cores"
