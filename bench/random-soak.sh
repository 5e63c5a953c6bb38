#!/usr/bin/env bash
# The long random-use soak: a million actions (or as many as asked) drawn from a seed, on Qt's
# offscreen platform, in the sanitizers' absence (the short one in the tests runs under them).
# Each program life, from its start to its main window's close, is a process of its own, as
# when a user starts the program again. It prints the progress every 50,000 actions (with the
# life's peak and present resident memory and the heap in use), then the actions per second,
# how many lives ran past a warm-up of 2,000 actions and how far the heap in use at a quiet
# moment (16 MiB at most over the warm-up's most) and the peak memory grew after it, what the
# run reached, and the heap in use as each life closed the program with all its windows. A finding is cut down to the shortest run that still fails and printed
# for --replay; the run then ends with 1.
# Usage: bash bench/random-soak.sh [actions [seed]]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/setup.sh"
actions=${1:-1000000}
seed=${2:-11}

install_missing "${build_packages[@]}"
build_project --target kestrova_soak >/dev/null
QT_QPA_PLATFORM=offscreen "$build/tests/kestrova_soak" --seed "$seed" --actions "$actions" \
    --warm-up 2000 --memory-growth 16384 --progress 50000 2>&1 |
    grep --line-buffered -v -e "does not support" -e "XDG_RUNTIME_DIR" -e "libpng error: Read Error"
