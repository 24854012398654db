#!/usr/bin/env bash
# Builds the default postal data file build/data/qlKEN_ALL.CSV and its address index
# build/data/qlKEN_ALL.index.tsv (make-dist-linux.sh puts them beside the programs) from Japan
# Post's zips in data/japanpost/, when they are missing or older than the zips or the preparation
# program. A data/qlKEN_ALL.CSV that the user prepared (see the README) takes their place, with its
# index when it has one. The files' modified time is the date of their data (copies keep it), so a
# stamp file beside them tells when they were made.
set -euo pipefail
cd "$(dirname "$0")/../.."
output=build/data/qlKEN_ALL.CSV
index=build/data/qlKEN_ALL.index.tsv
stamp=build/data/qlKEN_ALL.CSV.made

if [[ -e data/qlKEN_ALL.CSV ]]; then
  for file in qlKEN_ALL.CSV qlKEN_ALL.index.tsv; do
    if [[ ! -e data/$file ]]; then
      rm -f "build/data/$file"
    elif ! cmp -s "data/$file" "build/data/$file" || [[ data/$file -nt build/data/$file || data/$file -ot build/data/$file ]]; then
      install -p -m 644 -D "data/$file" "build/data/$file"
    fi
  done
  rm -f "$stamp"
  exit 0
fi

zips=(data/japanpost/ken_all.zip data/japanpost/jigyosyo.zip)
(cd data/japanpost && sha256sum --quiet --check SHA256SUMS)
cmake --preset default >/dev/null
cmake --build --preset default --target kelvora-cli
cli=build/default/src/ui/cli/kelvora-cli
if [[ ! -e "$output" || ! -e "$index" || ! -e "$stamp" || "$cli" -nt "$stamp" ||
      "${zips[0]}" -nt "$stamp" || "${zips[1]}" -nt "$stamp" ]]; then
  "$cli" prepare --ken-all "${zips[0]}" --jigyosyo "${zips[1]}" -o "$output"
  touch "$stamp"
fi
