# The table of figures from the benchmark results (scripts/bench.sh): each figure beside its
# floor, the ratio, the target and whether it holds. Times are medians of CPU time.

def micros: if .time_unit == "ms" then .cpu_time * 1000 elif .time_unit == "ns" then .cpu_time / 1000
            else .cpu_time end;
def median($set; $name): $set[0].benchmarks[] | select(.name == $name + "_median") | micros;
def core($name): median($core; $name);
def process($name): ($process[0].results + $cold[0].results)[] | select(.command == $name)
                    | (.user + .system) * 1e6;
def fmt: if . >= 10000 then "\(. / 1000 | round) ms" elif . >= 1000 then "\(. / 100 | round / 10) ms"
         elif . >= 10 then "\(. | round) µs" else "\(. * 100 | round / 100) µs" end;
def ratio: "\(. * 100 | round / 100)x";
def mark($holds): if $holds then "holds" else "MISSED" end;
def row($cells): $cells | join(" | ");

def keywords: ["千代田", "さいたま", "ﾆｾｺ", "１００－０００１", "1000001", "100", "大阪 中央", "音威子府",
               "存在しない地名", "-"];

# The address matcher's rows, where bench.sh had an address index to run it on.
def addressFigure($name; $counter): $address[0].benchmarks[]
                                    | select(.name == "address/" + $name + "_median") | .[$counter];
def addressMicros($name): addressFigure($name; "seconds_per_address") * 1e6;
def addressTarget($form): if $form == "as written" then 99.8 elif $form == "readings" then 99
                          else 99.5 end;
def addressProcess($name): $addressProcess[0].results[] | select(.command == $name)
                           | (.user + .system) * 1e6;
# The development set's area rows per source (bench_address reads them where the set is).
def devSetRows:
  [$address[0].benchmarks[] | select(.name | test("^address/devset/.*_median$"))
   | {source: (.name | sub("^address/devset/"; "") | sub("_median$"; "")),
      addresses, right: (.right_percent * .addresses / 100)}] as $sets
  | if ($sets | length) == 0 then "development set: not there, left out"
    else
      ($sets | map(.addresses) | add) as $all | ($sets | map(.right) | add) as $right
      | ($sets[] | row(["development set: " + .source, (.addresses | tostring),
                        "\(.right / .addresses * 100000 | round / 1000) %", "", "", ""])),
        row(["development set: all area rows", ($all | tostring),
             "\($right / $all * 100000 | round / 1000) %", "≥ 99.0 %",
             mark($right / $all * 100 >= 99.0), ""])
    end;

def addressRows:
  if ($address[0].benchmarks | length) == 0 then "address matcher: no address index, left out"
  else
    (addressMicros("code_lookup")) as $codeLookup
    | (addressProcess("cli lookup --by address 1000 addresses")) as $byAddress
    | (addressProcess("cli lookup 1000 codes, same data")) as $byCode
    | "",
      row(["address form", "addresses", "right", "target", "", "µs per address"]),
      (["as written", "half width", "kanji numerals", "hyphens", "spaces", "no prefecture",
        "readings"][]
       | . as $form | (addressFigure("accuracy/" + $form; "right_percent")) as $right
       | row([$form, (addressFigure("accuracy/" + $form; "addresses") | tostring),
              "\($right * 1000 | round / 1000) %", "≥ \(addressTarget($form)) %",
              mark($right >= addressTarget($form)),
              (addressMicros("accuracy/" + $form) | fmt)])),
      (devSetRows),
      (addressMicros("accuracy/as written")) as $match
      | row(["match per address (as written)", ($match | fmt), "code lookup \($codeLookup | fmt)",
             ($match / $codeLookup | ratio), "≤ 3x", mark($match <= 3 * $codeLookup)]),
      row(["read index + build tables", (median($address; "address/read_index_build_tables") | fmt),
           "", "", "", ""]),
      row(["cli lookup --by address 1000", ($byAddress | fmt), "1000 codes \($byCode | fmt)",
           ($byAddress / $byCode | ratio), "≤ 3x", mark($byAddress <= 3 * $byCode)]),
      (addressProcess("cli lookup --by address 1 address")) as $oneAddress
      | (addressProcess("cli lookup 1 code, same data")) as $oneCode
      | row(["cli lookup --by address 1", ($oneAddress | fmt), "1 code \($oneCode | fmt)",
             ($oneAddress / $oneCode | ratio), "≤ 3x", mark($oneAddress <= 3 * $oneCode)]),
      (addressProcess("cli search --reading ちよだ")) as $reading
      | (addressProcess("cli search 千代田, same data")) as $keyword
      | row(["cli search --reading ちよだ", ($reading | fmt), "search 千代田 \($keyword | fmt)",
             ($reading / $keyword | ratio), "≤ 3x", mark($reading <= 3 * $keyword)]),
      ($memory[0].address_kib / 1024) as $addressMiB
      | row(["peak memory: lookup --by address 1", "\($addressMiB * 10 | round / 10) MiB", "", "",
             "≤ 30 MiB", mark($addressMiB <= 30)]),
      ($memory[0].reading_kib / 1024) as $readingMiB
      | row(["peak memory: search --reading", "\($readingMiB * 10 | round / 10) MiB", "", "", "",
             ""])
  end;

