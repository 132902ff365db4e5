#!/usr/bin/env bash
# The program alone on a console of its own, as a double click starts it: at the end of a run
# that did not just wait for Enter (complex roots, a stop) it says how to close the window and
# waits for a key, so the report does not vanish with the window. Started from cmd, or with keys
# from a file, it ends at once as before. Wine gives a program a console when it starts on a
# terminal, so each run starts on a pseudo-terminal (script) whose keyboard is a fifo.
#   window_of_its_own.sh WINE PREFIX PROGRAM
set -u
wine=$1 program=$3
WINEPREFIX=$(realpath -m "$2")
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
work=$(mktemp -d)
trap 'exec 4>&- 2>/dev/null; rm -rf "$work"' EXIT
HOLD="Для выхода нажмите любую клавишу"
failures=0

# The typescript's first line holds the command, so the end of a run is marked by a text that
# the command does not spell out: printf makes "EXIT=" of "\105XIT=".

# Waits until the screen shows TEXT, at most SECONDS.
shows() {
  for _ in $(seq $((10 * $2))); do
    grep -aqF -- "$1" "$work/screen" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# run NAME COMMAND KEYS HOLDS STATUS: COMMAND runs on the console, KEYS are typed (CR for
# Enter) once it shows its first prompt or title; HOLDS is yes when the run must wait for a key
# at its end.
run() {
  local name=$1 command=$2 keys=$3 holds=$4 status=$5
  rm -f "$work/screen" "$work/keyboard"
  mkfifo "$work/keyboard"
  COLUMNS=80 LINES=25 script --quiet --return --flush \
    --command "$command; printf '\\105XIT=%s\\n' \$?" "$work/screen" <"$work/keyboard" >/dev/null &
  local runner=$!
  exec 4>"$work/keyboard"
  local ok=1
  if [ -n "$keys" ]; then
    shows "любую клавишу" 60 || { echo "$name: the title screen never came"; ok=0; }
    printf '%b' "$keys" >&4
  fi
  if [ "$holds" = yes ]; then
    if ! shows "$HOLD" 30; then
      echo "$name: the run ended without waiting for a key"
      ok=0
    else
      sleep 1
      if grep -aq "EXIT=" "$work/screen"; then
        echo "$name: the run did not wait for the key"
        ok=0
      fi
      printf 'x' >&4
    fi
  fi
  shows "EXIT=" 30 || { echo "$name: the run never ended"; ok=0; }
  exec 4>&-
  wait "$runner" 2>/dev/null
  if [ "$holds" = no ] && grep -aqF "$HOLD" "$work/screen"; then
    echo "$name: the run waited, which it must not here"
    ok=0
  fi
  if ! grep -aq "EXIT=$status" "$work/screen"; then
    echo "$name: expected exit status $status, the screen ends with:"
    tail -c 300 "$work/screen" | cat -v
    ok=0
  fi
  [ $ok = 1 ] && echo "ok: $name" || failures=$((failures + 1))
}

exe=$(printf '%q' "$program")
complex='\r0.1\r0.0001\r10\r100\r100\r30\r\r'
run "complex roots, alone on the console" "$wine $exe" "$complex" yes 0
run "a stop, alone on the console" "$wine $exe" '\r1,5\r' yes 106
run "real roots end waiting for Enter anyway" "$wine $exe" '\r0.01\r0.001\r10\r10\r100\r30\r\r\r' no 0
run "started from cmd" "$wine cmd.exe /c $exe" "$complex" no 0
printf '\n0.1\n0.0001\n10\n100\n100\n30\n\n' >"$work/keys"
run "keys from a file" "$wine $exe <$(printf '%q' "$work/keys")" "" no 0
[ $failures = 0 ]
