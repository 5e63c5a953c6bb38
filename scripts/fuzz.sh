#!/usr/bin/env bash
# Builds the libFuzzer target tests/fuzz_estimates with clang, AddressSanitizer
# and UndefinedBehaviorSanitizer into build-fuzz/ (the preset fuzz of
# CMakePresets.json) and runs it.
# Usage: bash scripts/fuzz.sh [seconds] [more libFuzzer options]
#   bash scripts/fuzz.sh          # one minute
#   bash scripts/fuzz.sh 1800     # half an hour
# It starts from the seed corpus tests/fuzz_corpus (the test tables' texts)
# and keeps what it finds in build-fuzz/corpus; a failing input is written
# to build-fuzz/ as crash-*, leak-*, timeout-* or oom-*. Replay one with
#   build-fuzz/tests/fuzz_estimates build-fuzz/crash-...
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
seconds=${1:-60}
shift || true

install_missing "${build_packages[@]}" clang libclang-rt-14-dev
fuzz_build="$repo/build-fuzz"
configure_preset fuzz
build_preset fuzz --target fuzz_estimates
mkdir -p "$fuzz_build/corpus"
"$fuzz_build/tests/fuzz_estimates" -max_total_time="$seconds" -max_len=4096 -timeout=5 \
    -print_final_stats=1 -artifact_prefix="$fuzz_build/" "$@" \
    "$fuzz_build/corpus" "$repo/tests/fuzz_corpus"
