#!/usr/bin/env bash
# Runs every benchmark on the default data (or the data file given) and prints the table of
# figures with their floors, ratios and targets. The raw results go to build/bench/*.json.
# Figures are CPU time (user + system), so that other work on a shared machine does not count;
# each ratio compares two figures of the same run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --tests >/dev/null
data=$(realpath "${1:-build/data/qlKEN_ALL.CSV}")
out=build/bench
mkdir -p "$out"

cmake --preset default >/dev/null
cmake --build build/default -j2 --target bench_core bench_window bench_address bench_address_list \
  bench_prepare bench_sheet kelvora-cli kelvora_python >/dev/null
cli=build/default/src/ui/cli/kelvora-cli
repeat=(--benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_out_format=json)

echo "== load and search (bench_core)"
build/default/bench/bench_core "${repeat[@]}" --benchmark_out="$out/core.json" "$data" >/dev/null
echo "== the window on the offscreen platform (bench_window)"
# The window reads qlKEN_ALL.CSV from its program folder.
mkdir -p "$out/program"
ln -sf "$data" "$out/program/qlKEN_ALL.CSV"
QT_QPA_PLATFORM=offscreen build/default/bench/bench_window "${repeat[@]}" \
  --benchmark_out="$out/window.json" "$out/program/qlKEN_ALL.CSV" >/dev/null

echo "== whole processes (hyperfine)"
# The command-line program's cache of prepared records lives in the run's own folder: the
# hyperfine warm-up runs fill it, and the cold figures empty it before every run.
export XDG_CACHE_HOME=$PWD/$out/cache
iconv -f CP932 -t UTF-8 "$data" >"$out/data-utf8.csv"
# 1,000 codes spread over the file.
step=$(($(wc -l <"$out/data-utf8.csv") / 1000))
awk -v step="$step" 'NR % step == 1 && n < 1000 { print substr($0, 1, 7); n++ }' \
  "$out/data-utf8.csv" >"$out/codes.txt"
hyperfine --style none --warmup 3 --min-runs 20 --export-json "$out/process.json" \
  -n "cli search 1000001" "$cli search --data '$data' 1000001" \
  -n "grep -F 1000001" "grep -F 1000001 '$out/data-utf8.csv'" \
  -n "cli lookup 1000 codes" "$cli lookup --data '$data' '$out/codes.txt'" \
  -n "awk join 1000 codes" \
  "awk 'NR == FNR { want[\$0]; next } substr(\$0, 1, 7) in want' '$out/codes.txt' '$out/data-utf8.csv'" \
  >/dev/null
hyperfine --style none --warmup 1 --min-runs 10 --export-json "$out/process-cold.json" \
  --prepare "rm -rf '$XDG_CACHE_HOME'" \
  -n "cli search 1000001 (no cache)" "$cli search --data '$data' 1000001" >/dev/null
peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1; }
# The address matcher needs the address index that prepare writes beside a data file made from
# Japan Post's files; KELVORA_ADDRESS_DATA names such a data file when the default one has none.
address_data=$(realpath "${KELVORA_ADDRESS_DATA:-$data}")
if [[ -e "${address_data%.*}.index.tsv" ]]; then
  echo "== the address matcher (bench_address)"
  build/default/bench/bench_address "${repeat[@]}" --benchmark_out="$out/address.json" \
    "$address_data" >/dev/null
  # 1,000 office addresses spread over the index, and as many codes of the same data.
  awk -F '\t' '$3 == "office"' "${address_data%.*}.index.tsv" >"$out/offices.tsv"
  step=$(($(wc -l <"$out/offices.tsv") / 1000))
  awk -F '\t' -v step="$step" 'NR % step == 1 && n < 1000 { print $4 $5 $6 $14; n++ }' \
    "$out/offices.tsv" >"$out/addresses.txt"
  awk -F '\t' -v step="$step" 'NR % step == 1 && n < 1000 { print $2; n++ }' \
    "$out/offices.tsv" >"$out/address-codes.txt"
  head -n 1 "$out/addresses.txt" >"$out/address-one.txt"
  head -n 1 "$out/address-codes.txt" >"$out/address-code-one.txt"
  # The address index's image in the cache is made by the warm-up runs, as the records' is.
  hyperfine --style none --warmup 3 --min-runs 20 --export-json "$out/address-process.json" \
    -n "cli lookup --by address 1000 addresses" \
    "$cli lookup --by address --data '$address_data' '$out/addresses.txt'" \
    -n "cli lookup 1000 codes, same data" "$cli lookup --data '$address_data' '$out/address-codes.txt'" \
    -n "cli lookup --by address 1 address" \
    "$cli lookup --by address --data '$address_data' '$out/address-one.txt'" \
    -n "cli lookup 1 code, same data" "$cli lookup --data '$address_data' '$out/address-code-one.txt'" \
    -n "cli search --reading ちよだ" "$cli search --reading --data '$address_data' ちよだ" \
    -n "cli search 千代田, same data" "$cli search --data '$address_data' 千代田" \
    >/dev/null
  address_kib=$(peak "$cli" lookup --by address --data "$address_data" "$out/address-one.txt")
  reading_kib=$(peak "$cli" search --reading --data "$address_data" ちよだ)
