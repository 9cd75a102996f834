#!/usr/bin/env bash
# Cross-builds the command-line program for 64-bit Windows with Debian's
# MinGW-w64 toolchain into build-windows/ and packages it with CPack as
# dist/tnwk-VERSION-windows-x64.zip (tnwk.exe, Template/frmErrMn.frm and clsErrMnCall.cls, tnwk.HLP,
# README-Windows.txt, the add-in tnwk-addin.dll (32-bit, for VB6) and x64/tnwk-addin.dll
# (64-bit, for 64-bit Office) with register.cmd and unregister.cmd). tnwk.exe and the
# DLLs are linked statically: they need no DLL beside them.
#   scripts/build-windows.sh          build and package
#   scripts/build-windows.sh --test   also build the engine's tests for Windows,
#                                     run them under Wine, and compare what
#                                     tnwk.exe writes with the Linux build's
#                                     output on the same projects (needs
#                                     build/cli/tnwk: scripts/setup.sh), and
#                                     register and unregister the 64-bit
#                                     add-in with the zip's .cmd files
set -euo pipefail
cd "$(dirname "$0")/.."
test=0
[ "${1:-}" = "--test" ] && test=1

packages=(cmake make g++-mingw-w64-x86-64 g++-mingw-w64-i686 libgtest-dev libcli11-dev nlohmann-json3-dev ccache)
((test)) && packages+=(wine64)
scripts/install-missing.sh --no-recommends "${packages[@]}"

build=build-windows
# TNWK_WERROR=ON in the environment (CI sets it) makes warnings errors.
werror=(); [ -n "${TNWK_WERROR:-}" ] && werror=(-DTNWK_WERROR="$TNWK_WERROR")
# The zip carries the 32-bit add-in of build-windows32/, built below before cpack.
dll32=$PWD/build-windows32/vb6/tnwk-addin.dll
cmake --preset windows "${werror[@]}" -DTNWK_ADDIN_DLL32="$dll32" >/dev/null
exec 9>/tmp/tnwk-build.lock
flock 9
if ((test)); then cmake --build "$build" -j2; else cmake --build "$build" -j2 --target tnwk tnwk-addin; fi
# The add-in DLL that VB6 loads is 32-bit: the same sources once more.
cmake -S . -B build-windows32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake \
    -DCMAKE_BUILD_TYPE=Release "${werror[@]}" >/dev/null
cmake --build build-windows32 -j2 --target tnwk-addin

