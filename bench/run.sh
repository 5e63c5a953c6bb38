#!/usr/bin/env bash
# Start-up benchmark: the program against the floor, a bare program of its
# own that links nothing but Qt (one maximized window with a label and a
# button), on an X server (Xvfb with the openbox window manager, both started
# here on a free display) and on Qt's offscreen platform. For each platform it
# prints:
#   - start-up, from exec to the mapping of the shown window and to its first
#     painted frame: medians of N program/floor pairs, run back to back in
#     alternating order, and the median of the pairs' ratios; and the same for
#     N pairs of the floor against itself in the same run, which shows how far
#     the machine's noise alone moves that ratio;
#   - peak resident memory at that frame;
#   - click latency, from a click to the painted frame, medians of N runs
#     alternating with the floor's own opening of a second maximized window;
# and the instruction counts (callgrind, the program's own process; on X the
# server's and the window manager's work is not in them): of the whole run of
# both and of the introduction screen shown alone, and offscreen of each click.
# Usage: bash bench/run.sh [pairs [folder]]
#   pairs: default 21; folder: where to keep the raw measurements, if wanted.
#   KESTROVA_BENCH_SCALE=2 runs both programs at twice the size (QT_SCALE_FACTOR), as on a
#   high-density screen.
# It installs what is missing and builds startup_bench and startup_floor first.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/setup.sh"
pairs=${1:-21}
keep=${2:-}
export QT_SCALE_FACTOR=${KESTROVA_BENCH_SCALE:-1}

install_missing "${build_packages[@]}" xvfb openbox x11-utils valgrind
build_project --target startup_bench startup_floor >/dev/null
bench="$build/bench/startup_bench"
floor="$build/bench/startup_floor"

work=$(mktemp -d)
server_pids=()
cleanup() {
    for pid in "${server_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    if [ -n "$keep" ]; then mkdir -p "$keep" && cp "$work"/*.startup "$work"/*.clicks "$keep"/ 2>/dev/null; fi
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks the first free display and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
server_pids+=($!)
for ((t = 0; t < 100; t++)); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
display=":$(head -n1 "$work/display")"
DISPLAY=$display openbox >"$work/openbox.log" 2>&1 &
server_pids+=($!)
for ((t = 0; t < 100; t++)); do
    DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done

# The command of each mode: the program's from startup_bench, the floor's from startup_floor.
command_of() { # mode
    case $1 in
    floor) echo "$floor" ;;
    floor-clicks) echo "$floor clicks" ;;
    *) echo "$bench $1" ;;
    esac
}

run_bench() { # platform mode
    local command
    read -r -a command <<<"$(command_of "$2")"
    if [ "$1" = xcb ]; then
        DISPLAY=$display QT_QPA_PLATFORM=xcb "${command[@]}" 2>/dev/null
    else
        env -u DISPLAY QT_QPA_PLATFORM=offscreen "${command[@]}" 2>/dev/null
    fi
}

startup() { # platform mode label -> appends "label mapped-nanoseconds frame-nanoseconds kib"
    local start mapped frame kib
    start=${EPOCHREALTIME/[.,]/}
    read -r mapped frame kib < <(run_bench "$1" "$2") || { echo "$2 failed on $1" >&2; exit 1; }
    echo "$3 $((mapped - start * 1000)) $((frame - start * 1000)) $kib" >>"$work/$1.startup"
}

clicks() { # platform mode label -> appends "label:click nanoseconds" per click
    run_bench "$1" "$2" | sed "s/^/$3:/" >>"$work/$1.clicks"
}

median_of_lines() {
    sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}

# Median of the values of column $3 of the rows whose first column is $2, in file $1.
median() {
    awk -v key="$2" -v col="$3" '$1 == key {print $col}' "$1" | median_of_lines
}

# Median of the ratios of column $4 of the i-th rows labelled $2 to the i-th rows labelled $3,
# in file $1 (column 2 when $4 is not given).
median_ratio() {
    awk -v a="$2" -v b="$3" -v col="${4:-2}" '$1 == a {x[++i] = $col} $1 == b {y[++j] = $col}
        END {for (k = 1; k <= i && k <= j; k++) print x[k] / y[k]}' "$1" | median_of_lines
}

for platform in xcb offscreen; do
    startup "$platform" program warm-up
    startup "$platform" floor warm-up
    for ((i = 0; i < pairs; i++)); do
        # Each pair runs back to back, in turn one way round and the other.
        if ((i % 2 == 0)); then
            startup "$platform" program program; startup "$platform" floor floor
            startup "$platform" floor floor-a; startup "$platform" floor floor-b
        else
            startup "$platform" floor floor; startup "$platform" program program
            startup "$platform" floor floor-b; startup "$platform" floor floor-a
        fi
    done
    for ((i = 0; i < pairs; i++)); do
        if ((i % 2 == 0)); then
            clicks "$platform" program-clicks program; clicks "$platform" floor-clicks floor
        else
            clicks "$platform" floor-clicks floor; clicks "$platform" program-clicks program
        fi
    done
