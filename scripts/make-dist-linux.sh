#!/usr/bin/env bash
# Gathers the programs and the files that lie beside them into the program folder
# dist/linux/kelvora/ (the settings folder takes its name: ~/.config/kelvora). Copies keep their
# modified times: the data file's time is the date of its data, which the window shows.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/default
folder=dist/linux/kelvora
rm -rf dist/linux
mkdir -p "$folder"
for program in kelvora kelvora-cli; do
  found=$(find "$build/src/ui" -maxdepth 2 -type f -name "$program" -perm -u+x | head -n 1)
  [[ -n "$found" ]] && install -p -m 755 "$found" "$folder/"
done
# The manual, the data file and its address index (where the data build made one).
for beside in data/ravto.htm build/data/qlKEN_ALL.CSV build/data/qlKEN_ALL.index.tsv; do
  [[ -e "$beside" ]] && install -p -m 644 "$beside" "$folder/"
done
echo "$folder: $(ls "$folder" | tr '\n' ' ')"