# The package is CPack's (CMakeLists.txt); the zip is copied into dist/.
version=$(sed -n 's/^project(Tarnwick VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name=tnwk-$version-windows-x64
rm -rf "$build/package/_CPack_Packages" "$build/package/$name.zip"
(cd "$build" && cpack -G ZIP >/dev/null)
flock -u 9
mkdir -p dist
cp "$build/package/$name.zip" "dist/$name.zip"
echo "build-windows: dist/$name.zip" >&2

# The zip as a user gets it: what it lists, and its files as unpacked.
fail() { echo "build-windows: $*" >&2; exit 1; }
listing=$(cmake -E tar tf "dist/$name.zip")
for file in tnwk.exe tnwk-addin.dll x64/tnwk-addin.dll register.cmd unregister.cmd README-Windows.txt; do
    grep -qx "$name/$file" <<<"$listing" || fail "dist/$name.zip lacks $name/$file"
done
stage=$build/package/$name
rm -rf "$stage"
(cd "$build/package" && cmake -E tar xf "$name.zip")
scripts/check-addin-dll.sh "$stage/tnwk-addin.dll" pei-i386
scripts/check-addin-dll.sh "$stage/x64/tnwk-addin.dll" pei-x86-64
# cmd reads a batch file's labels wrongly where lines end in a bare LF.
for file in register.cmd unregister.cmd README-Windows.txt; do
    if grep -qv $'\r$' "$stage/$file"; then fail "$name/$file has a line without CR LF"; fi
done

((test)) || exit 0

# Wine: a prefix of our own, no debug chatter, one server kept for all runs.
# Wine's 64-bit loader itself: where the 32-bit one is installed too, `wine`
# starts that one, which this machine's kernel cannot run.
export WINEPREFIX=${WINEPREFIX:-$PWD/$build/wineprefix} WINEDEBUG=-all
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
# The server can only be made to stay once its prefix exists, so a new prefix
# is made first and its server left to end. A server that comes and goes
# between tests resets the connection of a test that starts as it ends.
if [ ! -d "$WINEPREFIX" ]; then
    "$wine" wineboot --init </dev/null >/dev/null 2>&1
    "$wineserver" -w
fi
"$wineserver" -p 2>/dev/null || true   # 2: one already runs
trap '"$wineserver" -k 2>/dev/null || true' EXIT
# Wine's own services start with the first program and live on; started here,
# they hold no test's output pipe open (ctest would wait for it to close).
"$wine" cmd /c exit </dev/null >/dev/null 2>&1 || true
ctest --test-dir "$build" --output-on-failure -j2
# tnwk.exe as shipped, from the unpacked zip.
scripts/compare-windows.sh "$stage/tnwk.exe" build/cli/tnwk

# register.cmd and unregister.cmd as a user runs them, from the zip unpacked
# into a folder whose name has a space (each path must be quoted). Only the
# 64-bit half can run here: this kernel runs no 32-bit code, and a 64-bit
# prefix may have no SysWOW64 regsvr32, which the scripts then name, exit
# status 2. Every other outcome fails the build.
unpacked="$PWD/$build/package/add-in check"
rm -rf "$unpacked"
mkdir -p "$unpacked"
(cd "$unpacked" && cmake -E tar xf "../$name.zip")
windows_path() { local p=${1//\//\\}; echo "Z:$p"; }
addin=$(windows_path "$unpacked/$name")
run_cmd() { # run_cmd FILE: its output in $out, its exit status in $status
    status=0
    out=$("$wine" cmd /c "$addin\\$1" </dev/null 2>&1) || status=$?
    out=${out//$'\r'/}
    if [ "$status" = 2 ] && grep -q 'has no 32-bit regsvr32' <<<"$out"; then return 0; fi
    [ "$status" = 0 ] && return 0
    echo "$out" >&2
    fail "$1 exited with status $status"
}
reg_value() { "$wine" reg query "$1" /ve 2>/dev/null | tr -d '\r' | sed -n 's/^ *(Default) *REG_SZ *//p'; }
registered() { "$wine" reg query 'HKCU\Software\Classes\tnwk.Connect\CLSID' >/dev/null 2>&1; }
# A registration left behind would make the DLL's own test skip on the next run.
trap '"$wine" cmd /c "$addin\\unregister.cmd" </dev/null >/dev/null 2>&1 || true; "$wineserver" -k 2>/dev/null || true' EXIT
run_cmd unregister.cmd
registered && fail "tnwk.Connect is still registered after unregister.cmd"
run_cmd register.cmd
grep -q 'registered: the 64-bit add-in' <<<"$out" || fail "register.cmd: $out"
clsid=$(reg_value 'HKCU\Software\Classes\tnwk.Connect\CLSID')
server=$(reg_value "HKCU\\Software\\Classes\\CLSID\\$clsid\\InprocServer32")
[ "${server,,}" = "${addin,,}\\x64\\tnwk-addin.dll" ] ||
    fail "register.cmd registered tnwk.Connect ($clsid) with the server '$server'"
"$wine" reg query 'HKCU\Software\Microsoft\VBA\VBE\6.0\Addins64\tnwk.Connect' >/dev/null 2>&1 ||
    fail "register.cmd left out the VBA editor's add-in list"
run_cmd unregister.cmd
registered && fail "tnwk.Connect is still registered after unregister.cmd"
"$wine" reg query 'HKCU\Software\Microsoft\VBA\VBE\6.0\Addins64\tnwk.Connect' >/dev/null 2>&1 &&
    fail "unregister.cmd left the VBA editor's add-in list entry"
echo "build-windows: register.cmd and unregister.cmd registered and removed the 64-bit add-in" >&2
