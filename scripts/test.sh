#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through CTest
# on Qt's offscreen platform, so no display is needed. Then builds the tests once
# more with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/
# and runs them there too: any report fails the run. The builds and test runs
# are the presets default and sanitized of CMakePresets.json.
# KESTROVA_SANITIZE=0 bash scripts/test.sh skips the sanitized run.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

# The validators the desktop entry and the metainfo are checked with.
install_missing "${build_packages[@]}" desktop-file-utils appstream

build_project
test_preset default

if [ "${KESTROVA_SANITIZE:-1}" != 0 ]; then
    echo "Again with AddressSanitizer and UndefinedBehaviorSanitizer:"
    configure_preset sanitized
    build_preset sanitized
    test_preset sanitized
fi
