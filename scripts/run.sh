#!/usr/bin/env bash
# Sets up, builds and starts the reader on the bundled tip collection.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build
exec build/bin/tsview "$@"
