"""The Python module's batch over a list of addresses: match_addresses on the first column of a
tab-separated file with a header line (the development set), after one pass that prepares the
matcher's cities; alone, and with the code of every answer read (which makes its fields).
Prints the median CPU time per address of five passes of each as JSON.
Usage: PYTHONPATH=<the module's folder> python3 bench/python-batch.py DATA_FILE ADDRESSES_TSV"""
import json
import statistics
import sys
import time

import kelvora

data = kelvora.open(sys.argv[1])
with open(sys.argv[2], encoding="utf-8") as tsv:
    next(tsv)
    addresses = [line.split("\t", 1)[0].rstrip("\n") for line in tsv]
data.match_addresses(addresses)


def per_address(run):
    times = []
    for _ in range(5):
        start = time.process_time()
        run()
        times.append(time.process_time() - start)
    return statistics.median(times) / len(addresses)


json.dump({"addresses": len(addresses),
           "seconds_per_address": per_address(lambda: data.match_addresses(addresses)),
           "seconds_per_address_with_code": per_address(
               lambda: [answer.code for answer in data.match_addresses(addresses)])},
          sys.stdout)
print()
