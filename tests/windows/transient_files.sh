#!/usr/bin/env bash
# The graph and the table from the Windows program: written after a complete report, a file
# of the same name replaced (a rename on Windows does not replace by itself), a folder that
# does not exist refused with status 73; the table and the graph are the Linux build's, byte for
# byte, as the samples are computed by the program itself on IEEE arithmetic alone. Then the
# kinds of name (the NUL device, "-", a long name, one file twice) and runs killed halfway.
#   transient_files.sh TRANSCRIPTS LINUX_PROGRAM WINDOWS_PROGRAM_COMMAND...
set -u
transcripts=$1 linux=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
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
  leftovers=$(find . -mindepth 1 -maxdepth 1 ! -name g.svg ! -name t.csv ! -name linux.csv \
    ! -name linux.svg ! -name screen ! -name errors -printf '%f\n')
  [ -z "$leftovers" ] || fail "$example: files left behind: $leftovers"
  rm -f g.svg t.csv
done

# Generated circuits, magnitudes over decades and phases of many turns: the same files, or
# the same refusal.
mkdir circuits
"$here/../whole_run/generate_circuits.sh" 40 circuits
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

# The kinds of name: the NUL device takes the table and stays a device, "-" is standard output
# (the report then goes to the error stream), a long name is written whole, and two names of
# one file, letters' case aside, are refused before the run.
keys=$transcripts/real_roots_example.keys
"$linux" --csv linux.csv <"$keys" >/dev/null
mkdir names
(
  cd names || exit 1
  "$@" --csv NUL <"$keys" >screen 2>errors || echo "NUL: status $?: $(cat errors)"
  [ -z "$(find . -mindepth 1 -maxdepth 1 ! -name screen ! -name errors)" ] ||
    echo "NUL: a file was made: $(ls -A)"
  "$@" --csv - <"$keys" >table 2>report || echo "-: status $?"
  cmp -s table ../linux.csv || echo "-: standard output is not the table alone"
  cmp -s report "$transcripts/real_roots_example.screen" || echo "-: the report is not on the error stream"
  long=$(printf 'x%.0s' $(seq 247)).csv
  "$@" --csv "$long" <"$keys" >/dev/null 2>errors || echo "a name of 251 characters: $(cat errors)"
  cmp -s "$long" ../linux.csv || echo "a name of 251 characters: not the table"
  "$@" --plot same.svg --csv SAME.SVG <"$keys" >screen 2>errors
  status=$?
  [ "$status" = 64 ] || echo "one file under two names: status $status"
  [ ! -s screen ] || echo "one file under two names: the run started"
) >names.failures
while read -r line; do fail "$line"; done <names.failures

# Killed while it writes the table, the program leaves the old file and no temporary: the
# system deletes the temporary as the process's handles close. Between the temporary's
# creation and its marking for deletion, and between its unmarking and its move, there is an
# instant that no Windows program can keep a kill out of; on a busy machine the scheduler can
# stretch it to milliseconds, and Wine then leaves the temporary (seen in about one kill in
# thirty with every core busy). So the old file must survive every kill, and at most one kill
# of the run may leave a temporary behind: a fault of the marking leaves one after every kill.
printf '\n0.1\n1e-6\n0.1\n1e6\n100\n30\n\n\n' >slow.keys
mkdir killed
# The processes below `pid`, its children and theirs.
descendants() {
  local child
  for child in $(pgrep -P "$1"); do
    echo "$child"
    descendants "$child"
  done
}
# start: runs the program on the slow circuit in the background, sets runner and program (the
# Windows program's process, below the scripts that run it under Wine), and waits until its
# temporary is there: the program computes for a while first.
start() {
  (cd killed && exec "$@" --csv t.csv <../slow.keys >/dev/null 2>&1) &
  runner=$!
  program=
  while [ -z "$program" ] && kill -0 "$runner" 2>/dev/null; do
    for pid in $(descendants "$runner"); do
      case "$(ps -o args= -p "$pid")" in *toe-transient.exe*) program=$pid ;; esac
    done
  done
  local tries=0
  until compgen -G 'killed/.*.tmp' >/dev/null || [ $((tries += 1)) -gt 3000000 ]; do :; done
}
# The temporary's life is the shortest of three runs left alone, so that a kill timed by it
# comes within the write of any run, not in its commit.
life_us=
for _ in 1 2 3; do
  echo old >killed/t.csv
  start "$@"
  began=$(date +%s%N)
  while compgen -G 'killed/.*.tmp' >/dev/null; do :; done
  life=$((($(date +%s%N) - began) / 1000))
  wait "$runner"
  [ -n "$life_us" ] && [ "$life_us" -le "$life" ] || life_us=$life
done
# A kill lands within the write only when the machine lets it come in time (Wine starts the
# program's process late under load), so the runs go on until six of them did, or until 40.
killed_writing=0 runs=0 left_behind=0
while [ "$killed_writing" -lt 6 ] && [ "$runs" -lt 40 ]; do
  runs=$((runs + 1))
  echo old >killed/t.csv
  start "$@"
  sleep "$(printf '0.%06d' $((life_us / 4 + RANDOM % (life_us / 4 + 1))))"
  [ -z "$program" ] || kill -KILL "$program" 2>/dev/null
  wait "$runner"
  # Wine's server closes a killed process's handles, and so deletes its temporary, a moment
  # after the process is gone: a second is given to it.
  for _ in $(seq 100); do compgen -G 'killed/.*.tmp' >/dev/null || break; sleep 0.01; done
  leftovers=$(find killed -mindepth 1 -maxdepth 1 ! -name t.csv -printf '%f\n')
  if [ -n "$leftovers" ]; then
    echo "killed, run $runs: left behind: $leftovers"
    case "$leftovers" in .t.csv.*.tmp) left_behind=$((left_behind + 1)) ;; *) fail "killed, run $runs: files left behind: $leftovers" ;; esac
  fi
  rm -f killed/.*.tmp
  if [ "$(cat killed/t.csv)" = old ]; then
    killed_writing=$((killed_writing + 1))
  elif [ "$(wc -l <killed/t.csv)" != 100002 ]; then
    fail "killed, run $runs: the file is neither the old one nor the new one, whole"
  fi
done
[ "$killed_writing" -gt 0 ] || fail "no run was killed while it wrote the table"
[ "$left_behind" -le 1 ] || fail "$left_behind of $killed_writing kills left a temporary behind"
echo "$killed_writing of $runs runs killed while the table was written (the temporary lives $life_us us)"

[ "$failures" = 0 ] && echo "the graph and the table from the Windows program: as on Linux"
[ "$failures" = 0 ]
