#!/usr/bin/env bash
# Cross-builds the program for 64-bit Windows, tests it under Wine and packs it.
#
# Installs what is missing, fetches the source of the Qt this machine has (Debian's own source
# packages, with Debian's patches), cross-builds the Qt modules the program needs and Qt's TIFF
# and WebP readers with MinGW-w64 into a cache outside the tree, builds the program and its
# tests against that Qt, runs the tests under Wine on Qt's offscreen platform, and makes in
# build-windows/:
#     kestrovas-<version>-windows-x64.zip        the portable program, unpacked and run anywhere
#     kestrovas-<version>-windows-x64-setup.exe  an installer for the current user alone
# The installer is then tried under Wine, installed and uninstalled in a Wine prefix of its own
# (scripts/check-windows-installer.sh).
#
# The first run builds Qt, which takes long (see README.md); later runs reuse the cache,
# ${XDG_CACHE_HOME:-~/.cache}/kestrovas/qt-<Qt version>-mingw64. An interrupted Qt build goes on
# where it stopped. KESTROVA_QT_CACHE names another cache folder.
#
# Every build and the tests run as many jobs at once as the machine has cores; KESTROVA_JOBS=n
# runs n (KESTROVA_JOBS=2 bash scripts/package-windows.sh), to leave the rest to other work.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

jobs=${KESTROVA_JOBS:-$(nproc)}
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
    echo "KESTROVA_JOBS must be a whole number of jobs, 1 or more, not \"$jobs\"." >&2
    exit 2
fi

out="$repo/build-windows"
triplet=x86_64-w64-mingw32

# The compilers and their runtime, Wine for the tests, NSIS for the installer, an X server
# (xvfb) and xwininfo (x11-utils) to see the installed program's window, and dpkg-dev, with
# which apt-get source unpacks Qt's source and applies Debian's patches.
install_missing "${build_packages[@]}" qt6-base-dev-tools ninja-build dpkg-dev mingw-w64 \
    wine wine64 fonts-wine nsis zip xvfb x11-utils

debian_qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
qt_version=${debian_qt_version#*:}
qt_version=${qt_version%%[+~-]*}
cache=${KESTROVA_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kestrovas/qt-$qt_version-mingw64}
qt_prefix="$cache/prefix"
mkdir -p "$cache"

# Builds that take long run at the lowest priority, beside whatever else the machine does.
low_priority=(nice -n 19)
if command -v ionice >/dev/null 2>&1; then
    low_priority+=(ionice -c 3)
fi

seconds_since() { # start (from date +%s)
    local elapsed=$(($(date +%s) - $1))
    printf '%dm%02ds' $((elapsed / 60)) $((elapsed % 60))
}

# ---------------------------------------------------------------------------------------------
# Qt's source: Debian's source package of the installed Qt, fetched with a private apt
# configuration in the cache. Its source entries are the system's own Debian entries with the
# type deb-src, so no archive's address is written here and the system's configuration stays
# as it is.

private_apt_sources() { # writes deb-src entries for the system's release to stdout
    local codename
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    [ -n "$codename" ] || {
        echo "/etc/os-release names no release." >&2
        exit 1
    }
    local files=()
    [ -f /etc/apt/sources.list ] && files+=(/etc/apt/sources.list)
    for file in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] && files+=("$file")
    done
    # One-line entries become one-line deb-src entries, deb822 stanzas deb822 stanzas; only the
    # entries of the system's release (its suites, -updates, -security) are taken.
    awk -v codename="$codename" '
        function release_suite(suite) { return suite ~ ("^" codename "($|-)") }
        FILENAME ~ /\.list$/ {
            if ($1 != "deb") next
            field = 2
            if ($2 ~ /^\[/) { while ($field !~ /\]$/) field++; field++ }
            if (!release_suite($(field + 1))) next
            sub(/^deb[ \t]+/, "deb-src ")
            print
            next
        }
        function flush() {
            if (types ~ /(^| )deb( |$)/ && suites != "") {
                n = split(suites, list, " ")
                kept = ""
                for (i = 1; i <= n; i++) if (release_suite(list[i])) kept = kept " " list[i]
                if (kept != "") {
                    print "Types: deb-src"
                    printf "%s", rest
                    print "Suites:" kept
                    print ""
                }
            }
            types = ""; suites = ""; rest = ""
        }
        FNR == 1 && NR != 1 { flush() }
        /^[ \t]*#/ { next }
        /^[ \t]*$/ { flush(); next }
        /^Types:/ { sub(/^Types:[ \t]*/, ""); types = $0; next }
        /^Suites:/ { sub(/^Suites:[ \t]*/, ""); suites = $0; next }
        /^Enabled:[ \t]*no/ { types = ""; next }
        { rest = rest $0 "\n" }
        END { flush() }
    ' "${files[@]}"
}

