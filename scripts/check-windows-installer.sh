#!/usr/bin/env bash
# Tries the Windows installer under Wine, in a Wine prefix made afresh for it:
#
#   bash scripts/check-windows-installer.sh build-windows/kestrovas-<version>-windows-x64-setup.exe
#
# It installs silently (/S) and checks that the program's files are in the user's
# %LOCALAPPDATA%\Programs\Kestrovas, that the Start menu has an entry for the program with its
# icon, that the program is listed under the installed apps with its publisher and its size,
# that the installed program (with only its own folder's DLLs) answers --version in the console
# it was started from and opens its window on an X server of its own (xvfb-run). Then it
# uninstalls silently and checks that the prefix's files and the user's registry are as they were
# before the installation. The one thing left is the uninstaller's copy of itself in the
# temporary folder, which it leaves to Windows to delete at the next start, as every NSIS
# uninstaller does.
#
# package-windows.sh runs it after making the installer. The prefix is in install-check/ beside
# the installer, removed when all went well and kept for a look when not.
set -euo pipefail

setup=$(realpath "$1")
work="$(dirname "$setup")/install-check"
setup_name=$(basename "$setup")
version=${setup_name#kestrovas-}
version=${version%%-*}

export WINEPREFIX="$work/wine"
export WINEARCH=win64 WINEDEBUG=-all
# No offer to install Wine's .NET or browser, and no menu entries on this machine's own desktop
# for the Start-menu entries made in the prefix.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# The installed program must find its DLLs in its own folder, not through the build's path.
unset WINEPATH

failures=0
fail() {
    echo "    FAILED: $*" >&2
    failures=$((failures + 1))
}
pass() {
    echo "    ok: $*"
}
expect() { # what passes, what fails, the command that tells
    local passed=$1 failed=$2
    shift 2
    if "$@"; then pass "$passed"; else fail "$failed"; fi
}

# What the prefix holds: its files and folders, and the user's registry (without the times Wine
# writes beside each key).
snapshot() { # name
    (cd "$WINEPREFIX/drive_c" && find . -mindepth 1 -printf '%y %p\n' | LC_ALL=C sort) >"$work/$1.files"
    sed -e 's/^\(\[.*\]\) [0-9]*$/\1/' -e '/^#time=/d' "$WINEPREFIX/user.reg" >"$work/$1.user.reg"
}

rm -rf "$work"
mkdir -p "$work"
trap 'wineserver --kill >/dev/null 2>&1 || true' EXIT
echo "Trying the installer in a new Wine prefix, $WINEPREFIX ..."
wineboot --init >/dev/null 2>&1
wineserver --wait
snapshot before

wine "$setup" /S
wineserver --wait

windows_folder() { # the Unix path of a folder named by a Windows environment variable
    winepath -u "$(wine cmd /c "echo %$1%" | tr -d '\r')"
}
program_dir="$(windows_folder LOCALAPPDATA)/Programs/Kestrovas"
shortcut="$(windows_folder APPDATA)/Microsoft/Windows/Start Menu/Programs/Kestrovas.lnk"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kestrovas'
program_windows=$(winepath -w "$program_dir")

echo "Installed:"
# The files are those of the portable program's folder, which the installer was made from.
expected=0 missing_files=0
while read -r file; do
    expected=$((expected + 1))
    cmp -s "$(dirname "$setup")/Kestrovas/$file" "$program_dir/$file" || {
        fail "$file is missing from the program's folder or differs"
        missing_files=$((missing_files + 1))
    }
done < <(cd "$(dirname "$setup")/Kestrovas" && find . -type f | sed 's|^\./||')
if [ "$missing_files" = 0 ]; then
    pass "the program's $expected files in $program_windows"
fi
expect "uninstall.exe beside them" "no uninstall.exe" test -f "$program_dir/uninstall.exe"

# The entry's icon location is the string after the target in the shortcut; its flags (byte
# 20) say that there is one (0x40). The shortcut's strings are UTF-16, which without the zero
# bytes reads as ASCII.
if [ -f "$shortcut" ]; then
    flags=$(od -An -tu1 -j20 -N1 "$shortcut" | tr -d ' ')
    strings=$(tr -d '\0' <"$shortcut")
    if ((flags & 0x40)) && grep -qaF "$program_windows\\kestrovas.ico" <<<"$strings" &&
        grep -qaF "$program_windows\\kestrovas.exe" <<<"$strings"; then
        pass "the Start-menu entry starts kestrovas.exe, with kestrovas.ico as its icon"
    else
        fail "the Start-menu entry names no icon or another program"
    fi
else
    fail "no Start-menu entry ($shortcut)"
fi

listed=$(wine reg query "$uninstall_key" 2>/dev/null | tr -d '\r' || true)
if grep -q "DisplayName *REG_SZ *Kestrovas$" <<<"$listed" &&
    grep -q "DisplayVersion *REG_SZ *$version$" <<<"$listed" &&
    grep -q "Publisher *REG_SZ *Kestrovas$" <<<"$listed" &&
    grep -qF "\"$program_windows\\uninstall.exe\" /S" <<<"$listed"; then
    pass "listed under the installed apps, with its publisher and its uninstaller"
else
    fail "not listed under the installed apps as expected: $listed"
fi
# The size listed, in KiB, is what the program's folder holds, to the KiB.
listed_kib=$(sed -n 's/^ *EstimatedSize *REG_DWORD *0x\([0-9a-fA-F]*\)$/\1/p' <<<"$listed")
folder_kib=$(($(find "$program_dir" -type f -printf '%s\n' | awk '{s += $1} END {printf "%d", s}') / 1024))
if [ -n "$listed_kib" ] && (($((16#$listed_kib)) - folder_kib <= 1 && folder_kib - $((16#$listed_kib)) <= 1)); then
    pass "its size listed, $((16#$listed_kib)) KiB"
else
    fail "its size listed (${listed_kib:-none}) is not the folder's $folder_kib KiB"
fi

# --version in a console: cmd's console, on a terminal of its own (script), which Wine draws
# with escape sequences, a space as a move to the right.
console=$(script -qec "wine cmd /c \"$program_windows\\kestrovas.exe\" --version" /dev/null |
    sed -e 's/\x1b\[1C/ /g' -e 's/\x1b\[[0-9;?]*[A-Za-z]//g' | tr -d '\r')
if grep -qx "kestrovas $version" <<<"$console"; then
    pass "kestrovas.exe --version answers \"kestrovas $version\" in the console"
else
    fail "kestrovas.exe --version answered: $console"
fi

# The window, on Qt's Windows platform: the installed program's own plugins draw it.
cat >"$work/window.sh" <<'WINDOW'
wine "$1" &
program=$!
for second in $(seq 1 60); do
    if xwininfo -root -tree | grep -q '"Kestrovas": ("kestrovas.exe"'; then
        echo "$second"
        break
    fi
    sleep 1
done
kill "$program" 2>/dev/null || true
wineserver --kill
WINDOW
opened=$(xvfb-run -a -s '-screen 0 1280x1024x24' bash "$work/window.sh" "$program_dir/kestrovas.exe" 2>/dev/null || true)
if [ -n "$opened" ]; then
    pass "its window opened, in ${opened} s"
else
    fail "its window did not open within 60 s"
fi
wineserver --wait

echo "Uninstalled:"
wine "$program_dir/uninstall.exe" /S
wineserver --wait # the uninstaller goes on in a copy of itself in the temporary folder
snapshot after
expect "the program's folder is gone" "$program_dir is still there" test ! -e "$program_dir"
expect "the Start-menu entry is gone" "the Start-menu entry is still there" test ! -e "$shortcut"
if wine reg query "$uninstall_key" >/dev/null 2>&1; then
    fail "still listed under the installed apps"
else
    pass "no longer listed under the installed apps"
fi
# The uninstaller's copy of itself, in Temp\~nsu<n>.tmp, goes at the next start of Windows.
left=$(diff "$work/before.files" "$work/after.files" | grep -v '^[<>] [df] \./users/[^/]*/Temp/~nsu[0-9]*\.tmp' |
    grep '^[<>]' || true)
expect "the prefix's files are as before" "the prefix's files differ: $left" test -z "$left"
changed=$(diff "$work/before.user.reg" "$work/after.user.reg" || true)
expect "the user's registry is as before" "the user's registry differs: $changed" test -z "$changed"

if [ "$failures" != 0 ]; then
    echo "The installer failed $failures checks; the prefix is kept in $WINEPREFIX." >&2
    exit 1
fi
wineserver --kill >/dev/null 2>&1 || true
rm -rf "$work"
