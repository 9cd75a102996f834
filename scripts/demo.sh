#!/usr/bin/env bash
# Builds Tarnwick, then inserts error handling into a copy of the example
# project (examples/Ledger) and shows what changed.
#   scripts/demo.sh            the copy goes to a temporary folder
#   scripts/demo.sh DIR        the copy goes to DIR (kept afterwards)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
tnwk=build/cli/tnwk

work=${1:-}
if [ -z "$work" ]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work"
# The demo uses settings of its own, so that it shows the defaults and leaves
# the user's options alone.
export XDG_CONFIG_HOME="$work/.config"
rm -rf "$work/Ledger"
cp -r examples/Ledger "$work/Ledger"

echo "== tnwk info (before)"
"$tnwk" info "$work/Ledger/Ledger.vbp"
echo
echo "== tnwk insert-all"
"$tnwk" insert-all "$work/Ledger/Ledger.vbp"
echo
echo "== what changed (diff -u examples/Ledger $work/Ledger)"
diff -ruN --strip-trailing-cr -x frmErrMn.frm examples/Ledger "$work/Ledger" || true
echo "(and frmErrMn.frm, the support form, was added from Template/frmErrMn.frm)"
echo
echo "== tnwk info (after)"
"$tnwk" info "$work/Ledger/Ledger.vbp"
