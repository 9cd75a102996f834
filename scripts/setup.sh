#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks (only what is missing), then
# configures and builds Tarnwick.
#   scripts/setup.sh [--sanitize | --release]
#       build into build/ (RelWithDebInfo), build-asan/ (sanitizers) or
#       build-release/ (Release, the configuration of the benchmarks)
#   scripts/setup.sh --fuzz         only install what the fuzz targets need (scripts/fuzz.sh)
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake g++ make libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev nlohmann-json3-dev
          qt6-base-dev qt6-multimedia-dev libgl-dev fonts-wine cloc xvfb ccache)
if [ "${1:-}" = "--fuzz" ]; then
    packages=(cmake make clang-14 libclang-rt-14-dev libgtest-dev libgmock-dev libcli11-dev nlohmann-json3-dev ccache)
fi
scripts/install-missing.sh "${packages[@]}"

[ "${1:-}" = "--fuzz" ] && exit 0

# The configurations are the presets of CMakePresets.json.
preset=normal; build=build
if [ "${1:-}" = "--sanitize" ]; then
    preset=asan; build=build-asan
elif [ "${1:-}" = "--release" ]; then
    preset=release; build=build-release
fi
# TNWK_WERROR=ON in the environment (CI sets it) makes warnings errors.
werror=(); [ -n "${TNWK_WERROR:-}" ] && werror=(-DTNWK_WERROR="$TNWK_WERROR")
cmake --preset "$preset" "${werror[@]}" >/dev/null
# One build at a time on this machine: parallel builds share the two cores.
exec 9>/tmp/tnwk-build.lock
flock 9
cmake --build "$build" -j2
