#!/usr/bin/env bash
# Whether a change that should only make the program cheaper left every output byte as it was:
# the program of an earlier commit, built here from that commit's files, and the given program
# each run on the same generated circuits with both files, their screens, error streams, exit
# statuses, graphs and tables compared byte for byte.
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

# One circuit through one program: everything it writes, in DIR/NAME.*
run_one() {  # run_one PROGRAM DIR KEYS
  local name
  name=$(basename "$3" .keys)
  set +e
  (cd "$2" && "$1" --plot "$name.svg" --csv "$name.csv" <"$3" >"$name.screen" 2>"$name.errors")
  echo $? >"$2/$name.status"
}
export -f run_one
mkdir "$work/before" "$work/after"
for side in before after; do
  program_of_side=$([ "$side" = before ] && echo "$before" || echo "$program")
  find "$work/keys" -name '*.keys' -print0 |
    xargs -0 -P "$jobs" -I{} bash -c 'run_one "$1" "$2" "$3"' _ "$program_of_side" \
      "$work/$side" {}
done

if diff -r "$work/before" "$work/after" >"$work/differences"; then
  files=$(find "$work/after" -type f | wc -l)
  echo "the same: $count circuits, $files files byte for byte, before ($commit) and after"
else
  echo "DIFFERENT outputs, before ($commit) and after:"
  head -n 40 "$work/differences"
  exit 1
fi
