#!/usr/bin/env bash
# Cross-builds the command-line program for 64-bit Windows with Debian's
# MinGW-w64 toolchain into build-windows/ and packages it with CPack as
# dist/tnwk-VERSION-windows-x64.zip (tnwk.exe, Template/frmErrMn.frm and clsErrMnCall.cls, tnwk.HLP,
# README-Windows.txt). tnwk.exe is linked statically: it needs no DLL beside it.
#   scripts/build-windows.sh          build and package
#   scripts/build-windows.sh --test   also build the engine's tests for Windows,
#                                     run them under Wine, and compare what
#                                     tnwk.exe writes with the Linux build's
#                                     output on the same projects (needs
#                                     build/cli/tnwk: scripts/setup.sh)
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
cmake --preset windows "${werror[@]}" >/dev/null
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
scripts/check-addin-dll.sh build-windows32/vb6/tnwk-addin.dll pei-i386
scripts/check-addin-dll.sh "$build/vb6/tnwk-addin.dll" pei-x86-64

((test)) || exit 0

# The comparison runs tnwk.exe as shipped, from the unpacked zip.
stage=$build/package/$name
rm -rf "$stage"
(cd "$build/package" && cmake -E tar xf "$name.zip")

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
scripts/compare-windows.sh "$stage/tnwk.exe" build/cli/tnwk
