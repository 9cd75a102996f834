#!/usr/bin/env bash
# Renders PNG screenshots of tnwk-ide on a copy of the example project, with
# both tool windows of the Tarnwick Add-In docked: while "InsertAll" runs
# (ide-running.png), after it (ide-after.png) and with the Changes window that
# follows it (ide-changes.png), into docs/screenshots/ (or the folder given).
#   scripts/ide-screenshot.sh [OUTPUT_FOLDER]
# Builds what is missing first, in build/ (or $TNWK_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TNWK_BUILD_DIR:-build}
out=$(realpath -m "${1:-docs/screenshots}")
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTNWK_WITH_QT=ON >/dev/null
fi
# One build at a time on this machine.
exec 9>/tmp/tnwk-build.lock
flock 9
cmake --build "$build" -j2 --target tnwk-ide-screenshot >/dev/null
flock -u 9

# A scratch copy of the project and settings of its own: the user's options
# and the example stay as they are.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r examples/Ledger "$work/Ledger"
mkdir -p "$out"
XDG_CONFIG_HOME="$work/.config" QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} \
    "$build/environment/tnwk-ide-screenshot" "$work/Ledger/Ledger.vbp" "$out"
