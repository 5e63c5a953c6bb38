#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through CTest
# on Qt's offscreen platform, so no display is needed.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

# The validators the desktop entry and the metainfo are checked with.
install_missing "${build_packages[@]}" desktop-file-utils appstream
build_project
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)"
