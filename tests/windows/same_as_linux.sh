#!/usr/bin/env bash
# The Windows program against the Linux one on many generated circuits (generate_circuits.sh):
# the same keys must give the same screen text and exit status, byte for byte.
#   same_as_linux.sh COUNT LINUX_PROGRAM WINDOWS_PROGRAM_COMMAND...
set -u
count=$1 linux=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$(dirname "$0")/../generate_circuits.sh" "$count" "$work"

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
