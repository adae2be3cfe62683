#!/usr/bin/env bash
# Installs the Debian packages one purpose needs, then configures and builds.
# Usage: scripts/setup.sh run|test|fuzz [build-dir] [extra cmake arguments...]
#   run   what building and running the three programs needs, and only them
#   test  that, plus the test and benchmark frameworks and the test tools
#   fuzz  that, plus clang and its runtime for libFuzzer
set -euo pipefail
cd "$(dirname "$0")/.."

purpose=${1:-}
case "$purpose" in
  run | test | fuzz) shift ;;
  *)
    echo "usage: scripts/setup.sh run|test|fuzz [build-dir] [cmake arguments...]" >&2
    exit 2
    ;;
esac

run_packages=(build-essential cmake pkg-config libncurses-dev hershey-fonts-data libpng-dev zlib1g-dev libchafa-dev libglib2.0-dev)
test_packages=(googletest libgtest-dev libgmock-dev libbenchmark-dev tmux locales less util-linux
               xvfb xterm xdotool kitty-terminfo time screen dpkg-dev file lintian mc strace)

missing_from() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}

install_packages() {
  local missing
  mapfile -t missing < <(missing_from "$@")
  ((${#missing[@]})) || return 0
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
  else
    echo "Missing packages. Please run:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
}

packages=("${run_packages[@]}")
[ "$purpose" = run ] || packages+=("${test_packages[@]}")
[ "$purpose" = fuzz ] && packages+=(clang)
install_packages "${packages[@]}"
if [ "$purpose" = fuzz ]; then
  # libFuzzer comes with the runtime of the clang that is installed.
  clang_major=$(clang -dumpversion | cut -d. -f1)
  install_packages "libclang-rt-${clang_major}-dev"
fi

build=${1:-build}
shift || true
tests=ON
[ "$purpose" = run ] && tests=OFF
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTIPSTREAM_TESTS=$tests \
  -DTIPSTREAM_BENCHMARKS=$tests "$@" >/dev/null
targets=()
[ "$purpose" = run ] && targets=(--target tsview killtree drvready)
cmake --build "$build" -j"$(nproc)" "${targets[@]}"
