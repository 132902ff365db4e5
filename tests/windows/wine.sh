#!/usr/bin/env bash
# Runs a Windows program under Wine in this build's own prefix, with no display and no
# debugging chatter:
#   wine.sh WINE PREFIX PROGRAM [ARGS...]
#   wine.sh WINE PREFIX --prepare
# The first run creates the prefix (wineboot), which takes a few seconds. --prepare does only
# that, and starts Wine's server to stay a while, so that the runs after it start at once.
set -u
wine=$1 prefix=$(realpath -m "$2")  # Wine takes only an absolute prefix
shift 2
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
if [ ! -f "$prefix/.ready" ]; then
  # Tests start in parallel: one creates the prefix while the others wait for it.
  mkdir -p "$(dirname "$prefix")"
  exec 9>"$prefix.lock"
  flock 9
  # Under a heavy load wineboot now and then ends before it has put the system's libraries in
  # place, and every program would then fail to start: such a prefix is made again, once.
  for attempt in 1 2; do
    [ -f "$prefix/.ready" ] && break
    "$wine" wineboot --init </dev/null >/dev/null 2>&1
    # The registry is on disk only once the server has saved it and ended.
    wineserver --wait
    if [ -f "$prefix/drive_c/windows/system32/kernel32.dll" ]; then
      touch "$prefix/.ready"
    else
      echo "wine.sh: wineboot left $prefix without kernel32.dll (attempt $attempt)" >&2
      rm -rf "$prefix"
    fi
  done
  [ -f "$prefix/.ready" ] || exit 1
  exec 9>&-
fi
if [ "${1-}" = --prepare ]; then
  # Its output is not the test's: the server would hold the test open while it stays.
  wineserver -p10 </dev/null >/dev/null 2>&1
  # The first program after the server starts brings up Wine's own services; many programs
  # starting at that moment wait for them, some for many seconds.
  exec "$wine" cmd.exe /c exit 0 </dev/null >/dev/null 2>&1
fi
# Under a heavy parallel load Wine now and then fails to start a program: it exits with 1
# before the program has written a byte or read one. None of our programs ends with 1 before
# it has written something, and each writes before it reads, so such a run is simply started
# again, once.
output=$(mktemp)
trap 'rm -f "$output"' EXIT
"$wine" "$@" >"$output"
status=$?
if [ "$status" = 1 ] && [ ! -s "$output" ]; then
  echo "wine.sh: Wine did not start $1; starting it again" >&2
  "$wine" "$@" >"$output"
  status=$?
fi
cat "$output"
exit "$status"
