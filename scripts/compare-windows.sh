#!/usr/bin/env bash
# Runs tnwk.exe under Wine and the Linux tnwk on the same projects and checks
# that they write the same bytes:
#   - every example project: insert-all --out, then remove-all in place on the
#     copy (which must give back the original files too);
#   - a project with an item listed by an absolute Windows path (C:\...): the
#     Windows program finds it on Wine's drive C:, copies it under
#     External\C\ with --out, instruments it as Linux instruments the same file
#     listed relatively, and remove-all in place restores it on drive C:.
#   scripts/compare-windows.sh WINDOWS_TNWK_EXE LINUX_TNWK
set -euo pipefail
cd "$(dirname "$0")/.."
winexe=$(realpath "$1")
linux=$(realpath "$2")
# Wine's 64-bit loader itself: where the 32-bit one is installed too, `wine`
# starts that one, which this machine's kernel cannot run.
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64)
export WINEPREFIX=${WINEPREFIX:-$PWD/build-windows/wineprefix} WINEDEBUG=-all
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Default options on both sides, whatever the user set.
export XDG_CONFIG_HOME=$work/config
failures=0
fail() {
    echo "compare-windows: $*" >&2
    failures=$((failures + 1))
}
win() { (cd "$1" && shift && "$wine" "$winexe" "$@"); }
lin() { (cd "$1" && shift && "$linux" "$@"); }
same_tree() { # same_tree A B WHAT: every file of A is in B with the same bytes, and no other
    if ! diff -r "$1" "$2" >"$work/diff.txt" 2>&1; then
        fail "$3 differ:"
        head -20 "$work/diff.txt" >&2
    fi
}

# tnwk.exe's settings are in %APPDATA%\tnwk of Wine's profile; start without.
rm -rf "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/tnwk

