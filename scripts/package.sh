#!/usr/bin/env bash
# Installs what is missing, builds everything and makes a Debian package of what
# `cmake --install` puts in place: build/kestrovas_<version>_<architecture>.deb. lintian then
# checks the package, and any error it reports fails the script.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

# dpkg-shlibdeps (in dpkg-dev) works out the package's dependencies; CPack finds the programs
# to give it with file.
install_missing "${build_packages[@]}" dpkg-dev file lintian
build_project
cd "$build"
cpack -G DEB
version=$(sed -n 's/^project(Kestrovas VERSION \([^ ]*\) .*/\1/p' "$repo/CMakeLists.txt")
package="$build/kestrovas_${version}_$(dpkg --print-architecture).deb"
# Its warnings and notes are shown too; only an error fails.
echo "Checking $(basename "$package") with lintian ..."
lintian --fail-on error "$package"
echo "lintian found no error in $(basename "$package")."
