#!/usr/bin/env bash
# Installs what is missing, checks that every tracked C++ file is formatted as
# .clang-format says, builds everything and runs every test through CTest on
# Qt's offscreen platform, so no display is needed (the screens' frames once
# more on a virtual X server, which xvfb-run starts). Then builds the tests once
# more with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/
# and runs them there too: any report fails the run. The builds and test runs
# are the presets default and sanitized of CMakePresets.json.
# KESTROVA_SANITIZE=0 bash scripts/test.sh skips the sanitized run.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

# The validators the desktop entry and the metainfo are checked with, the formatter, and the
# virtual X server on which the screens' frames are checked as a window manager sees them.
install_missing "${build_packages[@]}" desktop-file-utils appstream clang-format git xvfb xauth

check_formatting() {
    if ! git -C "$repo" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        echo "Not a git checkout: the formatting of the C++ files is not checked." >&2
        return 0
    fi
    local files=() output unformatted=()
    mapfile -t files < <(git -C "$repo" ls-files -- '*.cpp' '*.h')
    [ ${#files[@]} -eq 0 ] && return 0
    if output=$(cd "$repo" && clang-format --dry-run -Werror "${files[@]}" 2>&1); then
        return 0
    fi
    mapfile -t unformatted < <(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: .*clang-format.*/\1/p' \
        <<<"$output" | sort -u)
    if [ ${#unformatted[@]} -eq 0 ]; then
        echo "$output" >&2
        echo "clang-format could not check the C++ files." >&2
        exit 1
    fi
    echo "These files are not formatted as .clang-format says:" >&2
    printf '    %s\n' "${unformatted[@]}" >&2
    echo "Format them, from the repository's top folder, with" >&2
    echo "    clang-format -i ${unformatted[*]}" >&2
    exit 1
}
check_formatting

build_project
test_preset default

if [ "${KESTROVA_SANITIZE:-1}" != 0 ]; then
    echo "Again with AddressSanitizer and UndefinedBehaviorSanitizer:"
    configure_preset sanitized
    build_preset sanitized
    test_preset sanitized
fi
