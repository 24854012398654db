#!/usr/bin/env bash
# The whole Linux test suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer
# (preset "asan"); any report fails the test that caused it. Leak reports are on; the Qt tests
# name the caches of the system libraries under Qt (fontconfig, D-Bus) that they suppress.
set -euo pipefail
cd "$(dirname "$0")/../.."

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cmake --preset asan >/dev/null
cmake --build --preset asan -j2
ctest --preset asan
