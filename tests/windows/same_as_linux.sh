#!/usr/bin/env bash
# The Windows program against the Linux one on many generated circuits: the same keys must
# give the same screen text and exit status, byte for byte. The values cover both kinds of
# roots, magnitudes over several decades, phases far beyond 360 degrees (where the sine's
# argument reduction matters most) and up to 12 significant digits.
#   same_as_linux.sh COUNT LINUX_PROGRAM WINDOWS_PROGRAM_COMMAND...
set -u
count=$1 linux=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

awk -v count="$count" -v dir="$work" 'BEGIN {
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

compare() {  # compare KEYS COMMAND...: one case; prints the difference when there is one
  local keys=$1 linux_out=$1.linux windows_out=$1.windows linux_status windows_status
  shift
  "$linux" <"$keys" >"$linux_out"
  linux_status=$?
  "$@" <"$keys" >"$windows_out" 2>"$windows_out.errors"
  windows_status=$?
  if [ "$linux_status" != "$windows_status" ] || ! cmp -s "$linux_out" "$windows_out"; then
    echo "differs for the keys $(tr '\n' ' ' <"$keys") (status $linux_status on Linux," \
         "$windows_status on Windows):"
    diff <(tr -d '\r' <"$linux_out") <(tr -d '\r' <"$windows_out") | head -20
    head -5 "$windows_out.errors"
    return 1
  fi
}
export -f compare
export linux

failed=$(ls "$work"/*.keys | xargs -P "$(nproc)" -I{} bash -c 'compare "$0" "${@:1}" || echo FAILED' \
           {} "$@" | tee /dev/stderr | grep -c '^FAILED$')
echo "$((count - failed)) passed, $failed failed"
[ "$failed" = 0 ]
