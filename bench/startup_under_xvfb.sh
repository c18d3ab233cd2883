#!/usr/bin/env bash
# Start-up to the first presented frame under a virtual X server: the real game
# beside a bare SDL program that opens the same window and renderer and shows
# one frame, and optionally beside a second build of the game (an older one, to
# compare before and after).  The runs of the programs alternate round by
# round on one X server, so all figures share the machine's state.
#
# Each run is started through orvante_exec_stamp, which writes the monotonic
# time just before exec; the program appends the monotonic time of its first
# present (ORVANTE_FIRST_PRESENT_STAMP).  The game is ended as soon as its
# stamp is written.
#
# Usage: startup_under_xvfb.sh [-n RUNS] BUILD_FOLDER [OTHER_ORVANTE...]
#   BUILD_FOLDER holds orvante, orvante_exec_stamp and orvante_bare_sdl_frame
#   (with the generated data folder beside orvante).  Every OTHER_ORVANTE is
#   another build of the game, measured in the same rounds.
# The environment is passed on as it is (SDL_AUDIODRIVER and the like), except
# that the video driver is x11 on the private server.
set -u
. "$(dirname "$0")/../tools/own_lock.sh"
run_with_own_lock "$0" "$@"
. "$(dirname "$0")/../tools/private_xvfb.sh"

runs=15
if [ "${1:-}" = "-n" ]; then runs="${2:?-n needs a number}"; shift 2; fi
build="${1:?usage: startup_under_xvfb.sh [-n RUNS] BUILD_FOLDER [OTHER_ORVANTE...]}"
shift
build="$(cd "$build" && pwd)"
launcher="$build/orvante_exec_stamp"
names=(bare game)
progs=("$build/orvante_bare_sdl_frame" "$build/orvante")
i=1
for other in "$@"; do
    names+=("other$i")
    progs+=("$(cd "$(dirname "$other")" && pwd)/$(basename "$other")")
    i=$((i + 1))
done
for p in "$launcher" "${progs[@]}"; do
    [ -x "$p" ] || { echo "missing program: $p" >&2; exit 1; }
done

export SDL_VIDEODRIVER=x11
unset WAYLAND_DISPLAY

measuring_scratch startup || exit 1

start_private_xvfb "$work" || exit 1

# run_once PROGRAM -> prints milliseconds from exec to the first present
run_once() {
    local stamp="$work/stamp" lines=0
    rm -f "$stamp"
    "$launcher" "$stamp" "$1" >/dev/null 2>"$work/stderr" &
    prog_pid=$!
    for _ in $(seq 1 2000); do
        lines=$({ wc -l <"$stamp"; } 2>/dev/null || echo 0)
        [ "$lines" -ge 2 ] && break
        kill -0 "$prog_pid" 2>/dev/null || break
        sleep 0.005
    done
    kill "$prog_pid" 2>/dev/null
    wait "$prog_pid" 2>/dev/null
    prog_pid=""
    lines=$({ wc -l <"$stamp"; } 2>/dev/null || echo 0)
    if [ "$lines" -lt 2 ]; then
        echo "no frame from $1:" >&2
        cat "$work/stderr" >&2
        return 1
    fi
    awk 'NR == 1 { t0 = $1 } NR == 2 { printf "%.1f\n", ($1 - t0) / 1e6 }' "$stamp"
}

echo "load average before: $(cut -d ' ' -f 1-3 /proc/loadavg)"
# One warm-up run of each (page cache, font cache), not counted.
for p in "${progs[@]}"; do run_once "$p" >/dev/null || exit 1; done

count=${#progs[@]}
for r in $(seq 1 "$runs"); do
    for k in $(seq 0 $((count - 1))); do
        j=$(((k + r) % count))  # the order turns each round
        ms="$(run_once "${progs[$j]}")" || exit 1
        echo "$ms" >>"$work/${names[$j]}"
    done
done

median() { sort -g "$1" | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo "load average after:  $(cut -d ' ' -f 1-3 /proc/loadavg)"
bare="$(median "$work/bare")"
echo "exec to first present, $runs runs each, milliseconds (median  min  max)"
for k in $(seq 0 $((count - 1))); do
    f="$work/${names[$k]}"
    m="$(median "$f")"
    printf '%-8s %8s %8s %8s   x%s of bare   %s\n' "${names[$k]}" "$m" "$(sort -g "$f" | head -n 1)" \
        "$(sort -g "$f" | tail -n 1)" "$(awk -v a="$m" -v b="$bare" 'BEGIN { printf "%.2f", a / b }')" \
        "${progs[$k]}"
done