# The Python module's batch over the development set, where bench.sh had it and the module.
def pythonRows:
  if ($python[0] | length) == 0 then "python match_addresses: no development set or no module, left out"
  else
    ($addressList[0].benchmarks[] | select(.name == "address/list_median") | .seconds_per_address * 1e6)
      as $matcher
    | ($python[0].seconds_per_address * 1e6) as $batch
    | ($python[0].seconds_per_address_with_code * 1e6) as $withCode
    | row(["python match_addresses (\($python[0].addresses) addresses)", ($batch | fmt),
           "matcher \($matcher | fmt)", ($batch / $matcher | ratio), "≤ 1.5x",
           mark($batch <= 1.5 * $matcher)]),
      row(["python match_addresses, each .code read", ($withCode | fmt),
           "matcher \($matcher | fmt)", ($withCode / $matcher | ratio), "", ""])
  end;

(core("search/bare_read")) as $bare
| [keywords[] | {k: ., fast: core("search/indexed/\(.)"), full: core("search/full_scan/\(.)")}]
  as $searches
| ($searches | map(.fast) | sort | (.[length / 2 | floor] + .[(length - 1) / 2 | floor]) / 2)
  as $median
| (core("load/store")) as $load | (core("load/decode")) as $decode
| (median($window; "window/start_to_shown")) as $shown
| (median($window; "window/enter_to_listed/千代田")) as $enterKanji
| (median($window; "window/enter_to_listed/-")) as $enterAll
| (process("cli search 1000001")) as $search | (process("grep -F 1000001")) as $grep
| (process("cli search 1000001 (no cache)")) as $searchCold
| (process("cli lookup 1000 codes")) as $lookup | (process("awk join 1000 codes")) as $awk
| ($memory[0].search_kib / 1024) as $searchMiB | ($memory[0].cold_kib / 1024) as $coldMiB | ($memory[0].lookup_kib / 1024) as $lookupMiB
| (
  "search (bare read of the normalized text: \($bare | fmt))",
  row(["keyword", "indexed", "full scan", "x bare read", "full scan / indexed", "≤ 1 ms",
       "≤ 3x bare", "≥ 20x faster"]),
  ($searches[] | row([.k, (.fast | fmt), (.full | fmt), (.fast / $bare | ratio),
                      (.full / .fast | ratio), mark(.fast <= 1000), mark(.fast <= 3 * $bare),
                      mark(.full >= 20 * .fast)])),
  "median of the indexed searches: \($median | fmt), \($median / $bare | ratio) the bare read (≤ 1x): \(mark($median <= $bare))",
  "",
  row(["figure", "value", "floor", "ratio", "target", ""]),
  row(["load", ($load | fmt), "decode \($decode | fmt)", ($load / $decode | ratio), "≤ 1.5x",
       mark($load <= 1.5 * $decode)]),
  row(["window start to shown", ($shown | fmt), "", "", "≤ 150 ms", mark($shown <= 150000)]),
  row(["Enter to listed: 千代田", ($enterKanji | fmt), "", "", "≤ 5 ms", mark($enterKanji <= 5000)]),
  row(["Enter to listed: -", ($enterAll | fmt), "", "", "≤ 20 ms", mark($enterAll <= 20000)]),
  row(["cli search 1000001", ($search | fmt), "grep -F \($grep | fmt)", ($search / $grep | ratio),
       "≤ 2x", mark($search <= 2 * $grep)]),
  row(["cli search 1000001, no cache", ($searchCold | fmt), "grep -F \($grep | fmt)",
       ($searchCold / $grep | ratio), "", ""]),
  row(["cli lookup 1000 codes", ($lookup | fmt), "awk join \($awk | fmt)", ($lookup / $awk | ratio),
       "≤ 3x", mark($lookup <= 3 * $awk)]),
  row(["peak memory: search", "\($searchMiB * 10 | round / 10) MiB", "", "", "≤ 40 MiB",
       mark($searchMiB <= 40)]),
  row(["peak memory: search, no cache", "\($coldMiB * 10 | round / 10) MiB", "", "", "≤ 40 MiB",
       mark($coldMiB <= 40)]),
  row(["peak memory: lookup", "\($lookupMiB * 10 | round / 10) MiB", "", "", "≤ 40 MiB",
       mark($lookupMiB <= 40)]),
  addressRows,
  pythonRows
)
