#!/usr/bin/env bash
# Builds a libFuzzer target with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz/ (the preset fuzz of
# CMakePresets.json) and runs it.
# Usage: bash scripts/fuzz.sh [seconds] [target] [more libFuzzer options]
#   bash scripts/fuzz.sh             # the estimates' target for a minute
#   bash scripts/fuzz.sh 1800        # half an hour
#   bash scripts/fuzz.sh 600 photo   # opening a photograph, ten minutes
# The targets: estimates (tests/fuzz_estimates, the default), whose seed
# corpus tests/fuzz_corpus holds the test tables' texts, and photo
# (tests/fuzz_photo), whose seeds in tests/fuzz_photo_corpus are small files
# of each kind a photograph's loader meets. What a target finds is kept in
# build-fuzz/corpus (estimates) or build-fuzz/photo-corpus; a failing input is
# written to build-fuzz/ as crash-*, leak-*, timeout-* or oom-* (photo-crash-*
# and so on for photo). Replay one with
#   build-fuzz/tests/fuzz_estimates build-fuzz/crash-...
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
seconds=${1:-60}
shift || true
target=estimates
if [ $# -gt 0 ] && [[ $1 != -* ]]; then
    target=$1
    shift
fi
fuzz_build="$repo/build-fuzz"
case $target in
estimates) corpus="$fuzz_build/corpus" prefix="$fuzz_build/" seeds=fuzz_corpus max_len=4096 ;;
photo) corpus="$fuzz_build/photo-corpus" prefix="$fuzz_build/photo-" seeds=fuzz_photo_corpus
    max_len=16384 ;;
*)
    echo "No fuzz target $target: estimates or photo." >&2
    exit 1
    ;;
esac

install_missing "${build_packages[@]}" clang libclang-rt-14-dev
configure_preset fuzz
build_preset fuzz --target "fuzz_$target"
mkdir -p "$corpus"
"$fuzz_build/tests/fuzz_$target" -max_total_time="$seconds" -max_len="$max_len" -timeout=5 \
    -print_final_stats=1 -artifact_prefix="$prefix" "$@" "$corpus" "$repo/tests/$seeds"
