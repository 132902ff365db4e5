#!/usr/bin/env bash
# What the answer key's memory does as its table grows: the peak resident memory and the time
# of a key of 1,000, 100,000 and 1,000,000 variants, each named as a student is ("Студент N"),
# into a fresh folder. Each variant's report is written and dropped, so the peak grows with the
# table's text alone (and 16 bytes a row while repeats are looked for), beside the goal of no
# more than the table's size and 64 MB. The reports take about 4.4 kB each: BENCH_TMP (/dev/shm
# when there is one) holds a million of them, 4.4 GB, for a minute.
#   bench/key_memory.sh PROGRAM [LARGEST]
set -euo pipefail
program=$(readlink -f "$1") largest=${2:-1000000}
place=${BENCH_TMP:-}
[ -z "$place" ] && [ -d /dev/shm ] && place=/dev/shm
work=$(mktemp -d ${place:+-p "$place"})
trap 'rm -rf "$work"' EXIT
fstype=$(df --output=fstype "$work" | tail -1)

for variants in 1000 100000 1000000; do
  [ "$variants" -le "$largest" ] || continue
  awk -v count="$variants" 'BEGIN {
    srand(29)
    print "Вариант;L;C;R1;R2;A;B"
    for (i = 1; i <= count; i++) {
      printf "Студент %d;%.4g;%.4g;%.4g;%.4g;%d;%d\n", i, exp(log(1e-3) + rand() * log(1e3)),
             exp(log(1e-6) + rand() * log(1e3)), 1 + rand() * 999, 1 + rand() * 999,
             1 + int(rand() * 999), int(rand() * 360)
    }
  }' | tr . , >"$work/group.csv"
  rm -rf "$work/key" && mkdir "$work/key"
  read -r peak wall < <(/usr/bin/time -f '%M %e' "$program" --key "$work/group.csv" \
    --key-dir "$work/key" 2>&1 >/dev/null | tail -1)
  table=$(( $(stat -c %s "$work/group.csv") / 1024 ))
  goal=$(( table + 64 * 1024 ))
  verdict=met
  [ "$peak" -le "$goal" ] || verdict=MISSED
  echo "answer key of $variants variants in $fstype: peak memory $peak kB for a table of" \
    "$table kB (goal: at most the table and 65536 kB, $goal kB: $verdict), $wall s"
  rm -rf "$work/key"
done
