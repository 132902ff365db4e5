#!/usr/bin/env bash
# The graph and the table from the Windows program: written after a complete report, a file
# of the same name replaced (a rename on Windows does not replace by itself), a folder that
# does not exist refused with status 73; the table holds the Linux build's samples, to the
# last digits that the two systems' exp and sin may round apart.
#   transient_files.sh TRANSCRIPTS LINUX_PROGRAM WINDOWS_PROGRAM_COMMAND...
set -u
transcripts=$1 linux=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
fail() { echo "$*"; failures=$((failures + 1)); }

# The same rows, and each cell within a billionth of its column's largest value.
same_table() {
  paste -d'|' "$1" "$2" | tail -n +2 | tr ',' '.' | awk -F'|' '
    { n = split($1, a, ";"); split($2, b, ";"); rows++
      for (i = 1; i <= n; i++) {
        x[rows, i] = a[i]; y[rows, i] = b[i]
        m = a[i] < 0 ? -a[i] : a[i]; if (m > most[i]) most[i] = m
      } }
    END {
      for (r = 1; r <= rows; r++) for (i = 1; i <= n; i++) {
        d = x[r, i] - y[r, i]; if (d < 0) d = -d
        if (d > 1e-9 * most[i]) { print "row " r ", column " i ": " x[r, i] " vs " y[r, i]; exit 1 }
      }
      if (rows < 1001) { print "only " rows " rows"; exit 1 }
    }'
}

for example in real_roots_example complex_roots_example; do
  keys=$transcripts/$example.keys
  "$linux" --csv linux.csv <"$keys" >/dev/null
  # Twice: the second run replaces the files of the first.
  for run in first second; do
    "$@" --plot g.svg --csv t.csv <"$keys" >screen 2>errors
    status=$?
    [ "$status" = 0 ] || fail "$example, $run run: status $status: $(cat errors)"
    cmp -s screen "$transcripts/$example.screen" || fail "$example, $run run: the report differs"
  done
  head -c 3 t.csv | cmp -s - <(printf '\357\273\277') || fail "$example: no byte-order mark"
  grep -q '</svg>' g.svg || fail "$example: the picture is not whole"
  same_table linux.csv t.csv || fail "$example: the table differs from the Linux build's"
  leftovers=$(ls | grep -v -x -e g.svg -e t.csv -e linux.csv -e screen -e errors)
  [ -z "$leftovers" ] || fail "$example: files left behind: $leftovers"
  rm -f g.svg t.csv
done

"$@" --csv no-such-folder/t.csv <"$transcripts/real_roots_example.keys" >screen 2>errors
status=$?
[ "$status" = 73 ] || fail "a folder that does not exist: status $status"
grep -q 'не записан' errors || fail "a folder that does not exist: no message: $(cat errors)"
cmp -s screen "$transcripts/real_roots_example.screen" || fail "the report is not whole"

[ "$failures" = 0 ] && echo "the graph and the table from the Windows program: as on Linux"
[ "$failures" = 0 ]
