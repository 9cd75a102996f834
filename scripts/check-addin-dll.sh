#!/usr/bin/env bash
# Checks a built tnwk-addin.dll as the environment that loads it needs it:
# its bitness (pei-i386 for VB6, pei-x86-64 for the 64-bit twin), the four
# entry points of an in-process COM server, and imports from the system's
# own DLLs only (it is linked statically: nothing to ship beside it).
#   scripts/check-addin-dll.sh DLL pei-i386|pei-x86-64
set -euo pipefail
dll=$1 format=$2
objdump=objdump
[ "$format" = pei-i386 ] && objdump=i686-w64-mingw32-objdump
[ "$format" = pei-x86-64 ] && objdump=x86_64-w64-mingw32-objdump
dump=$("$objdump" -p "$dll")
fail() { echo "check-addin-dll: $dll: $*" >&2; exit 1; }
grep -q "file format $format\$" <<<"$dump" || fail "not $format: $(grep -o 'file format .*' <<<"$dump")"
for entry in DllGetClassObject DllCanUnloadNow DllRegisterServer DllUnregisterServer; do
    grep -Eq "^\s+\[ *[0-9]+\] $entry\$" <<<"$dump" || fail "does not export $entry"
done
while read -r name; do
    case "${name,,}" in
    kernel32.dll | advapi32.dll | ole32.dll | oleaut32.dll | user32.dll | gdi32.dll | comctl32.dll | \
        shell32.dll | msvcrt.dll | winmm.dll | comdlg32.dll | uxtheme.dll) ;;
    *) fail "imports $name, which is not a DLL of the system" ;;
    esac
done < <(sed -n 's/^\s*DLL Name: //p' <<<"$dump")
echo "check-addin-dll: $dll: $format, the four entry points, system DLLs only" >&2
