#!/usr/bin/env bash
# Sets up, builds and runs every test: the normal build, then the same suite
# under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

scripts/setup.sh test build
ctest --test-dir build --output-on-failure -j"$jobs"

if [ "${TIPSTREAM_SKIP_SANITIZE:-}" != 1 ]; then
  scripts/setup.sh test build-sanitize -DTIPSTREAM_SANITIZE=ON -DTIPSTREAM_BENCHMARKS=OFF
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-sanitize --output-on-failure -j"$jobs"
fi
