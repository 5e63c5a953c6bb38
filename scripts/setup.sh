#!/usr/bin/env bash
# Installs the Debian 12 packages given as arguments that are not there yet,
# and configures, builds and tests the project with the presets of
# CMakePresets.json. Sourced by start.sh, test.sh, package.sh, fuzz.sh and
# bench/run.sh.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$repo/build"

install_missing() {
    local missing=()
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            as_root=(sudo)
        else
            echo "These packages are missing: ${missing[*]}" >&2
            echo "Install them as root (apt-get install ${missing[*]}) or install sudo, then run this again." >&2
            exit 1
        fi
    fi
    echo "Installing ${missing[*]} ..."
    "${as_root[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Each build is a preset of CMakePresets.json: default (build/), sanitized (build-asan/) and
# fuzz (build-fuzz/). CMake and CTest look for the presets in the folder they run in.
configure_preset() { # preset
    (cd "$repo" && cmake --preset "$1" >/dev/null)
}
build_preset() { # preset [more cmake --build options]
    local preset=$1
    shift
    (cd "$repo" && cmake --build --preset "$preset" --parallel "$(nproc)" "$@")
}
test_preset() { # preset [more ctest options]
    local preset=$1
    shift
    (cd "$repo" && ctest --preset "$preset" --parallel "$(nproc)" "$@")
}

build_project() {
    # Once configured, the build itself configures again when a CMakeLists.txt changes.
    if [ ! -f "$build/CMakeCache.txt" ]; then
        configure_preset default
    fi
    build_preset default "$@"
}

# What building and testing need; fonts-liberation2 stands in for the screens' font,
# qt6-image-formats-plugins reads TIFF and WebP photographs, and libeigen3-dev is Eigen's headers.
build_packages=(cmake make g++ qt6-base-dev fonts-liberation2 qt6-image-formats-plugins
    libeigen3-dev)
