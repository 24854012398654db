#!/usr/bin/env bash
# Gathers the programs and the files that lie beside them into dist/linux/.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/default
mkdir -p dist/linux
for program in kelvora kelvora-cli; do
  found=$(find "$build/src/ui" -maxdepth 2 -type f -name "$program" -perm -u+x | head -n 1)
  [[ -n "$found" ]] && install -m 755 "$found" dist/linux/
done
for beside in data/qlKEN_ALL.CSV data/ravto.htm; do
  [[ -e "$beside" ]] && install -m 644 "$beside" dist/linux/
done
if [[ -e build/data/qlKEN_ALL.CSV ]]; then install -m 644 build/data/qlKEN_ALL.CSV dist/linux/; fi
echo "dist/linux: $(ls dist/linux | tr '\n' ' ')"
