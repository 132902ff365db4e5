#!/usr/bin/env bash
# Writes COUNT files of typed keys for generated circuits, DIR/0000.keys and on: the title
# key, the six values one per line, and Enter for both pauses. The values cover both kinds of
# roots, magnitudes over several decades, phases far beyond 360 degrees (where the sine's
# argument reduction matters most) and up to 12 significant digits. The same seed always gives
# the same circuits, so a difference found once can be found again.
#   generate_circuits.sh COUNT DIR
set -eu
count=$1 dir=$2
awk -v count="$count" -v dir="$dir" 'BEGIN {
  srand(20240611)
  for (i = 0; i < count; i++) {
    file = sprintf("%s/%04d.keys", dir, i)
    printf "\n%s\n%s\n%s\n%s\n%s\n%s\n\n\n", \
      value(1e-3, 1), value(1e-6, 1e-3), value(1e-1, 1e3), value(1e-1, 1e3), \
      value(1, 1e3), phase() > file
    close(file)
  }
}
# A value spread evenly over the decades from low to high, with 4 to 12 significant digits.
function value(low, high,    digits) {
  digits = 4 + int(rand() * 9)
  return sprintf("%." digits "g", exp(log(low) + rand() * (log(high) - log(low))))
}
function phase(    kind) {
  kind = rand()
  if (kind < 0.6) return sprintf("%.6g", -720 + rand() * 1440)
  if (kind < 0.9) return sprintf("%.9g", (rand() < 0.5 ? -1 : 1) * exp(rand() * log(1e6)))
  return int(-360 + rand() * 721)
}'
