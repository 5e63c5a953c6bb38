#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

install_missing "${build_packages[@]}" xvfb xauth
build_project --target kestrovas

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "There is no display to show the program on." >&2
    echo "Start it on a virtual display instead:" >&2
    echo "    xvfb-run -a -s '-screen 0 1280x800x24' bash scripts/start.sh" >&2
    exit 1
fi
exec "$build/shell/kestrovas"
