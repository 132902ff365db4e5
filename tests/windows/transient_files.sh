#!/usr/bin/env bash
# The graph and the table from the Windows program: written after a complete report, a file
# of the same name replaced (a rename on Windows does not replace by itself), a folder that
# does not exist refused with status 73; the table and the graph are the Linux build's, byte for
# byte, as the samples are computed by the program itself on IEEE arithmetic alone.
#   transient_files.sh TRANSCRIPTS LINUX_PROGRAM WINDOWS_PROGRAM_COMMAND...
set -u
transcripts=$1 linux=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
fail() { echo "$*"; failures=$((failures + 1)); }

for example in real_roots_example complex_roots_example; do
  keys=$transcripts/$example.keys
  "$linux" --plot linux.svg --csv linux.csv <"$keys" >/dev/null
  # Twice: the second run replaces the files of the first.
  for run in first second; do
    "$@" --plot g.svg --csv t.csv <"$keys" >screen 2>errors
    status=$?
    [ "$status" = 0 ] || fail "$example, $run run: status $status: $(cat errors)"
    cmp -s screen "$transcripts/$example.screen" || fail "$example, $run run: the report differs"
  done
  head -c 3 t.csv | cmp -s - <(printf '\357\273\277') || fail "$example: no byte-order mark"
  grep -q '</svg>' g.svg || fail "$example: the picture is not whole"
  cmp linux.csv t.csv || fail "$example: the table differs from the Linux build's"
  cmp linux.svg g.svg || fail "$example: the graph differs from the Linux build's"
  leftovers=$(ls | grep -v -x -e g.svg -e t.csv -e linux.csv -e linux.svg -e screen -e errors)
  [ -z "$leftovers" ] || fail "$example: files left behind: $leftovers"
  rm -f g.svg t.csv
done

# Generated circuits, magnitudes over decades and phases of many turns: the same files, or
# the same refusal.
mkdir circuits
"$here/../generate_circuits.sh" 40 circuits
for keys in circuits/*.keys; do
  "$linux" --plot linux.svg --csv linux.csv <"$keys" >/dev/null 2>&1
  linux_status=$?
  "$@" --plot g.svg --csv t.csv <"$keys" >/dev/null 2>&1
  status=$?
  [ "$status" = "$linux_status" ] || fail "$(basename "$keys"): status $status, on Linux $linux_status"
  if [ "$status" = 0 ]; then
    cmp -s linux.csv t.csv || fail "$(basename "$keys"): the table differs from the Linux build's"
    cmp -s linux.svg g.svg || fail "$(basename "$keys"): the graph differs from the Linux build's"
  fi
  rm -f linux.svg linux.csv g.svg t.csv
done

"$@" --csv no-such-folder/t.csv <"$transcripts/real_roots_example.keys" >screen 2>errors
status=$?
[ "$status" = 73 ] || fail "a folder that does not exist: status $status"
grep -q 'не записан' errors || fail "a folder that does not exist: no message: $(cat errors)"
cmp -s screen "$transcripts/real_roots_example.screen" || fail "the report is not whole"

[ "$failures" = 0 ] && echo "the graph and the table from the Windows program: as on Linux"
[ "$failures" = 0 ]
