#!/usr/bin/env bash
# Renders PNG screenshots of the Options dialog (both tabs), the About box and
# the Run-Time Error dialog into docs/screenshots/ (or the folder given).
#   scripts/screenshots.sh [OUTPUT_FOLDER]
# Builds what is missing first, in build/ (or $TNWK_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TNWK_BUILD_DIR:-build}
out=${1:-docs/screenshots}
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTNWK_WITH_QT=ON >/dev/null
fi
# One build at a time on this machine.
exec 9>/tmp/tnwk-build.lock
flock 9
cmake --build "$build" -j2 --target tnwk_screenshots >/dev/null
flock -u 9
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build/tools/tnwk_screenshots" "$out"
