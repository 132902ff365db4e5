#!/usr/bin/env bash
# What a whole run costs, beside programs that do almost nothing with the same input: the
# instructions (callgrind: the same count on every run of the same binary and input) of a
# real-root run, a complex-root run and a run that stops, of them the program's own code,
# each with `cat` and `/bin/true` on the same keys; then the wall time of the real-root run
# against `cat`, in pairs.
#   bench/whole_run.sh PROGRAM [PAIRS]
set -euo pipefail
program=$1 pairs=${2:-200}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '\n0.01\n0.001\n10\n10\n100\n30\n\n\n' >"$work/real-root run.keys"
printf '\n0.1\n0.0001\n10\n100\n100\n30\n\n' >"$work/complex-root run.keys"
printf '\n1\n1\n3\n1\n100\n30\n\n\n' >"$work/stop (equal roots).keys"
printf '\n1,5\n' >"$work/stop (a comma).keys"

instructions() {  # instructions KEYS COMMAND...
  local keys=$1
  shift
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" <"$keys" 2>&1 >/dev/null |
    sed -n 's/.*Collected : *//p'
}

# The instructions spent in the program's own code, outside the dynamic loader and the C
# library: the self cost of every function in the program's object, from callgrind's file.
# Object names are given once as "(id) name" and later as "(id)"; a cost line right after a
# "calls=" line is the call's inclusive cost and is not counted.
own_instructions() {  # own_instructions KEYS PROGRAM
  local profile="$work/profile"
  valgrind --tool=callgrind --callgrind-out-file="$profile" "$2" <"$1" >/dev/null 2>&1
  awk -v program="$(readlink -f "$2")" '
    function object(text) {
      if (match(text, /^\([0-9]+\)/)) {
        id = substr(text, 1, RLENGTH)
        if (length(text) > RLENGTH) names[id] = substr(text, RLENGTH + 2)
        return names[id]
      }
      return text
    }
    /^ob=/ { current = object(substr($0, 4)); next }
    /^cob=/ { object(substr($0, 5)); next }
    /^calls=/ { inclusive = 1; next }
    /^[0-9+-]/ { if (inclusive) inclusive = 0; else if (current == program) sum += $2 }
    END { print sum + 0 }' "$profile"
}

echo "instructions (callgrind)"
printf '  %-22s %12s %12s %12s %12s\n' "" "program" "its own code" "cat" "/bin/true"
for keys in "$work"/*.keys; do
  printf '  %-22s %12s %12s %12s %12s\n' "$(basename "$keys" .keys)" \
    "$(instructions "$keys" "$program")" "$(own_instructions "$keys" "$program")" \
    "$(instructions "$keys" cat)" "$(instructions "$keys" /bin/true)"
done

# Paired: each pair runs both, in turn, so that a busy moment of the machine falls on both.
keys="$work/real-root run.keys"
now() { date +%s%N; }
program_total=0 cat_total=0
for _ in $(seq "$pairs"); do
  start=$(now); "$program" <"$keys" >/dev/null; middle=$(now)
  cat <"$keys" >/dev/null; end=$(now)
  program_total=$((program_total + middle - start)) cat_total=$((cat_total + end - middle))
done
echo "wall time of the real-root run, $pairs pairs (mean per run)"
echo "  program $((program_total / pairs / 1000)) us, cat $((cat_total / pairs / 1000)) us"
