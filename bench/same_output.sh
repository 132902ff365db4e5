#!/usr/bin/env bash
# Whether a change that should only make the program cheaper, or only restructure it, left every
# output byte as it was: the program of an earlier commit, built here from that commit's files,
# and the given program each run on the same generated circuits, once with the graph, the table
# and the schematic and once with the check of a solution, then once over all of them as a
# group's answer key with its answers checked; their screens, error streams, exit statuses and
# files compared byte for byte.
#   bench/same_output.sh COMMIT [PROGRAM] [COUNT]
# PROGRAM is build/toe-transient unless given, COUNT 1000; JOBS runs at once (8 unless set).
set -euo pipefail
commit=$1 program=$(readlink -f "${2:-build/toe-transient}") count=${3:-1000}
jobs=${JOBS:-8}
top=$(git rev-parse --show-toplevel)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/before-source"
git -C "$top" archive "$commit" | tar -x -C "$work/before-source"
cmake -S "$work/before-source" -B "$work/before-build" -DBUILD_TESTING=OFF >/dev/null
cmake --build "$work/before-build" -j "$jobs" --target toe-transient >/dev/null
before="$work/before-build/toe-transient"

mkdir "$work/keys"
"$top/tests/whole_run/generate_circuits.sh" "$count" "$work/keys"

# A student's answers, right for the course's example and wrong for most circuits, on both
# kinds of roots, with a line the check cannot read.
cat >"$work/answers.txt" <<'ANSWERS'
# a solution of the example
D = 0,0041
P1 = -114.92
P2 = -90.909+j287.48
Zab = 7.8*ej51.5
I1pr = 9.17*ej31.7
i2(0) = 0.25
A1L = -3.47
A2C = 1e-3
fiL = 25.09
Afree = 5
i3(t) = -3.47*e^(-114.92t) + 1.31*ep2t + 8.75*sin(wt+14.3)
Q = 1
ANSWERS

# The circuits whose six values are all typed as numbers a table may hold (within 10^100), as a
# group's table of variants, and the answers above handed in for every third of them.
mkdir "$work/answers"
number='[-+]?[0-9.]+([eE][-+]?[0-9]{1,2})?'
{
  echo "Вариант;L;C;R1;R2;A;B"
  for keys in "$work"/keys/*.keys; do
    name=$(basename "$keys" .keys)
    if values=$(sed -n '2,7p' "$keys" | grep -xE "$number" | paste -sd';') &&
      [ "$(echo "$values" | tr -cd ';' | wc -c)" = 5 ]; then
      echo "$name;$values"
      if [ $((10#$name % 3)) = 0 ]; then cp "$work/answers.txt" "$work/answers/$name.txt"; fi
    fi
  done
} >"$work/variants.csv"

# One circuit through one program: everything it writes, in DIR/NAME.*
run_one() {  # run_one PROGRAM DIR KEYS ANSWERS
  local name
  name=$(basename "$3" .keys)
  set +e
  (cd "$2" && "$1" --plot "$name.svg" --csv "$name.csv" --schematic "$name.schematic.svg" \
    <"$3" >"$name.screen" 2>"$name.errors")
  echo $? >"$2/$name.status"
  (cd "$2" && "$1" --check "$4" <"$3" >"$name.check.screen" 2>"$name.check.errors")
  echo $? >"$2/$name.check.status"
}
export -f run_one
mkdir "$work/before" "$work/after"
for side in before after; do
  program_of_side=$([ "$side" = before ] && echo "$before" || echo "$program")
  # shellcheck disable=SC2016  # expanded by the shell that xargs starts
  find "$work/keys" -name '*.keys' -print0 |
    xargs -0 -P "$jobs" -I{} bash -c 'run_one "$1" "$2" "$3" "$4"' _ "$program_of_side" \
      "$work/$side" {} "$work/answers.txt"
  # From within the side's folder, so that the paths the key's messages name are the same.
  mkdir "$work/$side/key"
  set +e
  (cd "$work/$side" && "$program_of_side" --key ../variants.csv --key-dir key \
    --answers ../answers >key.screen 2>key.errors)
  echo $? >"$work/$side/key.status"
  set -e
done

if diff -r "$work/before" "$work/after" >"$work/differences"; then
  files=$(find "$work/after" -type f | wc -l)
  variants=$(($(wc -l <"$work/variants.csv") - 1))
  echo "the same: $count circuits ($variants of them as the key's variants), $files files byte" \
    "for byte, before ($commit) and after"
else
  echo "DIFFERENT outputs, before ($commit) and after:"
  head -n 40 "$work/differences"
  exit 1
fi
