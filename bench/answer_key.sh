#!/usr/bin/env bash
# What the answer key of a large group costs: 1,000 variants of both kinds of roots, some of
# them stopping, written by --key into a fresh folder, on one core (taskset), best of RUNS:
# the wall time, and the processor time in the program and in the kernel for it. The files
# are each written whole, synced to the disk and renamed, so the wall time is mostly the
# disk's; BENCH_TMP=/dev/shm puts the folder in memory, which leaves the program's own cost.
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

pin=()
if command -v taskset >/dev/null; then pin=(taskset -c 0); fi
best="" best_times=""
TIMEFORMAT='%3R %3U %3S'
for _ in $(seq "$runs"); do
  rm -rf "$work/key" && mkdir "$work/key"
  times=$({ time "${pin[@]}" "$program" --key "$work/group.csv" --key-dir "$work/key" \
    >/dev/null; } 2>&1)
  wall=${times%% *}
  if [ -z "$best" ] || awk -v a="$wall" -v b="$best" 'BEGIN { exit !(a < b) }'; then
    best=$wall best_times=$times
  fi
done
read -r wall user system <<<"$best_times"
files=$(find "$work/key" -type f | wc -l)
echo "answer key: $variants variants, $files files written, in $(df --output=fstype "$work" |
  tail -1), best of $runs on one core: ${wall} s wall, ${user} s user, ${system} s system"
