#!/usr/bin/env bash
# Sets up what is missing, then runs every test: the unit and integration tests of the Linux
# build (ctest), then each further suite in scripts/tests.d/ in order. Every suite runs even when
# an earlier one fails; the exit status is non-zero when any failed. A suite that cannot run here
# exits with 77 and is counted as skipped, never as passed.
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --tests || { echo "setup failed" >&2; exit 1; }

passed=()
failed=()
skipped=()
run_suite() {
  echo "== $1"
  "${@:2}"
  case $? in
    0) passed+=("$1") ;;
    77) skipped+=("$1") ;;
    *) failed+=("$1") ;;
  esac
}
run_suite ctest ctest --preset default --output-on-failure
for suite in scripts/tests.d/*.sh; do
  [[ -e "$suite" ]] && run_suite "$suite" bash "$suite"
done

((${#skipped[@]})) && echo "skipped suites: ${skipped[*]}"
((${#failed[@]})) && echo "failed suites: ${failed[*]}"
echo "suites: ${#passed[@]} passed, ${#failed[@]} failed, ${#skipped[@]} skipped"
((${#failed[@]} == 0))
