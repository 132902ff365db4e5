#!/usr/bin/env bash
# What the answer key of a large group costs: 1,000 variants of both kinds of roots, some of
# them stopping, written by --key into a fresh folder, on one core (taskset), best of RUNS:
# the wall time, and the processor time in the program and in the kernel for it; then the same
# with every student's answer file checked and marked (--answers), each file a whole solution
# as the key itself gives it. The files are each written whole, synced to the disk and renamed,
# so the wall time is mostly the disk's; BENCH_TMP=/dev/shm puts the folder in memory, which
# leaves the program's own cost.
#   bench/answer_key.sh PROGRAM [VARIANTS] [RUNS]
set -euo pipefail
program=$(readlink -f "$1") variants=${2:-1000} runs=${3:-5}
work=$(mktemp -d ${BENCH_TMP:+-p "$BENCH_TMP"})
trap 'rm -rf "$work"' EXIT

awk -v count="$variants" 'BEGIN {
  srand(20261224)
  print "Вариант;L;C;R1;R2;A;B"
  for (i = 1; i <= count; i++) {
    L = exp(log(1e-3) + rand() * log(1e3)); C = exp(log(1e-6) + rand() * log(1e3))
    R1 = exp(log(0.1) + rand() * log(1e4)); R2 = exp(log(0.1) + rand() * log(1e4))
    # One variant in fifty stops: a zero inductance leaves the roots without a leading term.
    if (i % 50 == 0) L = 0
    printf "%d;%.6g;%.6g;%.6g;%.6g;%.6g;%.6g\n", i, L, C, R1, R2, 1 + rand() * 999, rand() * 360
  }
}' | tr . , >"$work/group.csv"

# Each variant's answers: its row of key.csv, a value a line under the report's names, a
# phasor as "magnitude*ej angle", a complex root as "re+j im", a line's numbers in order.
mkdir "$work/key" "$work/answers"
"$program" --key "$work/group.csv" --key-dir "$work/key" >/dev/null
awk -F';' -v folder="$work/answers" '
  { sub(/\r$/, "") }
  NR == 1 { sub(/^\xEF\xBB\xBF/, ""); for (k = 3; k <= NF; k++) header[k] = $k; next }
  {
    file = folder "/" $1 ".txt"; line = ""; name = ""
    for (k = 3; k <= NF; k++) {
      base = header[k]; sub(/(, угол|, j| №[0-9])$/, "", base)
      if (base != name && line != "") { print line > file; line = "" }
      name = base
      if ($k == "") continue
      value = $k; gsub(/,/, ".", value)
      if (line == "") line = base " = " value
      else if (header[k] ~ /, угол$/) line = line "*ej" value
      else if (header[k] ~ /, j$/) line = line "+j" value
      else line = line " " value
    }
    if (line != "") print line > file
    close(file)
  }' "$work/key/key.csv"

pin=()
if command -v taskset >/dev/null; then pin=(taskset -c 0); fi
TIMEFORMAT='%3R %3U %3S'
# The best of RUNS runs of the key with ARGUMENTS, as "wall user system".
best_of() {
  local best="" best_times="" times wall
  for _ in $(seq "$runs"); do
    rm -rf "$work/key" && mkdir "$work/key"
    times=$({ time "${pin[@]}" "$program" --key "$work/group.csv" --key-dir "$work/key" "$@" \
      >/dev/null; } 2>&1)
    wall=${times%% *}
    if [ -z "$best" ] || awk -v a="$wall" -v b="$best" 'BEGIN { exit !(a < b) }'; then
      best=$wall best_times=$times
    fi
  done
  echo "$best_times"
}
fstype=$(df --output=fstype "$work" | tail -1)
read -r wall user system <<<"$(best_of)"
files=$(find "$work/key" -type f | wc -l)
echo "answer key: $variants variants, $files files written, in $fstype, best of $runs on one" \
  "core: ${wall} s wall, ${user} s user, ${system} s system"
read -r wall user system <<<"$(best_of --answers "$work/answers")"
files=$(find "$work/key" -type f | wc -l)
marked=$(awk -F';' 'NR > 1 && $9 ~ /всё верно/' "$work/key/marks.csv" | wc -l)
echo "answer key with every answer file checked: $variants variants, $files files written," \
  "$marked all right, in $fstype, best of $runs on one core: ${wall} s wall, ${user} s user," \
  "${system} s system"
