#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through CTest
# on Qt's offscreen platform, so no display is needed. Then builds the tests
# once more with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs them there too: any report fails the run.
# KESTROVA_SANITIZE=0 bash scripts/test.sh skips the sanitized run.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

# The validators the desktop entry and the metainfo are checked with.
install_missing "${build_packages[@]}" desktop-file-utils appstream
build_project
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)"

if [ "${KESTROVA_SANITIZE:-1}" != 0 ]; then
    echo "Again with AddressSanitizer and UndefinedBehaviorSanitizer:"
    cmake -S "$repo" -B "$repo/build-asan" -DCMAKE_BUILD_TYPE=Debug -DKESTROVA_SANITIZE=ON >/dev/null
    cmake --build "$repo/build-asan" --parallel "$(nproc)" --target kestrova_tests
    cd "$repo/build-asan"
    ctest --output-on-failure --parallel "$(nproc)"
fi
