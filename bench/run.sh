#!/usr/bin/env bash
# Measures start-up time (from exec to the first paint of the shown window)
# and peak memory of the program against a bare Qt program that shows one
# maximized window, alternating the two, and prints medians and ratios.
# Usage: bench/run.sh [runs]   (builds first; uses the display if there is
# one, otherwise Qt's offscreen platform)
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=${1:-30}
cmake -S "$repo" -B "$repo/build" >/dev/null
cmake --build "$repo/build" --target startup_bench --parallel "$(nproc)" >/dev/null
bench="$repo/build/bench/startup_bench"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    export QT_QPA_PLATFORM=offscreen
fi

measure() { # mode -> "nanoseconds kib"
    local start shown kib
    start=$(date +%s%N)
    read -r shown kib < <("$bench" "$1" 2>/dev/null)
    echo "$((shown - start)) $kib"
}

declare -a bare_ns bare_kib text_ns text_kib app_ns app_kib
measure bare >/dev/null; measure app >/dev/null # warm the caches
for ((i = 0; i < runs; i++)); do
    read -r ns kib < <(measure bare); bare_ns+=("$ns"); bare_kib+=("$kib")
    read -r ns kib < <(measure bare-text); text_ns+=("$ns"); text_kib+=("$kib")
    read -r ns kib < <(measure app); app_ns+=("$ns"); app_kib+=("$kib")
done

median() { printf '%s\n' "$@" | sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
bn=$(median "${bare_ns[@]}"); an=$(median "${app_ns[@]}")
bk=$(median "${bare_kib[@]}"); ak=$(median "${app_kib[@]}")
tn=$(median "${text_ns[@]}"); tk=$(median "${text_kib[@]}")
echo "platform: ${QT_QPA_PLATFORM:-xcb (display $DISPLAY)}, runs: $runs each"
awk -v bn="$bn" -v an="$an" -v bk="$bk" -v ak="$ak" -v tn="$tn" -v tk="$tk" 'BEGIN {
    printf "start-up  bare %.1f ms   bare with text %.1f ms   program %.1f ms   ratio to bare %.3f, to bare with text %.3f\n", bn/1e6, tn/1e6, an/1e6, an/bn, an/tn
    printf "peak RSS  bare %.1f MiB  bare with text %.1f MiB  program %.1f MiB  difference to bare %+.2f MiB, to bare with text %+.2f MiB\n", bk/1024, tk/1024, ak/1024, (ak-bk)/1024, (ak-tk)/1024
}'
