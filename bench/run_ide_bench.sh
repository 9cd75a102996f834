#!/usr/bin/env bash
# How responsive tnwk-ide stays on big synthetic projects, next to the
# command line on the same project in the same run:
#   - open_ms, open_gap: opening the project in tnwk-ide, and the longest time
#     its event loop stood still meanwhile (nothing could repaint);
#   - command_ms: "InsertAll" in tnwk-ide, from the click until the command
#     returns (the project changed in memory); changes_ms: until the Changes
#     window shows what it did; insert_gap: the longest stand-still of the
#     event loop over that whole time;
#   - tnwk_ms: `tnwk insert-all PROJECT --out DIR` as a whole process (which
#     also reads the project and writes all of it).
# Each figure is the median of REPEAT runs (default 3); the gaps are the
# largest of the runs. tnwk-ide runs on the offscreen platform.
#
#   bench/run_ide_bench.sh [BUILD_DIR [LINES...]]    default: build-release 1000000
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000000)
repeat=${REPEAT:-3}

ide=$build/environment/tnwk-ide-bench
tnwk=$build/cli/tnwk
make_project=$build/bench/tnwk_bench_project
run=$build/bench/tnwk_bench_run
for tool in "$ide" "$tnwk" "$make_project" "$run"; do
    [ -x "$tool" ] || { echo "missing $tool: build with -DTNWK_BENCH=ON first" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config # the default options, whatever the user set
export TNWK_HOME=${TNWK_HOME:-$PWD} # the support form template of this source tree
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$work/runtime}
mkdir -p -m 700 "$XDG_RUNTIME_DIR"

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
largest() { sort -n | tail -1; }
field() { sed -n "s/.*\<$1=\([0-9-]*\).*/\1/p"; }

printf '%9s %6s | %7s %8s | %10s %10s %10s | %7s\n' \
    lines files open_ms open_gap command_ms changes_ms insert_gap tnwk_ms
for n in "${sizes[@]}"; do
    src=$work/src
    rm -rf "$src"
    lines=$("$make_project" "$src" "$n")
    files=("$src"/*.bas "$src"/*.cls)
    opens=() openGaps=() commands=() changes=() insertGaps=() clis=()
    for ((i = 0; i < repeat; i++)); do
        out=$("$ide" "$src/Synthetic.vbp" 2>/dev/null)
        open=$(grep '^open' <<<"$out")
        insert=$(grep '^insert' <<<"$out")
        opens+=("$(field wall_ms <<<"$open")")
        openGaps+=("$(field longest_gap_ms <<<"$open")")
        changes+=("$(field wall_ms <<<"$insert")")
        commands+=("$(field command_ms <<<"$insert")")
        insertGaps+=("$(field longest_gap_ms <<<"$insert")")
        rm -rf "$work/out"
        read -r wall _ _ status < <("$run" "$tnwk" insert-all "$src/Synthetic.vbp" --out "$work/out")
        [ "$status" = 0 ] || { echo "tnwk insert-all failed ($status)" >&2; exit 1; }
        clis+=("$wall")
    done
    printf '%9s %6s | %7s %8s | %10s %10s %10s | %7s\n' "$lines" "${#files[@]}" \
        "$(printf '%s\n' "${opens[@]}" | median)" "$(printf '%s\n' "${openGaps[@]}" | largest)" \
        "$(printf '%s\n' "${commands[@]}" | median)" "$(printf '%s\n' "${changes[@]}" | median)" \
        "$(printf '%s\n' "${insertGaps[@]}" | largest)" "$(printf '%s\n' "${clis[@]}" | median)"
done
