#!/usr/bin/env bash
# What a whole run costs, beside programs that do almost nothing with the same input: the
# instructions (callgrind: the same count on every run of the same binary and input) of a
# real-root run, a complex-root run and a run that stops, each with `cat` and `/bin/true`
# on the same keys; then the wall time of the real-root run against `cat`, in pairs.
#   bench/whole_run.sh PROGRAM [PAIRS]
set -euo pipefail
program=$1 pairs=${2:-200}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '\n0.01\n0.001\n10\n10\n100\n30\n\n\n' >"$work/real-root run"
printf '\n0.1\n0.0001\n10\n100\n100\n30\n\n' >"$work/complex-root run"
printf '\n1\n1\n3\n1\n100\n30\n\n\n' >"$work/stop (equal roots)"
printf '\n1,5\n' >"$work/stop (a comma)"

instructions() {  # instructions KEYS COMMAND...
  local keys=$1
  shift
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" <"$keys" 2>&1 >/dev/null |
    sed -n 's/.*Collected : *//p'
}

echo "instructions (callgrind)"
printf '  %-22s %12s %12s %12s\n' "" "program" "cat" "/bin/true"
for keys in "$work"/*; do
  printf '  %-22s %12s %12s %12s\n' "$(basename "$keys")" "$(instructions "$keys" "$program")" \
    "$(instructions "$keys" cat)" "$(instructions "$keys" /bin/true)"
done

# Paired: each pair runs both, in turn, so that a busy moment of the machine falls on both.
keys="$work/real-root run"
now() { date +%s%N; }
program_total=0 cat_total=0
for _ in $(seq "$pairs"); do
  start=$(now); "$program" <"$keys" >/dev/null; middle=$(now)
  cat <"$keys" >/dev/null; end=$(now)
  program_total=$((program_total + middle - start)) cat_total=$((cat_total + end - middle))
done
echo "wall time of the real-root run, $pairs pairs (mean per run)"
echo "  program $((program_total / pairs / 1000)) us, cat $((cat_total / pairs / 1000)) us"
