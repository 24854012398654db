#!/usr/bin/env bash
# The whole Linux test suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer
# (preset "asan"); any report fails the test that caused it. Leaks that the system libraries under
# Qt keep by design are suppressed by name in scripts/lsan-suppressions.txt, listed below.
set -euo pipefail
cd "$(dirname "$0")/../.."

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0"
echo "sanitizers: leak reports suppressed for: $(grep -v '^#' scripts/lsan-suppressions.txt | sed 's/^leak://' | xargs)"
cmake --preset asan >/dev/null
cmake --build --preset asan -j2
ctest --preset asan
