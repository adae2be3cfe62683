#!/usr/bin/env bash
# killtree against rm -rf on identical trees of 100,000 files in 1,000
# directories, the two measured in turn in the same run (which one goes
# first alternates from round to round). Prints every round and the
# medians.
#
# With BASELINE set to another killtree, that one is measured in the same
# rounds too (its output going where killtree's goes), to show what a change
# costs; the three then take turns at going first (use a multiple of three
# rounds). OUTPUT names where killtree writes its lines (default /dev/null).
#
# Usage: [BASELINE=KILLTREE] [OUTPUT=FILE] killtree_vs_rm.sh KILLTREE [ROUNDS] [WORK_DIR]
set -euo pipefail

killtree=${1:?usage: [BASELINE=KILLTREE] [OUTPUT=FILE] killtree_vs_rm.sh KILLTREE [ROUNDS] [WORK_DIR]}
rounds=${2:-9}
baseline=${BASELINE:-}
output=${OUTPUT:-/dev/null}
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

# time_killtree PROGRAM TREE
time_killtree() {
  local start end
  start=$(now_ns)
  printf '%s\ny\n' "$2" | "$1" >"$output"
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

ms() { awk -v t="$1" 'BEGIN { printf "%.1f", t / 1000 }'; }

killtree_times=()
baseline_times=()
baseline_ratios=()
rm_times=()
ratios=()
if [ -n "$baseline" ]; then
  echo "round  killtree_ms  baseline_ms  rm_ms  ratio"
else
  echo "round  killtree_ms  rm_ms  ratio"
fi
for ((round = 1; round <= rounds; round++)); do
  make_tree "$work/k"
  make_tree "$work/r"
  [ -z "$baseline" ] || make_tree "$work/b"
  sync
  b=""
  if [ -n "$baseline" ]; then
    # Each of the three takes each place in turn, once every three rounds.
    case $((round % 3)) in
      1) k=$(time_killtree "$killtree" "$work/k"); b=$(time_killtree "$baseline" "$work/b"); r=$(time_rm "$work/r") ;;
      2) b=$(time_killtree "$baseline" "$work/b"); r=$(time_rm "$work/r"); k=$(time_killtree "$killtree" "$work/k") ;;
      0) r=$(time_rm "$work/r"); k=$(time_killtree "$killtree" "$work/k"); b=$(time_killtree "$baseline" "$work/b") ;;
    esac
  elif ((round % 2)); then
    k=$(time_killtree "$killtree" "$work/k")
    r=$(time_rm "$work/r")
  else
    r=$(time_rm "$work/r")
    k=$(time_killtree "$killtree" "$work/k")
  fi
  if [ -e "$work/k" ] || [ -e "$work/r" ] || [ -e "$work/b" ]; then
    echo "a tree was not removed completely" >&2
    exit 1
  fi
  killtree_times+=("$k")
  rm_times+=("$r")
  if [ -n "$baseline" ]; then
    baseline_times+=("$b")
    baseline_ratios+=("$(awk -v k="$k" -v b="$b" 'BEGIN { printf "%.3f", k / b }')")
  fi
  ratio=$(awk -v k="$k" -v r="$r" 'BEGIN { printf "%.3f", k / r }')
  ratios+=("$ratio")
  if [ -n "$baseline" ]; then
    printf '%5d  %11s  %11s  %5s  %s\n' "$round" "$(ms "$k")" "$(ms "$b")" "$(ms "$r")" "$ratio"
  else
    printf '%5d  %11s  %5s  %s\n' "$round" "$(ms "$k")" "$(ms "$r")" "$ratio"
  fi
done

k_median=$(printf '%s\n' "${killtree_times[@]}" | median)
r_median=$(printf '%s\n' "${rm_times[@]}" | median)
ratio_median=$(printf '%s\n' "${ratios[@]}" | median)
echo "median killtree: $(ms "$k_median") ms"
if [ -n "$baseline" ]; then
  b_median=$(printf '%s\n' "${baseline_times[@]}" | median)
  echo "median baseline: $(ms "$b_median") ms"
  echo "killtree / baseline (medians): $(awk -v k="$k_median" -v b="$b_median" 'BEGIN { printf "%.3f", k / b }')"
  echo "median of round ratios killtree / baseline: $(printf '%s\n' "${baseline_ratios[@]}" | median)"
fi
echo "median rm -rf:   $(ms "$r_median") ms"
echo "ratio of medians: $(awk -v k="$k_median" -v r="$r_median" 'BEGIN { printf "%.3f", k / r }')"
echo "median of round ratios: $ratio_median"
