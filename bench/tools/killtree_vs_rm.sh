#!/usr/bin/env bash
# killtree against rm -rf on identical trees, in two shapes:
#   spread: 100,000 files in 1,000 directories;
#   flat:   1,000,000 files in one directory.
# In each round the two remove a tree each, measured in turn (which one goes
# first alternates from round to round): wall time, and peak memory (the
# maximum resident set size that /usr/bin/time reports). Prints every round,
# the medians and the ratios killtree / rm, for each shape.
#
# With BASELINE set to another killtree, that one is measured in the same
# rounds too (its output going where killtree's goes), to show what a change
# costs; the three then take turns at going first (use a multiple of three
# rounds). OUTPUT names where killtree writes its lines (default /dev/null).
# SHAPES picks the shapes (default "spread flat"); FLAT_ROUNDS sets the rounds
# of the flat shape (default ROUNDS), whose trees take long to make.
#
# Usage: [BASELINE=KILLTREE] [OUTPUT=FILE] [SHAPES=...] [FLAT_ROUNDS=N]
#        killtree_vs_rm.sh KILLTREE [ROUNDS] [WORK_DIR]
set -euo pipefail

usage='usage: [BASELINE=KILLTREE] [OUTPUT=FILE] [SHAPES=...] [FLAT_ROUNDS=N] killtree_vs_rm.sh KILLTREE [ROUNDS] [WORK_DIR]'
killtree=${1:?$usage}
rounds=${2:-9}
flat_rounds=${FLAT_ROUNDS:-$rounds}
baseline=${BASELINE:-}
output=${OUTPUT:-/dev/null}
shapes=${SHAPES:-spread flat}
timer=/usr/bin/time
if [ ! -x "$timer" ]; then
  echo "needs $timer (Debian package time) for peak memory" >&2
  exit 1
fi
work=$(mktemp -d "${3:-${TMPDIR:-/tmp}}/killtree-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

# make_tree ROOT DIRECTORIES FILES_PER_DIRECTORY
make_tree() {
  mkdir "$1"
  awk -v root="$1" -v n="$2" 'BEGIN { for (d = 0; d < n; d++) print root "/dir" d }' |
    xargs mkdir
  awk -v root="$1" -v n="$2" -v m="$3" \
    'BEGIN { for (d = 0; d < n; d++) for (f = 1; f <= m; f++) print root "/dir" d "/file" f ".txt" }' |
    xargs touch
}

now_ns() { date +%s%N; }

# Each prints "WALL_MICROSECONDS PEAK_KIB".
# time_killtree PROGRAM TREE
time_killtree() {
  local start end
  start=$(now_ns)
  printf '%s\ny\n' "$2" | "$timer" -f %M -o "$work/peak" "$1" >"$output"
  end=$(now_ns)
  echo "$(((end - start) / 1000)) $(tail -n 1 "$work/peak")"
}

time_rm() {
  local start end
  start=$(now_ns)
  "$timer" -f %M -o "$work/peak" rm -rf "$1"
  end=$(now_ns)
  echo "$(((end - start) / 1000)) $(tail -n 1 "$work/peak")"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ms() { awk -v t="$1" 'BEGIN { printf "%.1f", t / 1000 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

# measure_shape NAME ROUNDS DIRECTORIES FILES_PER_DIRECTORY
measure_shape() {
  local name=$1 shape_rounds=$2 directories=$3 files=$4
  local k_times=() k_peaks=() r_times=() r_peaks=() b_times=() b_peaks=()
  local ratios=() peak_ratios=() b_ratios=()
  local round k r b kt kp rt rp bt bp
  echo "== $name: $((directories * files)) files in $directories directories, $shape_rounds rounds"
  if [ -n "$baseline" ]; then
    echo "round  killtree_ms  baseline_ms  rm_ms  ratio  killtree_KiB  baseline_KiB  rm_KiB  peak_ratio"
  else
    echo "round  killtree_ms  rm_ms  ratio  killtree_KiB  rm_KiB  peak_ratio"
  fi
  for ((round = 1; round <= shape_rounds; round++)); do
    make_tree "$work/k" "$directories" "$files"
    make_tree "$work/r" "$directories" "$files"
    [ -z "$baseline" ] || make_tree "$work/b" "$directories" "$files"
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
    read -r kt kp <<<"$k"
    read -r rt rp <<<"$r"
    k_times+=("$kt"); k_peaks+=("$kp"); r_times+=("$rt"); r_peaks+=("$rp")
    ratios+=("$(ratio "$kt" "$rt")")
    peak_ratios+=("$(ratio "$kp" "$rp")")
    if [ -n "$baseline" ]; then
      read -r bt bp <<<"$b"
      b_times+=("$bt"); b_peaks+=("$bp")
      b_ratios+=("$(ratio "$kt" "$bt")")
      printf '%5d  %11s  %11s  %7s  %5s  %12s  %12s  %6s  %s\n' "$round" "$(ms "$kt")" "$(ms "$bt")" \
        "$(ms "$rt")" "${ratios[-1]}" "$kp" "$bp" "$rp" "${peak_ratios[-1]}"
    else
      printf '%5d  %11s  %7s  %5s  %12s  %6s  %s\n' "$round" "$(ms "$kt")" "$(ms "$rt")" \
        "${ratios[-1]}" "$kp" "$rp" "${peak_ratios[-1]}"
    fi
  done

  local k_median r_median kp_median rp_median
  k_median=$(printf '%s\n' "${k_times[@]}" | median)
  r_median=$(printf '%s\n' "${r_times[@]}" | median)
  kp_median=$(printf '%s\n' "${k_peaks[@]}" | median)
  rp_median=$(printf '%s\n' "${r_peaks[@]}" | median)
  echo "$name median killtree: $(ms "$k_median") ms, peak $kp_median KiB"
  if [ -n "$baseline" ]; then
    local b_median bp_median
    b_median=$(printf '%s\n' "${b_times[@]}" | median)
    bp_median=$(printf '%s\n' "${b_peaks[@]}" | median)
    echo "$name median baseline: $(ms "$b_median") ms, peak $bp_median KiB"
    echo "$name killtree / baseline (medians): $(ratio "$k_median" "$b_median")"
    echo "$name median of round ratios killtree / baseline: $(printf '%s\n' "${b_ratios[@]}" | median)"
  fi
  echo "$name median rm -rf:   $(ms "$r_median") ms, peak $rp_median KiB"
  echo "$name wall, ratio of medians: $(ratio "$k_median" "$r_median")"
  echo "$name wall, median of round ratios: $(printf '%s\n' "${ratios[@]}" | median)"
  echo "$name peak memory, ratio of medians: $(ratio "$kp_median" "$rp_median")"
}

for shape in $shapes; do
  case $shape in
    spread) measure_shape spread "$rounds" 1000 100 ;;
    flat) measure_shape flat "$flat_rounds" 1 1000000 ;;
    *) echo "unknown shape $shape (spread, flat)" >&2; exit 1 ;;
  esac
done
