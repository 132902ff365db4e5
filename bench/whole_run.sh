#!/usr/bin/env bash
# What a whole run costs, beside programs that do almost nothing with the same input, each goal
# beside its figure. Everything runs in one empty environment (the same for the program and for
# what it is measured against), with the keys through a pipe:
#   - the instructions (callgrind: the same count on every run of the same binary and input) of
#     a real-root run, a complex-root run, two runs that stop and a run under code page 866, of
#     them the program's own code, each with `cat` and `/bin/true` on the same keys;
#   - the files: the real-root run with both against the run without them, and a slow circuit's
#     100,001 samples with both files and with each alone, in instructions per sample and in
#     peak resident memory;
#   - the wall time of a loop of real-root runs, paired with the same loop of `/bin/true`.
#   bench/whole_run.sh PROGRAM [PAIRS]
set -euo pipefail
# Whatever the caller's environment holds (a long PATH, locale variables) would be the
# program's and the loader's to read: every figure is taken without it.
if [ -z "${TOE_BENCH_CLEAN:-}" ]; then
  exec env -i TOE_BENCH_CLEAN=1 PATH=/usr/bin:/bin LANG=C.UTF-8 "$0" "$@"
fi
unset TOE_BENCH_CLEAN
program=$(readlink -f "$1") pairs=${2:-100}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '\n0.01\n0.001\n10\n10\n100\n30\n\n\n' >"$work/real-root run.keys"
printf '\n0.1\n0.0001\n10\n100\n100\n30\n\n' >"$work/complex-root run.keys"
printf '\n1\n1\n3\n1\n100\n30\n\n\n' >"$work/stop (equal roots).keys"
printf '\n1,5\n' >"$work/stop (a comma).keys"
# The longest table there is: its step held small by fast free oscillations over a long decay.
printf '\n0.1\n1e-6\n0.1\n1e6\n100\n30\n\n\n' >"$work/slow.keys"

# A Russian locale in code page 866, made here as a user's system would have it installed.
localedef -i ru_RU -f IBM866 "$work/ru_RU.IBM866" 2>/dev/null || true

# The variables of run_environment are given to the measured command alone.
run_environment=()
count() {  # count KEYS COMMAND...: the instructions of COMMAND, the keys through a pipe
  local keys=$1
  shift
  # shellcheck disable=SC2002  # a pipe, as measured: standard input from a file is another case
  cat "$keys" | env "${run_environment[@]}" valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
    sed -n 's/.*Collected : *//p'
}

