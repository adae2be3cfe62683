#!/usr/bin/env bash
# killtree against rm -rf on identical trees of 100,000 files in 1,000
# directories, the two measured in turn in the same run (which one goes
# first alternates from round to round). Prints every round and the
# medians.
#
# Usage: killtree_vs_rm.sh KILLTREE [ROUNDS] [WORK_DIR]
set -euo pipefail

killtree=${1:?usage: killtree_vs_rm.sh KILLTREE [ROUNDS] [WORK_DIR]}
rounds=${2:-9}
work=$(mktemp -d "${3:-${TMPDIR:-/tmp}}/killtree-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

directories=1000
files_per_directory=100

make_tree() {
  mkdir "$1"
  awk -v root="$1" -v n="$directories" 'BEGIN { for (d = 0; d < n; d++) print root "/dir" d }' |
    xargs mkdir
  awk -v root="$1" -v n="$directories" -v m="$files_per_directory" \
    'BEGIN { for (d = 0; d < n; d++) for (f = 1; f <= m; f++) print root "/dir" d "/file" f ".txt" }' |
    xargs touch
}

now_ns() { date +%s%N; }

time_killtree() {
  local start end
  start=$(now_ns)
  printf '%s\ny\n' "$1" | "$killtree" >/dev/null
  end=$(now_ns)
  echo $(((end - start) / 1000))
}

time_rm() {
  local start end
  start=$(now_ns)
  rm -rf "$1"
  end=$(now_ns)
  echo $(((end - start) / 1000))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

killtree_times=()
rm_times=()
ratios=()
echo "round  killtree_ms  rm_ms  ratio"
for ((round = 1; round <= rounds; round++)); do
  make_tree "$work/k"
  make_tree "$work/r"
  sync
  if ((round % 2)); then
    k=$(time_killtree "$work/k")
    r=$(time_rm "$work/r")
  else
    r=$(time_rm "$work/r")
    k=$(time_killtree "$work/k")
  fi
  if [ -e "$work/k" ] || [ -e "$work/r" ]; then
    echo "a tree was not removed completely" >&2
    exit 1
  fi
  killtree_times+=("$k")
  rm_times+=("$r")
  ratio=$(awk -v k="$k" -v r="$r" 'BEGIN { printf "%.3f", k / r }')
  ratios+=("$ratio")
  printf '%5d  %11.1f  %5.1f  %s\n' "$round" "$(awk -v t="$k" 'BEGIN { print t / 1000 }')" \
    "$(awk -v t="$r" 'BEGIN { print t / 1000 }')" "$ratio"
done

k_median=$(printf '%s\n' "${killtree_times[@]}" | median)
r_median=$(printf '%s\n' "${rm_times[@]}" | median)
ratio_median=$(printf '%s\n' "${ratios[@]}" | median)
echo "median killtree: $(awk -v t="$k_median" 'BEGIN { printf "%.1f", t / 1000 }') ms"
echo "median rm -rf:   $(awk -v t="$r_median" 'BEGIN { printf "%.1f", t / 1000 }') ms"
echo "ratio of medians: $(awk -v k="$k_median" -v r="$r_median" 'BEGIN { printf "%.3f", k / r }')"
echo "median of round ratios: $ratio_median"
