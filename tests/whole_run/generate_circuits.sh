#!/usr/bin/env bash
# Writes COUNT files of typed keys for generated circuits, DIR/0000.keys and on: the title
# key, the six values one per line, and Enter for both pauses. The values cover both kinds of
# roots, magnitudes over several decades, phases far beyond 360 degrees (where the sine's
# argument reduction matters most) and up to 12 significant digits. About one circuit in eight
# has one value that ends the run early instead: zero, too large or too small for a Real48, not
# a number, or missing. The same seed gives the same circuits with the same awk (mawk and gawk
# draw different numbers from it), so a difference found once can be found again.
#   generate_circuits.sh COUNT DIR
set -eu
count=$1 dir=$2
awk -v count="$count" -v dir="$dir" 'BEGIN {
  srand(20240611)
  for (i = 0; i < count; i++) {
    v[1] = value(1e-3, 1); v[2] = value(1e-6, 1e-3); v[3] = value(1e-1, 1e3)
    v[4] = value(1e-1, 1e3); v[5] = value(1, 1e3); v[6] = phase()
    last = 6
    if (rand() < 0.125) last = fault(v)
    file = sprintf("%s/%04d.keys", dir, i)
    printf "\n" > file
    for (k = 1; k <= last; k++) printf "%s\n", v[k] > file
    if (last == 6) printf "\n\n" > file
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
}
# Spoils one of the values; returns how many values are typed (fewer when the input ends).
function fault(v,    at, kind) {
  at = 1 + int(rand() * 6)
  kind = int(rand() * 6)
  if (kind == 0) v[at] = 0
  else if (kind == 1) v[at] = sprintf("%.4ge%d", 1 + rand() * 9, 38 + int(rand() * 3))
  else if (kind == 2) v[at] = sprintf("%.4ge-%d", 1 + rand() * 9, 38 + int(rand() * 4))
  else if (kind == 3) v[at] = sprintf("%.4ge%d", 1 + rand() * 9, 4931 + int(rand() * 2))
  else if (kind == 4) { sub(/\./, ",", v[at]); if (v[at] !~ /,/) v[at] = v[at] "x" }
  else return at - 1
  return 6
}'
