#!/usr/bin/env bash
# Sets up what is missing, then runs every test: the unit and integration tests of the Linux
# build (ctest), then each further suite in scripts/tests.d/ in order. Every suite runs even when
# an earlier one fails; the exit status is non-zero when any failed.
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh || { echo "setup failed" >&2; exit 1; }

passed=0
failed=()
run_suite() {
  echo "== $1"
  if "${@:2}"; then passed=$((passed + 1)); else failed+=("$1"); fi
}
run_suite ctest ctest --preset default --output-on-failure
for suite in scripts/tests.d/*.sh; do
  [[ -e "$suite" ]] && run_suite "$suite" bash "$suite"
done

((${#failed[@]})) && echo "failed suites: ${failed[*]}"
echo "suites: $passed passed, ${#failed[@]} failed"
((${#failed[@]} == 0))
