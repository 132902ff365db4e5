#!/usr/bin/env bash
# Another build of the program (for Windows, or for another machine under an emulator) against
# the x86-64 Linux build, on many generated circuits (generate_circuits.sh), on the keys of
# every transcript and on a few streams that no keyboard types: the same keys must give the same
# screen text and exit status, byte for byte.
# With --with-files, both programs also write the graph and the table, which must be the same
# bytes too (for a build whose C library computes exp and sin as the Linux build's does).
#   same_as_linux.sh [--with-files] COUNT LINUX_PROGRAM OTHER_PROGRAM_COMMAND...
# JOBS, when set, limits how many runs go at once.
set -u
with_files=no
if [ "$1" = --with-files ]; then with_files=yes; shift; fi
count=$1 linux=$2
shift 2
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$here/generate_circuits.sh" "$count" "$work"
for keys in "$here"/transcripts/*.keys; do cp "$keys" "$work/transcript.$(basename "$keys")"; done
# Bytes that only a stream brings, no key: NUL is a character of the line there, so a line of
# them is no number, and one inside a number ends it.
head -c 300 /dev/zero >"$work/stream.nul_bytes.keys"
printf '\n0.0\0001\n' >"$work/stream.nul_inside_a_number.keys"

# compare KEYS COMMAND...: one case. Prints "same STATUS WAY", WAY being how far the run got
# (the input, the real roots or the complex ones); or "differs", with the difference in a file
# beside the keys.
compare() {
  local keys=$1 linux_out=$1.linux other_out=$1.other linux_status other_status way
  local linux_files=() other_files=() files_differ=no
  shift
  if [ "$with_files" = yes ]; then
    linux_files=(--plot "$linux_out.svg" --csv "$linux_out.csv")
    other_files=(--plot "$other_out.svg" --csv "$other_out.csv")
  fi
  "$linux" "${linux_files[@]}" <"$keys" >"$linux_out" 2>/dev/null
  linux_status=$?
  "$@" "${other_files[@]}" <"$keys" >"$other_out" 2>"$other_out.errors"
  other_status=$?
  if [ "$with_files" = yes ]; then
    for kind in svg csv; do
      if [ -e "$linux_out.$kind" ] || [ -e "$other_out.$kind" ]; then
        cmp -s "$linux_out.$kind" "$other_out.$kind" 2>/dev/null || files_differ=$kind
      fi
    done
  fi
  if [ "$linux_status" != "$other_status" ] || ! cmp -s "$linux_out" "$other_out" ||
     [ "$files_differ" != no ]; then
    {
      echo "differs for the keys $(tr '\n' ' ' <"$keys") (status $linux_status on Linux," \
           "$other_status on the other build):"
      diff <(tr -d '\r' <"$linux_out") <(tr -d '\r' <"$other_out") | head -20
      [ "$files_differ" = no ] || echo "the .$files_differ file differs (or only one was written)"
      head -5 "$other_out.errors"
    } >"$keys.difference"
    echo differs
    return
  fi
  way=input
  if LC_ALL=C grep -qF 'Корни уравнения действительные' "$linux_out"; then way=real-roots
  elif LC_ALL=C grep -qF 'Корни уравнения' "$linux_out"; then way=complex-roots; fi
  echo "same $linux_status $way"
}
export -f compare
export linux with_files

all_keys=("$work"/*.keys)
# shellcheck disable=SC2016  # expanded by the shell that xargs starts
results=$(printf '%s\0' "${all_keys[@]}" |
            xargs -0 -P "${JOBS:-$(nproc)}" -I{} bash -c 'compare "$0" "${@:1}"' {} "$@")
# The first few differences are enough to see what went wrong.
find "$work" -maxdepth 1 -name '*.difference' -print0 | sort -z | head -z -n 5 | xargs -0 -r cat
cases=${#all_keys[@]}
same=$(grep -c '^same ' <<<"$results")
what="the same"
[ "$with_files" = no ] || what="the same, the graph and the table too,"
echo "$same of $cases $what ($count generated circuits and the transcripts' keys);" \
     "by exit status and how far the run got:"
grep '^same ' <<<"$results" | cut -d' ' -f2- | sort | uniq -c
[ "$same" = "$cases" ]
