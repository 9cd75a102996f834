#!/usr/bin/env bash
# Times tnwk insert-all, remove-all and info on deterministic synthetic
# projects, side by side in the same run with baselines that touch the same
# files:
#   - for insert-all and remove-all: one awk pass that reads every file and
#     writes a copy with every line numbered (both tnwk commands write the
#     whole project into a fresh folder with --out, as awk does);
#   - for info: cloc on the same files.
# Each figure is the median of REPEAT runs (default 5). Peak memory is the
# largest resident size the kernel accounted to the insert-all process
# (wait4's rusage, through tnwk_bench_run), next to the aim of twice the
# source bytes plus 30 MB. The last column says whether insert-all followed
# by remove-all gave every file back byte for byte.
#
# Two shapes of project: modules and classes of short lines (the default),
# and projects shaped like real ones (`forms:LINES`): forms with designer
# blocks and .frx companions, long lines, LF and CR LF files. For these the
# baseline also copies the companions (cp), as --out does.
#
#   bench/run_generator_bench.sh [BUILD_DIR [SIZE...]]
#   SIZE is LINES (modules of about 2,000 lines), LINES:PER_MODULE or
#   forms:LINES; default: 10000 100000 1000000 2000000 100000:100000 forms:1000000
set -euo pipefail
shopt -s nullglob
cd "$(dirname "$0")/.."
build=${1:-build-release}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10000 100000 1000000 2000000 100000:100000 forms:1000000)
repeat=${REPEAT:-5}

tnwk=${TNWK:-$build/cli/tnwk}
make_project=$build/bench/tnwk_bench_project
make_forms=$build/bench/tnwk_bench_forms
run=$build/bench/tnwk_bench_run
for tool in "$tnwk" "$make_project" "$make_forms" "$run"; do
    [ -x "$tool" ] || { echo "missing $tool: build with -DTNWK_BENCH=ON first" >&2; exit 1; }
done
have_cloc=1
command -v cloc >/dev/null || { have_cloc=0; echo "cloc is not installed: the info baseline is skipped" >&2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config # the default options, whatever the user set
export TNWK_HOME=${TNWK_HOME:-$PWD} # the support form template of this source tree

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }

# measure NAME CLEANUP CMD...: runs CMD $repeat times (CLEANUP before each)
# and sets NAME_ms, NAME_cpu (medians) and NAME_kib (the largest peak).
measure() {
    local name=$1 cleanup=$2
    shift 2
    local walls=() cpus=() peak=0 out
    for ((i = 0; i < repeat; i++)); do
        eval "$cleanup"
        out=$("$run" "$@")
        read -r w c k status <<<"$out"
        [ "$status" = 0 ] || { echo "failed ($status): $*" >&2; exit 1; }
        walls+=("$w")
        cpus+=("$c")
        ((k > peak)) && peak=$k
    done
    printf -v "${name}_ms" '%s' "$(printf '%s\n' "${walls[@]}" | median)"
    printf -v "${name}_cpu" '%s' "$(printf '%s\n' "${cpus[@]}" | median)"
    printf -v "${name}_kib" '%s' "$peak"
}

printf '%9s %6s %6s | %7s %7s %5s %5s %6s | %7s %5s | %7s %7s | %7s %7s %6s | %s\n' \
    lines files MB awk_ms insert x_wall x_cpu ns/ln remove x_wall peakMiB aimMiB cloc_ms info_ms faster \
    "round trip"
for size in "${sizes[@]}"; do
    src=$work/src
    rm -rf "$src"
    shape=modules
    per=2000
    companions=()
    if [ "${size#forms:}" != "$size" ]; then
        shape=forms
        n=${size#forms:}
        read -r lines _ _ < <("$make_forms" "$src" "$n")
        vbp=$src/FormsShaped.vbp
        files=("$src"/*.frm "$src"/*.bas "$src"/*.cls)
        companions=("$src"/*.frx)
    else
        n=${size%%:*}
        [ "$size" != "$n" ] && per=${size#*:}
        lines=$("$make_project" "$src" "$n" "$per")
        vbp=$src/Synthetic.vbp
        files=("$src"/*.bas "$src"/*.cls)
    fi
    bytes=$(cat "${files[@]}" | wc -c)

    if [ ${#companions[@]} -gt 0 ]; then
        # The same bytes --out writes: every code line numbered, every companion copied.
        measure awk 'rm -rf "$work/awk"; mkdir -p "$work/awk"' \
            sh -c 'out=$1; shift
                   awk -v out="$out" '"'"'{ f = FILENAME; sub(/.*\//, "", f); print FNR ":" $0 > (out "/" f) }'"'"' "$@" &&
                   cp -- "$(dirname "$1")"/*.frx "$out"/' \
            awk "$work/awk" "${files[@]}"
    else
        measure awk 'rm -rf "$work/awk"; mkdir -p "$work/awk"' \
            awk -v out="$work/awk" '{ f = FILENAME; sub(/.*\//, "", f); print FNR ":" $0 > (out "/" f) }' "${files[@]}"
    fi
    measure ins 'rm -rf "$work/ins"' "$tnwk" insert-all "$vbp" --out "$work/ins"
    measure rem 'rm -rf "$work/rem"' "$tnwk" remove-all "$work/ins/$(basename "$vbp")" --out "$work/rem"
    same=identical
    for f in "${files[@]}" "${companions[@]}"; do
        cmp -s "$f" "$work/rem/$(basename "$f")" || { same=DIFFERENT; break; }
    done
    measure info : "$tnwk" info "$vbp"
    cloc_ms=- faster=-
    if [ $have_cloc = 1 ]; then
        measure cloc : cloc --quiet --force-lang="Visual Basic",bas --force-lang="Visual Basic",cls \
            --force-lang="Visual Basic",frm "$src"
        faster=$(ratio "$cloc_ms" "$info_ms")
    fi

    label=$lines
    [ "$per" != 2000 ] && label="$lines*"
    [ $shape = forms ] && label="$lines F"
    printf '%9s %6s %6s | %7s %7s %5s %5s %6s | %7s %5s | %7s %7s | %7s %7s %6s | %s\n' \
        "$label" "${#files[@]}" "$(awk -v b="$bytes" 'BEGIN { printf "%.1f", b / 1e6 }')" \
        "$awk_ms" "$ins_ms" "$(ratio "$ins_ms" "$awk_ms")" "$(ratio "$ins_cpu" "$awk_cpu")" \
        "$(awk -v t="$ins_ms" -v l="$lines" 'BEGIN { printf "%.0f", t * 1e6 / l }')" \
        "$rem_ms" "$(ratio "$rem_ms" "$awk_ms")" \
        "$((ins_kib / 1024))" "$(awk -v b="$bytes" 'BEGIN { printf "%.0f", (2 * b + 30e6) / 1048576 }')" \
        "$cloc_ms" "$info_ms" "$faster" "$same"
    rm -rf "$src" "$work/ins" "$work/rem" "$work/awk"
done
echo "(* one module; F forms-shaped, the baseline also copies the .frx companions; x_wall, x_cpu: tnwk over awk;"
echo " faster: cloc over info; aimMiB: 2 x code bytes + 30 MB)"
