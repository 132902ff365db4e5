#!/usr/bin/env bash
# Runs a Windows program under Wine with a console of its own. Wine gives a program a console
# only when it starts on a terminal, so it starts on a pseudo-terminal (script); its standard
# output goes to a file, shown afterwards, so that the console holds only what the program
# puts there.
#   in_console.sh WINE PREFIX PROGRAM [ARGS...]
set -u
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
command=$(printf '%q ' "$here/wine.sh" "$@")
# The terminal's input stays open and silent: at the end of its input, script would send the
# terminal's end-of-file character, which the console would read as a key.
mkfifo "$work/keyboard"
COLUMNS=80 LINES=25 script --quiet --return --command "$command >$(printf '%q' "$work/log")" \
  /dev/null <"$work/keyboard" >/dev/null &
exec 4>"$work/keyboard"
wait $!
status=$?
exec 4>&-
cat "$work/log"
exit $status
