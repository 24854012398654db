#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "fuzz", clang) and runs each for a bounded time, starting
# from its seed corpus in fuzz/corpus/<target>/. New inputs go to build/fuzz/corpus/, crash inputs
# to build/fuzz/crashes/<target>/: a crash fails the run; fix it and add the input to the seeds.
# KELVORA_FUZZ_SECONDS sets the time per target (default 50).
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds="${KELVORA_FUZZ_SECONDS:-50}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j2

status=0
for seeds in fuzz/corpus/*/; do
  target="$(basename "$seeds")"
  program="build/fuzz/fuzz/fuzz_$target"
  if [[ ! -x "$program" ]]; then
    echo "fuzz: $program was not built for the seeds in $seeds" >&2
    status=1
    continue
  fi
  work="build/fuzz/corpus/$target"
  crashes="build/fuzz/crashes/$target"
  mkdir -p "$work" "$crashes"
  log="build/fuzz/$target.log"
  echo "fuzz: $target for ${seconds}s"
  if "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$crashes/" "$work" "$seeds" >"$log" 2>&1; then
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
    echo "fuzz: $target passed, ${runs:-?} inputs tried, $(ls "$work" | wc -l) in its corpus"
  else
    echo "fuzz: $target FAILED; the input is in $crashes/" >&2
    tail -n 40 "$log" >&2
    status=1
  fi
done
exit "$status"
