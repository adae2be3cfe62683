#!/usr/bin/env bash
# Sets up and builds what running the reader needs, then starts it on the
# bundled tip collection. Arguments go to tsview.
set -euo pipefail
cd "$(dirname "$0")/.."
log=$(mktemp "${TMPDIR:-/tmp}/tipstream-setup-XXXXXX")
trap 'rm -f "$log"' EXIT
if ! scripts/setup.sh run build >"$log" 2>&1; then
  cat "$log" >&2
  exit 1
fi
echo "Starting tsview (build/bin/tsview) on the bundled tips."
rm -f "$log"
trap - EXIT
exec build/bin/tsview "$@"
