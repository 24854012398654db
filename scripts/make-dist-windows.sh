#!/usr/bin/env bash
# Gathers the Windows programs (cross-built in build/mingw) and the files that lie beside them
# into dist/windows/, and zips that folder as dist/kelvora-windows.zip.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/mingw
for program in "$build/src/ui/win32/kelvora.exe" "$build/src/ui/cli/kelvora-cli.exe"; do
  if [[ ! -f "$program" ]]; then echo "make-dist-windows: $program is missing; build the mingw preset first" >&2; exit 1; fi
done
rm -rf dist/windows
mkdir -p dist/windows
install -m 755 "$build/src/ui/win32/kelvora.exe" "$build/src/ui/cli/kelvora-cli.exe" dist/windows/
for beside in data/qlKEN_ALL.CSV build/data/qlKEN_ALL.CSV data/ravto.htm; do
  [[ -e "$beside" ]] && install -m 644 "$beside" dist/windows/
done
# -X: no extra file attributes, so the archive depends on the files alone.
(cd dist && rm -f kelvora-windows.zip && zip -q -r -X kelvora-windows.zip windows)
echo "dist/windows: $(ls dist/windows | tr '\n' ' ')"