fetch_debian_source() { # package version folder: unpacks Debian's source package into folder
    local package=$1 package_version=$2 folder=$3
    local apt="$cache/apt" download="$folder.download"
    rm -rf "$apt" "$folder" "$download"
    mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/sources.list.d" "$download"
    # deb822 and one-line entries go to one file each; apt reads both kinds from the folder.
    private_apt_sources >"$apt/entries"
    if [ ! -s "$apt/entries" ]; then
        echo "The system's apt sources name no entry for its release; $package's source cannot be fetched." >&2
        exit 1
    fi
    grep '^deb-src ' "$apt/entries" >"$apt/sources.list.d/release.list" || true
    grep -v '^deb-src ' "$apt/entries" >"$apt/sources.list.d/release.sources" || true
    local options=(
        -o "Dir::Etc::SourceList=/dev/null"
        -o "Dir::Etc::SourceParts=$apt/sources.list.d"
        -o "Dir::State::Lists=$apt/lists"
        -o "Dir::Cache=$apt/cache"
        -o "APT::Sandbox::User=$(id -un)"
        -o "Debug::NoLocking=1"
    )
    echo "Fetching the source of $package $package_version ..."
    apt-get "${options[@]}" update -qq
    (cd "$download" && apt-get "${options[@]}" source -qq --download-only \
        "$package=$package_version")
    # dpkg-source applies Debian's patches as it unpacks. apt has checked the files against the
    # signed archive index already, so its complaint about the unknown key of the .dsc is noise.
    (cd "$download" && dpkg-source -x ./*.dsc "$folder" >"$download/unpack.log" 2>&1) || {
        cat "$download/unpack.log" >&2
        exit 1
    }
    rm -rf "$download"
}

# ---------------------------------------------------------------------------------------------
# Qt for Windows: shared libraries, Qt's own copies of zlib, libpng, libjpeg (the photographs the
# check window opens are mostly JPEG), pcre2, harfbuzz and md4c.
# The Windows platform draws text with DirectWrite; Qt's own FreeType is built only because the
# offscreen platform, on which the tests run, draws with it. Left out what the program does not use. Two features stay as they
# must: tablet events are off, because the repacked source has no wintab.h, and direct2d stays
# on, because the Windows platform plugin uses its DirectWrite font database without it too.
qt_features=(
    -DFEATURE_dbus=OFF -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_printsupport=OFF
    -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF
    -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF
    -DFEATURE_fontconfig=OFF -DFEATURE_icu=OFF -DFEATURE_zstd=OFF
    -DFEATURE_jpeg=ON -DFEATURE_system_jpeg=OFF -DFEATURE_tabletevent=OFF -DFEATURE_accessibility=ON
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_freetype=ON -DFEATURE_system_freetype=OFF
)
# What the cache was made from; a cache made otherwise is built again.
qt_recipe="qt6-base $debian_qt_version; ${qt_features[*]}"

build_qt() {
    local build="$cache/build" start
    start=$(date +%s)
    if [ ! -f "$cache/source/CMakeLists.txt" ]; then
        fetch_debian_source qt6-base "$debian_qt_version" "$cache/source"
        rm -rf "$build"
    fi
    # Qt records its toolchain file; a copy in the cache keeps the cache usable from any clone.
    cp "$repo/cmake/mingw64.cmake" "$cache/mingw64.cmake"
    if [ ! -f "$build/build.ninja" ] || [ "$(cat "$build/recipe" 2>/dev/null)" != "$qt_recipe" ]; then
        rm -rf "$build"
        mkdir -p "$build"
        echo "Configuring Qt $qt_version for Windows (log: $build/configure.log) ..."
        "${low_priority[@]}" cmake -S "$cache/source" -B "$build" -G Ninja \
            -DCMAKE_TOOLCHAIN_FILE="$cache/mingw64.cmake" \
            -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_INSTALL_PREFIX="$qt_prefix" \
            -DQT_HOST_PATH=/usr \
            -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/"$(dpkg-architecture -qDEB_HOST_MULTIARCH)"/cmake \
            -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
            "${qt_features[@]}" >"$build/configure.log" 2>&1 || {
            tail -40 "$build/configure.log" >&2
            echo "Configuring Qt failed; the whole log is $build/configure.log" >&2
            exit 1
        }
        echo "$qt_recipe" >"$build/recipe"
    fi
    echo "Building Qt $qt_version for Windows at the lowest priority (log: $build/build.log);"
    echo "the first time this takes long, an interrupted build goes on where it stopped ..."
    "${low_priority[@]}" cmake --build "$build" --parallel "$jobs" >>"$build/build.log" 2>&1 || {
        tail -40 "$build/build.log" >&2
        echo "Building Qt failed; the whole log is $build/build.log" >&2
        exit 1
    }
    rm -rf "$qt_prefix"
    cmake --install "$build" >"$build/install.log" 2>&1 || {
        tail -40 "$build/install.log" >&2
        echo "Installing Qt into the cache failed; the whole log is $build/install.log" >&2
        exit 1
    }
    # Qt's licence texts go with the program.
    mkdir -p "$qt_prefix/licenses"
    cp "$cache/source/LICENSES/"*.txt "$qt_prefix/licenses/" 2>/dev/null || true
    cp "$cache/source/debian/copyright" "$qt_prefix/licenses/debian-copyright.txt"
    echo "$qt_recipe" >"$qt_prefix/recipe"
    # The installed Qt is all later runs need: the source, its download and the build go.
    rm -rf "$build" "$cache/source"
    echo "Qt $qt_version for Windows built in $(seconds_since "$start"), into $qt_prefix"
}

# Qt's TIFF and WebP readers, from Debian's qt6-imageformats source with the libtiff and libwebp
# it bundles, built against the Qt above; their DLLs go into its plugins. The other readers
# of that source are not needed: the photographs come as JPEG, PNG, TIFF, WebP, GIF or BMP.
imageformats_version=$(dpkg-query -W -f='${source:Version}' qt6-image-formats-plugins)
imageformats_recipe="qt6-imageformats $imageformats_version; tiff, webp"

build_imageformats() {
    local source="$cache/imageformats-source" build="$cache/imageformats-build" start
    start=$(date +%s)
    [ -f "$source/CMakeLists.txt" ] ||
        fetch_debian_source qt6-imageformats "$imageformats_version" "$source"
    rm -rf "$build"
    mkdir -p "$build"
    echo "Building Qt's TIFF and WebP readers for Windows (log: $build/build.log) ..."
    {
        "${low_priority[@]}" cmake -S "$source" -B "$build" -G Ninja \
            -DCMAKE_TOOLCHAIN_FILE="$qt_prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
            -DCMAKE_BUILD_TYPE=Release -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
            -DFEATURE_tiff=ON -DFEATURE_system_tiff=OFF -DFEATURE_webp=ON -DFEATURE_system_webp=OFF \
            -DFEATURE_jasper=OFF -DFEATURE_mng=OFF &&
            "${low_priority[@]}" cmake --build "$build" --parallel "$jobs" \
                --target QTiffPlugin QWebpPlugin
    } >"$build/build.log" 2>&1 || {
        tail -40 "$build/build.log" >&2
        echo "Building Qt's TIFF and WebP readers failed; the whole log is $build/build.log" >&2
        exit 1
    }
    for plugin in qtiff qwebp; do
        rm -f "$qt_prefix/plugins/imageformats/$plugin.dll"
        find "$build" -name "$plugin.dll" -path '*imageformats*' -exec cp {} "$qt_prefix/plugins/imageformats/" \;
        [ -f "$qt_prefix/plugins/imageformats/$plugin.dll" ] || {
            echo "The build made no $plugin.dll; its log is $build/build.log" >&2
            exit 1
        }
    done
    # The licences of the libraries the two DLLs contain.
    cp "$source/src/3rdparty/libtiff/COPYRIGHT" "$qt_prefix/licenses/libtiff-COPYRIGHT.txt"
    cp "$source/src/3rdparty/libwebp/COPYING" "$qt_prefix/licenses/libwebp-COPYING.txt"
    cp "$source/src/3rdparty/libwebp/PATENTS" "$qt_prefix/licenses/libwebp-PATENTS.txt"
    cp "$source/debian/copyright" "$qt_prefix/licenses/debian-copyright-qtimageformats.txt"
    echo "$imageformats_recipe" >"$qt_prefix/imageformats-recipe"
    rm -rf "$build" "$source"
    echo "Qt's TIFF and WebP readers for Windows built in $(seconds_since "$start")"
}

if [ "$(cat "$qt_prefix/recipe" 2>/dev/null)" = "$qt_recipe" ]; then
    echo "Reusing Qt $qt_version for Windows from $qt_prefix"
else
    build_qt
fi
if [ "$(cat "$qt_prefix/imageformats-recipe" 2>/dev/null)" != "$imageformats_recipe" ]; then
    build_imageformats
fi

# ---------------------------------------------------------------------------------------------
# Wine (with its own fonts, fonts-wine), in a prefix of its own in build-windows/, runs the build's Windows tools, the tests and
# the packed program; WINEPATH finds Qt's and the compiler's DLLs.

to_windows_path() { # a Unix path, as Wine's drive Z: sees it
    printf 'Z:%s' "${1//\//\\}"
}
runtime_dir=$(dirname "$("$triplet-g++-posix" -print-file-name=libstdc++-6.dll)")
pthread_dir=$(cd "$(dirname "$("$triplet-g++-posix" -print-file-name=libwinpthread-1.dll)")" && pwd)
export WINEPREFIX="$out/wine"
export WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=" # no offer to install Wine's .NET or browser
export WINEPATH="$(to_windows_path "$qt_prefix/bin");$(to_windows_path "$runtime_dir");$(to_windows_path "$pthread_dir")"
mkdir -p "$out"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Making a Wine prefix for the build in $WINEPREFIX ..."
    wineboot --init >/dev/null 2>&1
fi
# One Wine server for all that runs here (one may be running already), ended when the script ends.
wineserver --persistent=60 2>/dev/null || true
trap 'wineserver --kill >/dev/null 2>&1 || true' EXIT
# Wine hands Windows programs no QT_* variable from the Unix environment, so the prefix's own
# environment names Qt's offscreen platform for the tests, and the folder from which that
# platform reads its fonts: the same stand-in for the screens' font as on Linux. Qt Test writes
# its report to Windows' debug log when no console is attached; it goes to the output instead.
wine reg add 'HKCU\Environment' /v QT_FORCE_STDERR_LOGGING /t REG_SZ /d 1 /f >/dev/null 2>&1
wine reg add 'HKCU\Environment' /v QT_QPA_PLATFORM /t REG_SZ /d offscreen /f >/dev/null 2>&1
wine reg add 'HKCU\Environment' /v QT_QPA_FONTDIR /t REG_SZ \
    /d "$(to_windows_path /usr/share/fonts/truetype/liberation2)" /f >/dev/null 2>&1

# ---------------------------------------------------------------------------------------------
# The program and its tests, built with the Qt in the cache (its toolchain file loads
# cmake/mingw64.cmake), the tests run on Qt's offscreen platform.

start=$(date +%s)
windows_build="$out/build"
# Eigen is headers alone, the same for every target: the build machine's headers serve, named to
# CMake, whose toolchain looks for packages in the MinGW tree alone.
eigen_dir=$(dirname "$(dpkg -L libeigen3-dev | grep '/Eigen3Config\.cmake$')")
if [ ! -f "$windows_build/CMakeCache.txt" ] || ! grep -q '^Eigen3_DIR:' "$windows_build/CMakeCache.txt"; then
    echo "Configuring the program for Windows ..."
    cmake -S "$repo" -B "$windows_build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$qt_prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DKESTROVA_BUILD_BENCHMARKS=OFF \
        -DEigen3_DIR="$eigen_dir" >/dev/null
fi
echo "Building the program and its tests for Windows ..."
"${low_priority[@]}" cmake --build "$windows_build" --parallel "$jobs"
echo "Built in $(seconds_since "$start"). Running the tests under Wine ..."
start=$(date +%s)
# A failed test fails the run, after the packing, so that what failed can still be looked at.
tests_passed=1
ctest --test-dir "$windows_build" --output-on-failure --parallel "$jobs" || tests_passed=0
echo "Tests run in $(seconds_since "$start")."

# ---------------------------------------------------------------------------------------------
# The program's folder: what `cmake --install` puts in bin/, the DLLs it loads, found by
# following the DLL names in each file from the program on (no Windows deployment tool comes
# with a Qt built on Linux), Qt's Windows platform and style plugins, its picture-format plugins
# (JPEG, GIF, TIFF and WebP, for the photographs, and ICO), and the licences.

version=$(sed -n 's/^project(Kestrovas VERSION \([^ ]*\) .*/\1/p' "$repo/CMakeLists.txt")
name="kestrovas-$version-windows-x64"
app="$out/Kestrovas"
rm -rf "$app" "$out/install"
cmake --install "$windows_build" --prefix "$out/install" >/dev/null
cp -r "$out/install/bin" "$app"
mkdir -p "$app/platforms" "$app/styles" "$app/imageformats"
cp "$qt_prefix/plugins/platforms/qwindows.dll" "$app/platforms/"
cp "$qt_prefix/plugins/styles/qwindowsvistastyle.dll" "$app/styles/"
cp "$qt_prefix/plugins/imageformats/"q{jpeg,gif,ico,tiff,webp}.dll "$app/imageformats/"

dll_names() { # the DLLs a Windows program or DLL loads
    "$triplet-objdump" -p "$1" | sed -n 's/^\s*DLL Name: //p'
}
pending=("$app/kestrovas.exe" "$app"/platforms/*.dll "$app"/styles/*.dll "$app"/imageformats/*.dll)
while [ ${#pending[@]} -gt 0 ]; do
    file=${pending[0]}
    pending=("${pending[@]:1}")
    while read -r dll; do
        [ -f "$app/$dll" ] && continue
        for dir in "$qt_prefix/bin" "$runtime_dir" "$pthread_dir"; do
            if [ -f "$dir/$dll" ]; then
                cp "$dir/$dll" "$app/"
                pending+=("$app/$dll")
                break
            fi
        done # a DLL found nowhere here is Windows' own
    done < <(dll_names "$file")
done
"$triplet-strip" --strip-unneeded "$app"/*.exe "$app"/*.dll "$app"/*/*.dll

licences="$app/licenses"
cp "$qt_prefix/licenses/"* "$licences/"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$licences/mingw-w64-gcc-runtime-copyright.txt"
cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$licences/mingw-w64-winpthreads-copyright.txt"
cat >"$licences/README.txt" <<TEXT
Kestrovas $version for Windows

kestrovas.exe is licensed under the GNU General Public License, version 3 or later
(GPL-3.0.txt, kestrovas-copyright.txt).
Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll and the plugins in platforms\\, styles\\ and imageformats\\
are Qt $qt_version, licensed under the GNU Lesser General Public License, version 3
(LGPL-3.0-only.txt; Qt's other licence texts and debian-copyright.txt, which names the parts Qt
bundles, are here too). The source of this Qt is Debian's qt6-base $debian_qt_version.
imageformats\\qjpeg.dll contains the libjpeg-turbo that Qt bundles, under the IJG, BSD-3-Clause
and zlib licences (in debian-copyright.txt, at src/3rdparty/libjpeg): this software is based in
part on the work of the Independent JPEG Group.
imageformats\\qtiff.dll and imageformats\\qwebp.dll are from Qt Image Formats $qt_version (the source
is Debian's qt6-imageformats $imageformats_version; debian-copyright-qtimageformats.txt) and contain
the libtiff and libwebp that it bundles, under their own licences (libtiff-COPYRIGHT.txt,
libwebp-COPYING.txt and libwebp-PATENTS.txt).
libstdc++-6.dll and libgcc_s_seh-1.dll are the GCC runtime, under the GPL version 3 with the
GCC Runtime Library Exception; libwinpthread-1.dll is MinGW-w64's winpthreads, under an MIT-style
licence (the two mingw-w64 files).
TEXT

rm -f "$out/$name.zip"
(cd "$out" && zip -qr "$name.zip" Kestrovas)

# ---------------------------------------------------------------------------------------------
# The installer: NSIS, for the current user (no administrator rights), into
# %LOCALAPPDATA%\Programs\Kestrovas, with a Start-menu entry and an uninstaller that removes
# exactly the files it installed. It is then tried under Wine (check-windows-installer.sh).

files_list="$out/installer-files.nsh"
{
    (cd "$app" && find . -type f | sort) | sed 's|^\./||; s|/|\\|g; s|^|Delete "$INSTDIR\\|; s|$|"|'
    (cd "$app" && find . -mindepth 1 -type d | sort -r) | sed 's|^\./||; s|/|\\|g; s|^|RMDir "$INSTDIR\\|; s|$|"|'
} >"$files_list"
makensis -V2 -NOCD \
    -DVERSION="$version" \
    -DAPP_DIR="$app" \
    -DUNINSTALL_LIST="$files_list" \
    -DOUT_FILE="$out/$name-setup.exe" \
    "$repo/desktop/kestrovas.nsi"

# The installer tried under Wine: installed, the installed program started, uninstalled.
start=$(date +%s)
installer_passed=1
bash "$repo/scripts/check-windows-installer.sh" "$out/$name-setup.exe" || installer_passed=0
echo "Installer tried in $(seconds_since "$start")."

echo
echo "Made in $out:"
ls -l "$out/$name.zip" "$out/$name-setup.exe" | awk '{printf "    %-40s %6.1f MB\n", $NF, $5 / 1000000}' |
    sed "s|$out/||"
if [ "$tests_passed" = 0 ]; then
    echo "Some tests failed under Wine (above); the packages are made but not to be shipped." >&2
fi
if [ "$installer_passed" = 0 ]; then
    echo "The installer failed its trial under Wine (above); the packages are not to be shipped." >&2
fi
if [ "$tests_passed" = 0 ] || [ "$installer_passed" = 0 ]; then
    exit 1
fi
