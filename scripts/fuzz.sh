#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan and UBSan) into build-fuzz/ and runs
# each for a while on a seed corpus made of the example project and the
# support form's template.
#   scripts/fuzz.sh [SECONDS]   per target, default 60
# A finding stops with the crashing input in build-fuzz/findings/; turn it into
# a test of the normal suite.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=build-fuzz
scripts/setup.sh --fuzz

# TNWK_WERROR=ON in the environment (CI sets it) makes warnings errors.
werror=(); [ -n "${TNWK_WERROR:-}" ] && werror=(-DTNWK_WERROR="$TNWK_WERROR")
cmake --preset fuzz "${werror[@]}" >/dev/null
targets=(fuzz_tokenizer fuzz_project_reader fuzz_insert_remove)
(
    exec 9>/tmp/tnwk-build.lock
    flock 9
    cmake --build "$build" -j2 --target "${targets[@]}"
)

# Seeds: every file of the example, the template and the small fixtures under
# fuzz/seeds/ (a class, a CR-only module, a form with nested blocks, a module
# nested deep, a group), behind the byte that picks a target's mode (see each
# target's first lines). Mutations also splice in the words of fuzz/vb.dict.
corpus="$build/corpus"
rm -rf "$corpus"
mkdir -p "$corpus"/{tokenizer,project_reader,insert_remove} "$build/findings"
n=0
for f in $(find examples -type f | sort) Template/*.frm Template/*.cls fuzz/seeds/*; do
    n=$((n + 1))
    { printf '\001'; cat "$f"; } >"$corpus/tokenizer/$n"
    { printf '\006'; cat "$f"; } >"$corpus/tokenizer/$n-back"
    case "$f" in
    *.vbp) { printf '\000'; cat "$f"; } >"$corpus/project_reader/$n" ;;
    *.vbg) { printf '\001'; cat "$f"; } >"$corpus/project_reader/$n" ;;
    *) { printf '\002'; cat "$f"; } >"$corpus/project_reader/$n" ;;
    esac
    case "$f" in
    *.bas | *.cls | *.frm)
        { printf '\003'; cat "$f"; } >"$corpus/insert_remove/$n"
        { printf '\004'; cat "$f"; } >"$corpus/insert_remove/$n-stack"
        ;;
    esac
done

export TNWK_SOURCE_DIR=$PWD TNWK_HOME=$PWD
status=0
for t in tokenizer project_reader insert_remove; do
    log="$build/fuzz_$t.log"
    if ! "$build/fuzz/fuzz_$t" "$corpus/$t" -dict=fuzz/vb.dict -max_total_time="$seconds" -timeout=20 \
        -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$build/findings/$t-" \
        >"$log" 2>&1; then
        echo "fuzz: $t found a fault; see $log and $build/findings/" >&2
        status=1
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    echo "fuzz: $t: ${runs:-?} executions in ${seconds}s"
done
exit $status
