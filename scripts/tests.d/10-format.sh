#!/usr/bin/env bash
# Every tracked C++ source is in the format of .clang-format; a file that differs fails the run.
set -euo pipefail
cd "$(dirname "$0")/../.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
echo "format: every tracked source matches .clang-format"