# The instructions spent in the program's own code, outside the dynamic loader and the C
# library: the self cost of every function in the program's object, from callgrind's file.
# Object names are given once as "(id) name" and later as "(id)"; a cost line right after a
# "calls=" line is the call's inclusive cost and is not counted. A program linked statically
# holds the C library's code too.
own_count() {  # own_count KEYS PROGRAM
  local profile="$work/profile"
  # shellcheck disable=SC2002  # a pipe, as measured: standard input from a file is another case
  cat "$1" | env "${run_environment[@]}" valgrind --tool=callgrind \
    --callgrind-out-file="$profile" "$2" >/dev/null 2>&1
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

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
verdict() {  # verdict VALUE LIMIT: whether VALUE is within LIMIT
  awk -v value="$1" -v limit="$2" 'BEGIN { print (value <= limit ? "met" : "NOT MET") }'
}

true_count=$(count "$work/real-root run.keys" /bin/true)
echo "instructions (callgrind), keys through a pipe, environment: PATH and LANG=C.UTF-8"
printf '  %-30s %12s %12s %12s %12s %12s\n' "" "program" "its own code" "cat" "/bin/true" \
  "× /bin/true"
declare -A runs
row() {  # row NAME KEYS [VARIABLE=VALUE...]: one line of the table, the run's count kept
  local name=$1 keys=$2
  shift 2
  run_environment=("$@")
  local total own
  total=$(count "$keys" "$program") own=$(own_count "$keys" "$program")
  run_environment=()
  runs[$name]=$total
  printf '  %-30s %12s %12s %12s %12s %12s\n' "$name" "$total" "$own" "$(count "$keys" cat)" \
    "$true_count" "$(ratio "$total" "$true_count")"
}
for keys in "$work"/*run.keys "$work"/stop*.keys; do
  row "$(basename "$keys" .keys)" "$keys"
done
if [ -d "$work/ru_RU.IBM866" ]; then
  row "real-root run, code page 866" "$work/real-root run.keys" LOCPATH="$work" \
    LC_ALL=ru_RU.IBM866
else
  echo "  (no code page 866 run: localedef, of the locales package, could not make the locale)"
fi
# shellcheck disable=SC2002  # a pipe, as measured: standard input from a file is another case
printf '  %-30s %12s\n' "/bin/true, no environment" \
  "$(cat "$work/real-root run.keys" | env -i valgrind --tool=callgrind \
    --callgrind-out-file=/dev/null /bin/true 2>&1 | sed -n 's/.*Collected : *//p')"
worst_run=$(( runs["real-root run"] > runs["complex-root run"] ? runs["real-root run"] \
  : runs["complex-root run"] ))
# A stop at the first number typed: the start, the title and one line of dialogue.
first_stop=${runs["stop (a comma)"]}
echo "  goal: a full run at most 1.5× /bin/true ($(ratio "$worst_run" "$true_count")×):" \
  "$(verdict "$worst_run" "$((true_count * 3 / 2))")"
echo "  goal: a stop at the first number below /bin/true ($(ratio "$first_stop" "$true_count")×):" \
  "$(verdict "$first_stop" "$((true_count - 1))")"

echo "the files (callgrind)"
cd "$work"
real_files=$(count "real-root run.keys" "$program" --plot real.svg --csv real.csv)
echo "  real-root run with --plot and --csv: $real_files," \
  "$(ratio "$real_files" "${runs["real-root run"]}")× the run without them" \
  "(goal at most 10×: $(verdict "$real_files" "$((runs["real-root run"] * 10))"))"
slow_bare=$(count slow.keys "$program")
slow_both=$(count slow.keys "$program" --plot slow.svg --csv slow.csv)
samples=$(($(wc -l <slow.csv) - 1))
per_sample() { awk -v a="$1" -v b="$slow_bare" -v n="$samples" 'BEGIN { printf "%.0f", (a - b) / n }'; }
both=$(per_sample "$slow_both")
echo "  slow circuit, $samples samples, instructions per sample beyond the run without files:"
echo "    both files $both (goal at most 2,000: $(verdict "$both" 2000))," \
  "--csv alone $(per_sample "$(count slow.keys "$program" --csv slow.csv)")," \
  "--plot alone $(per_sample "$(count slow.keys "$program" --plot slow.svg)")"
# shellcheck disable=SC2002  # a pipe, as measured: standard input from a file is another case
peak=$(cat slow.keys | /usr/bin/time -f %M "$program" --plot slow.svg --csv slow.csv 2>&1 \
  >/dev/null | tail -n 1)
echo "  peak resident set, slow circuit with both files: $((peak / 1024)) MB" \
  "(goal at most 8 MB: $(verdict "$peak" $((8 * 1024))))"

# Paired: each pair runs a loop of the program, then the same loop of /bin/true, so that a busy
# moment of the machine falls on both.
keys="$work/real-root run.keys"
loop=20
now() { date +%s%N; }
program_total=0 true_total=0
for _ in $(seq "$pairs"); do
  start=$(now)
  for _ in $(seq "$loop"); do "$program" <"$keys" >/dev/null; done
  middle=$(now)
  for _ in $(seq "$loop"); do /bin/true <"$keys" >/dev/null; done
  end=$(now)
  program_total=$((program_total + middle - start)) true_total=$((true_total + end - middle))
done
runs_made=$((pairs * loop))
echo "wall time of the real-root run, $pairs pairs of $loop starts (mean per start)"
echo "  program $((program_total / runs_made / 1000)) us, /bin/true $((true_total / runs_made / 1000)) us:" \
  "$(ratio "$program_total" "$true_total")× (goal at most 1.2×:" \
  "$(verdict "$program_total" "$((true_total * 12 / 10))"))"