for vbp in examples/*/*.vbp; do
    name=$(basename "$vbp" .vbp)
    # In a folder of the example's own name: an item reaches its file through it.
    src=$work/src-$name/$(basename "$(dirname "$vbp")")
    mkdir -p "$(dirname "$src")"
    cp -r "$(dirname "$vbp")" "$src"
    lin "$src" insert-all "$name.vbp" --out "$work/lin-$name" >/dev/null 2>"$work/lin.err" ||
        fail "Linux insert-all failed on $vbp: $(cat "$work/lin.err")"
    win "$src" insert-all "$name.vbp" --out "../../win-$name" >/dev/null 2>"$work/win.err" ||
        fail "Windows insert-all failed on $vbp: $(tr -d '\r' <"$work/win.err")"
    same_tree "$work/lin-$name" "$work/win-$name" "$name: insert-all --out outputs"
    lin "$work/lin-$name" remove-all "$name.vbp" >/dev/null 2>&1 || fail "Linux remove-all failed on $name"
    win "$work/win-$name" remove-all "$name.vbp" >/dev/null 2>&1 || fail "Windows remove-all failed on $name"
    same_tree "$work/lin-$name" "$work/win-$name" "$name: remove-all outputs"
    while read -r f; do
        cmp -s "$src/$f" "$work/win-$name/$f" || fail "$name: remove-all did not give back $f"
    done < <(cd "$src" && find . -type f ! -name '*.vbp' ! -name '*.vbw')
done

# Names beyond ASCII: a folder "Café Projet" and an item the project file
# names in Windows-1252 ("Modèle.bas"), which both systems find by its
# UTF-8 name on disk.
intl="$work/Caf\xc3\xa9 Projet"
intl=$(printf "$intl")
mkdir -p "$intl"
cp examples/Stockroom/modStock.bas "$intl/"
cp examples/Stockroom/modReport.bas "$intl/$(printf 'Mod\xc3\xa8le.bas')"
printf 'Type=Exe\r\nModule=modStock; modStock.bas\r\nModule=modReport; Mod\xe8le.bas\r\nName="Intl"\r\n' >"$intl/Intl.vbp"
lin "$intl" insert-all Intl.vbp --out "$work/intl-lin" >/dev/null 2>&1 || fail "Linux insert-all failed in a folder named beyond ASCII"
win "$intl" insert-all Intl.vbp --out ../intl-win >/dev/null 2>"$work/win.err" ||
    fail "Windows insert-all failed in a folder named beyond ASCII: $(tr -d '\r' <"$work/win.err")"
same_tree "$work/intl-lin" "$work/intl-win" "names beyond ASCII: insert-all --out outputs"
[ -f "$work/intl-win/$(printf 'Mod\xc3\xa8le.bas')" ] || fail "the item named beyond ASCII was not copied"

# MakeEXE: the build command runs through cmd with {project} quoted for it,
# in a folder whose name holds what cmd would otherwise take as its own.
odd="$work/Build 100% & (Co)"
mkdir -p "$odd"
cp examples/Stockroom/modStock.bas "$odd/"
printf 'Type=Exe\r\nModule=modStock; modStock.bas\r\nName="Odd"\r\n' >"$odd/Odd.vbp"
win "$odd" options MakeEXE 1 >/dev/null 2>&1 || fail "tnwk.exe options MakeEXE 1 failed"
(cd "$odd" && TNWK_BUILD_COMMAND='copy /y {project} built.vbp' "$wine" "$winexe" insert-all Odd.vbp) \
    >/dev/null 2>"$work/win.err" || fail "Windows insert-all with MakeEXE failed: $(tr -d '\r' <"$work/win.err")"
cmp -s "$odd/built.vbp" "$odd/Odd.vbp" || fail "the build command did not get the project file"
win "$odd" options MakeEXE 0 >/dev/null 2>&1 || true

# An item by absolute Windows path, on Wine's drive C:.
drive_c=$WINEPREFIX/drive_c
shared=$drive_c/TnwkShared
rm -rf "$shared"
mkdir -p "$shared"
cp examples/Stockroom/modReport.bas "$shared/Shared.bas"
abs=$work/abs
twin=$work/twin
mkdir -p "$abs" "$twin"
cp examples/Stockroom/modStock.bas "$abs/"
cp examples/Stockroom/modStock.bas examples/Stockroom/modReport.bas "$twin/"
mv "$twin/modReport.bas" "$twin/Shared.bas"
printf 'Type=Exe\r\nModule=modStock; modStock.bas\r\nModule=modReport; C:\\TnwkShared\\Shared.bas\r\nName="Abs"\r\n' >"$abs/Abs.vbp"
printf 'Type=Exe\r\nModule=modStock; modStock.bas\r\nModule=modReport; Shared.bas\r\nName="Abs"\r\n' >"$twin/Abs.vbp"
win "$abs" insert-all Abs.vbp --out ../abs-out >/dev/null 2>"$work/win.err" ||
    fail "Windows insert-all --out failed on a C:\\ item: $(tr -d '\r' <"$work/win.err")"
lin "$twin" insert-all Abs.vbp --out "$work/twin-out" >/dev/null 2>&1 || fail "Linux insert-all failed on the twin"
copied=$work/abs-out/External/C/TnwkShared/Shared.bas
if [ ! -f "$copied" ]; then
    fail "the C:\\ item was not copied to External/C/TnwkShared/Shared.bas"
else
    cmp -s "$copied" "$work/twin-out/Shared.bas" || fail "the C:\\ item was instrumented differently"
    cmp -s "$work/abs-out/modStock.bas" "$work/twin-out/modStock.bas" || fail "modStock.bas differs next to a C:\\ item"
    grep -q 'External\\C\\TnwkShared\\Shared.bas' "$work/abs-out/Abs.vbp" || fail "the copy's project does not name External\\C\\TnwkShared\\Shared.bas"
fi
cmp -s "$shared/Shared.bas" examples/Stockroom/modReport.bas || fail "--out touched the C:\\ original"
# In place: the file on drive C: is instrumented, then given back byte for byte.
win "$abs" insert-all Abs.vbp >/dev/null 2>&1 || fail "Windows insert-all in place failed on a C:\\ item"
cmp -s "$shared/Shared.bas" "$work/twin-out/Shared.bas" || fail "the C:\\ item was not instrumented in place"
win "$abs" remove-all Abs.vbp >/dev/null 2>&1 || fail "Windows remove-all in place failed on a C:\\ item"
cmp -s "$shared/Shared.bas" examples/Stockroom/modReport.bas || fail "remove-all did not give back the C:\\ item"
rm -rf "$shared"

if ((failures)); then
    echo "compare-windows: $failures failure(s)" >&2
    exit 1
fi
echo "compare-windows: tnwk.exe wrote the same bytes as the Linux build on every project" >&2
