#!/usr/bin/env bash
# Runs the program on a file of typed keys and compares the screen text and the exit status
# with the expected ones, byte for byte.
#   run_transcript.sh CASE_DIR NAME PROGRAM [ARGS...]
# CASE_DIR/NAME.keys is standard input; NAME.screen the expected standard output;
# NAME.status the expected exit status.
set -u
dir=$1 name=$2
shift 2
expected_status=$(tr -d '[:space:]' <"$dir/$name.status")
actual=$(mktemp)
trap 'rm -f "$actual"' EXIT
timeout 20 "$@" <"$dir/$name.keys" >"$actual"
status=$?
ok=1
if ! cmp -s "$dir/$name.screen" "$actual"; then
  ok=0
  printf '%s\n' "screen text differs for $name (< expected, > actual; CR shown as \\r, form feed as \\f):"
  diff <(sed -e 's/\r/\\r/g' -e 's/\f/\\f/g' "$dir/$name.screen") \
       <(sed -e 's/\r/\\r/g' -e 's/\f/\\f/g' "$actual")
fi
if [ "$status" != "$expected_status" ]; then
  ok=0
  echo "exit status for $name: expected $expected_status, got $status"
fi
[ "$ok" = 1 ]
