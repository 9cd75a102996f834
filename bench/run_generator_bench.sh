#!/usr/bin/env bash
# Times tnwk insert-all, remove-all and info on deterministic synthetic
# projects, side by side with baselines that touch the same files:
#   - for insert-all and remove-all: one awk pass that reads every file and
#     writes a copy with every line numbered;
#   - for info: cloc on the same files.
# Prints the times, the ratios, and whether insert-all + remove-all gave the
# project back byte for byte.
#
#   bench/run_generator_bench.sh [BUILD_DIR [LINES...]]
#   (defaults: build, 10000 100000 1000000)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10000 100000 1000000)

tnwk=$build/cli/tnwk
make_project=$build/bench/tnwk_bench_project
for tool in "$tnwk" "$make_project"; do
    [ -x "$tool" ] || { echo "missing $tool: build with -DTNWK_BENCH=ON first" >&2; exit 1; }
done
have_cloc=1
command -v cloc >/dev/null || { have_cloc=0; echo "cloc is not installed: the info baseline is skipped" >&2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config # the default options, whatever the user set

# Wall time of a command in milliseconds (its output discarded).
ms() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }

printf '%10s %7s | %9s %9s %7s | %9s %7s | %8s %8s %7s | %s\n' \
    lines files awk_ms insert_ms ratio remove_ms ratio cloc_ms info_ms ratio "round trip"
for n in "${sizes[@]}"; do
    src=$work/src-$n
    lines=$("$make_project" "$src" "$n")
    files=$(ls "$src"/*.bas "$src"/*.cls | wc -l)

    # Baseline: read every file once and write a numbered copy.
    mkdir -p "$work/awk-$n"
    t_awk=$(ms awk -v out="$work/awk-$n" '{ f = FILENAME; sub(/.*\//, "", f); print FNR ":" $0 > (out "/" f) }' \
        "$src"/*.bas "$src"/*.cls)

    run=$work/run-$n
    rm -rf "$run"
    cp -r "$src" "$run"
    t_insert=$(ms "$tnwk" insert-all "$run/Synthetic.vbp")
    t_remove=$(ms "$tnwk" remove-all "$run/Synthetic.vbp")
    same=identical
    for f in "$src"/*.bas "$src"/*.cls; do
        cmp -s "$f" "$run/$(basename "$f")" || { same=DIFFERENT; break; }
    done

    t_info=$(ms "$tnwk" info "$src/Synthetic.vbp")
    t_cloc=-
    [ $have_cloc = 1 ] && t_cloc=$(ms cloc --quiet --force-lang="Visual Basic",bas --force-lang="Visual Basic",cls "$src")

    printf '%10s %7s | %9s %9s %7s | %9s %7s | %8s %8s %7s | %s\n' "$lines" "$files" \
        "$t_awk" "$t_insert" "$(ratio "$t_insert" "$t_awk")" "$t_remove" "$(ratio "$t_remove" "$t_awk")" \
        "$t_cloc" "$t_info" "$(ratio "$t_info" "$t_cloc")" "$same"
    rm -rf "$src" "$run" "$work/awk-$n"
done