done

instructions() { # platform mode -> instructions of the whole run, in the program's own process
    local display_env=(env -u DISPLAY) command
    [ "$1" = xcb ] && display_env=(env DISPLAY="$display")
    read -r -a command <<<"$(command_of "$2")"
    "${display_env[@]}" QT_QPA_PLATFORM="$1" valgrind --tool=callgrind \
        --callgrind-out-file="$work/callgrind.$1.$2" "${command[@]}" >/dev/null 2>"$work/valgrind.$1.$2"
    # Only the program's own process: on X a child it forks (the session bus's autolaunch, where
    # no bus runs) reports its own count first, which starts with the parent's up to the fork.
    local pid
    pid=$(sed -n '1s/^==\([0-9]*\)==.*/\1/p' "$work/valgrind.$1.$2")
    sed -n "s/^==$pid== Collected : \([0-9]*\).*/\1/p" "$work/valgrind.$1.$2"
}
click_instructions() { # mode -> one line per click: name, instructions from the click to its frame
    local out="$work/callgrind.$1" n command
    read -r -a command <<<"$(command_of "$1")"
    env -u DISPLAY QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --instr-atstart=no \
        --callgrind-out-file="$out" "${command[@]}" >/dev/null 2>&1
    for ((n = 1; n < 100; n++)); do
        [ -f "$out.$n" ] || break
        echo "$(sed -n 's/^desc: Trigger: Client Request: //p' "$out.$n") $(sed -n 's/^totals: //p' "$out.$n")"
    done
}
declare -A ir
for platform in offscreen xcb; do
    for mode in floor intro program; do ir[$platform.$mode]=$(instructions "$platform" "$mode"); done
done

click_ir=$( (click_instructions program-clicks; click_instructions floor-clicks))

echo "pairs: $pairs; X server: Xvfb 1280x800x24 with openbox; scale: $QT_SCALE_FACTOR"
for platform in xcb offscreen; do
    s="$work/$platform.startup" c="$work/$platform.clicks"
    echo
    echo "## $platform"
    for column in 2 3; do
        what="mapped window"
        [ $column = 3 ] && what="first frame  "
        awk -v what="$what" \
            -v p="$(median "$s" program $column)" -v f="$(median "$s" floor $column)" \
            -v r="$(median_ratio "$s" program floor $column)" \
            -v rr="$(median_ratio "$s" floor-a floor-b $column)" 'BEGIN {
            printf "start-up to the %s   floor %.1f ms   program %.1f ms   median of the pair ratios: program/floor %.3f, floor/floor %.3f\n",
                what, f / 1e6, p / 1e6, r, rr
        }'
    done
    awk -v pk="$(median "$s" program 4)" -v fk="$(median "$s" floor 4)" 'BEGIN {
        printf "peak RSS   floor %.1f MiB  program %.1f MiB  difference %+.2f MiB\n",
            fk / 1024, pk / 1024, (pk - fk) / 1024
    }'
    echo "click latency, from the click to the painted frame, median ms (a first opening also"
    echo "against the floor's first opening of a maximized window):"
    floor_first=$(median "$c" floor:window-first 2)
    cut -d' ' -f1 "$c" | awk '!seen[$0]++' | while read -r click; do
        median "$c" "$click" 2 | awk -v c="$click" -v f="$floor_first" '{
            printf "  %-32s %7.2f", c, $1 / 1e6
            if (c ~ /^program:.*-first$/) printf "   %+7.2f", ($1 - f) / 1e6
            printf "\n"
        }'
    done
    if grep -q -- ' -1$' "$c"; then echo "  (some clicks painted no frame within 5 s)"; fi
    awk -v p="${ir[$platform.program]}" -v f="${ir[$platform.floor]}" -v i="${ir[$platform.intro]}" 'BEGIN {
        printf "instructions (callgrind, whole run)   floor %.1f M   program %.1f M   program/floor %.3f\n",
            f / 1e6, p / 1e6, p / f
        printf "  the introduction screen alone %.1f M: the other 22 screens cost %.1f M\n",
            i / 1e6, (p - i) / 1e6
    }'
done
echo
echo "instructions of each click, from the click to its frame (callgrind, offscreen, millions):"
echo "$click_ir" | awk '{printf "  %-32s %7.1f\n", $1, $2 / 1e6}'
