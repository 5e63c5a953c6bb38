#!/usr/bin/env bash
# Starts the program: installs what is missing and builds it first, which after the first run
# takes seconds. Without a display it says so at once and shows how to use a virtual one.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "There is no display to show the program on." >&2
    # What the virtual display below needs.
    install_missing xvfb xauth
    echo "Start it on a virtual display instead:" >&2
    echo "    xvfb-run -a -s '-screen 0 1280x800x24' bash $(printf '%q' "$repo/scripts/start.sh")" >&2
    exit 1
fi

packages=("${build_packages[@]}")
# Qt's platform plugin for Wayland; X11's comes with Qt itself.
if [ -n "${WAYLAND_DISPLAY:-}" ]; then
    packages+=(qt6-wayland)
fi
install_missing "${packages[@]}"
build_project --target kestrovas
exec "$build/shell/kestrovas" "$@"
