#!/usr/bin/env bash
# Sets up what is missing, then runs every test: the unit and integration tests of the Linux
# build, then each further suite in scripts/tests.d/ in order.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
ctest --preset default --output-on-failure
for suite in scripts/tests.d/*.sh; do
  [[ -e "$suite" ]] || continue
  echo "== $suite"
  bash "$suite"
done