else
  echo "== no address index beside $address_data: the address figures are left out"
  echo '{"benchmarks": []}' >"$out/address.json"
  echo '{"results": []}' >"$out/address-process.json"
  address_kib=0
  reading_kib=0
fi

# The Python module's match_addresses over the development set's addresses (read in place), and
# the matcher's own time per address over the same list.
devset=${KELVORA_DEVSET:-$(realpath -m ../shared/data/addresses/devset.tsv)}
if [[ -e $devset && -e "${address_data%.*}.index.tsv" ]]; then
  echo "== the Python module's batch over $devset (bench/python-batch.py, bench_address_list)"
  build/default/bench/bench_address_list "${repeat[@]}" --benchmark_out="$out/address-list.json" \
    "$address_data" "$devset" >/dev/null
  PYTHONPATH=build/default/python/lib/python3/dist-packages /usr/bin/python3 bench/python-batch.py \
    "$address_data" "$devset" >"$out/python.json"
else
  echo "== no development set at $devset (KELVORA_DEVSET) or no address index: the Python figure is left out"
  echo '{"benchmarks": []}' >"$out/address-list.json"
  echo '{}' >"$out/python.json"
fi

echo "== column mode's reader over a cell of 1 to 8 MiB (bench_sheet): linear, bytes per second"
build/default/bench/bench_sheet --benchmark_out_format=json --benchmark_out="$out/sheet.json" |
  grep -E '^FillLongCellSheet/|_BigO'

rm -rf "$XDG_CACHE_HOME"
cold=$(peak "$cli" search --data "$data" 1000001)
jq -n --arg search "$(peak "$cli" search --data "$data" 1000001)" \
  --arg lookup "$(peak "$cli" lookup --data "$data" "$out/codes.txt")" --arg cold "$cold" \
  --arg address "$address_kib" --arg reading "$reading_kib" \
  '{search_kib: ($search | tonumber), lookup_kib: ($lookup | tonumber),
    cold_kib: ($cold | tonumber), address_kib: ($address | tonumber),
    reading_kib: ($reading | tonumber)}' >"$out/memory.json"

echo "== prepare: one town area continued over N rows (bench_prepare; its cost grows with N)"
build/default/bench/bench_prepare --benchmark_out="$out/prepare.json" --benchmark_out_format=json \
  | grep -E '^ReadContinuedTownArea'

jq -r -n -f scripts/bench-table.jq \
  --slurpfile core "$out/core.json" --slurpfile window "$out/window.json" \
  --slurpfile process "$out/process.json" --slurpfile cold "$out/process-cold.json" \
  --slurpfile memory "$out/memory.json" --slurpfile address "$out/address.json" \
  --slurpfile addressProcess "$out/address-process.json" \
  --slurpfile addressList "$out/address-list.json" --slurpfile python "$out/python.json" \
  | tee "$out/table.txt"
echo "raw results: $out/{core,window,process,process-cold,memory,address,address-process,address-list,python,prepare}.json;" \
  "table: $out/table.txt"
