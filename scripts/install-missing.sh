#!/usr/bin/env bash
# Installs the Debian packages named on the command line that are not
# installed yet (apt-get, with sudo when not root); does nothing when all are.
#   scripts/install-missing.sh [--no-recommends] PACKAGE...
set -euo pipefail
extra=()
[ "${1:-}" = "--no-recommends" ] && { extra=(--no-install-recommends); shift; }
missing=()
for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
((${#missing[@]})) || exit 0
echo "install-missing: installing ${missing[*]}" >&2
SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${extra[@]}" "${missing[@]}" >/dev/null
