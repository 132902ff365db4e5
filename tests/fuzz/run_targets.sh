#!/usr/bin/env bash
# Every fuzz target for SECONDS at once, each on a core of its own, from the committed seeds and
# what earlier runs found; a target that finds a fault fails the run and its log is shown.
#   tests/fuzz/run_targets.sh BUILD_DIR SECONDS
set -uo pipefail
build=$1 seconds=$2
pids=() targets=()
for target in $(tr ';' ' ' <"$build/tests/fuzz/targets.txt"); do
  mkdir -p "$build/corpus/$target"
  echo "fuzzing $target for $seconds s"
  "$build/tests/fuzz/$target" -max_total_time="$seconds" -print_final_stats=0 \
    -artifact_prefix="$build/$target-" "$build/corpus/$target" "tests/fuzz/corpus/$target" \
    >"$build/$target.log" 2>&1 &
  pids+=($!)
  targets+=("$target")
done
failed=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    echo "== ${targets[$i]} found a fault (its input is in $build/):"
    tail -n 60 "$build/${targets[$i]}.log"
    failed=1
  fi
done
exit "$failed"
