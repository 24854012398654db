#!/usr/bin/env python3
"""Validates every line of the files given against a JSON Schema: validate_json_lines.py SCHEMA FILE...

Prints each line that is not valid JSON or does not fit, with its file and line number, and exits 1
when there is one; 0 when every line fits.
"""
import json
import sys

import jsonschema


def main() -> int:
    with open(sys.argv[1], encoding="utf-8") as schema_file:
        schema = json.load(schema_file)
    validator = jsonschema.Draft202012Validator(schema)
    failures = 0
    for path in sys.argv[2:]:
        with open(path, encoding="utf-8") as lines:
            for number, line in enumerate(lines, 1):
                try:
                    errors = list(validator.iter_errors(json.loads(line)))
                except json.JSONDecodeError as error:
                    errors = [error]
                for error in errors:
                    failures += 1
                    print(f"{path}, line {number}: {getattr(error, 'message', error)}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
