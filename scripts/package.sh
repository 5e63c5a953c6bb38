#!/usr/bin/env bash
# Installs what is missing, builds everything and makes a Debian package of what
# `cmake --install` puts in place: build/kestrovas_<version>_<architecture>.deb.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

# dpkg-shlibdeps (in dpkg-dev) works out the package's dependencies; CPack finds the programs
# to give it with file.
install_missing "${build_packages[@]}" dpkg-dev file
build_project
cd "$build"
cpack -G DEB
