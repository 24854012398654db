#!/usr/bin/env bash
# Sets up everything missing on a Debian 12 machine and builds the program folder dist/linux/kelvora/.
# Run as root (or with sudo) the first time, so that missing packages can be installed.
set -euo pipefail
cd "$(dirname "$0")/.."

missing=()
while read -r package; do
  [[ -z "$package" || "$package" == \#* ]] && continue
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done < scripts/packages.txt
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  if [[ $(id -u) -ne 0 ]]; then echo "setup: run as root to install packages" >&2; exit 1; fi
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi

for step in scripts/setup.d/*.sh; do
  [[ -e "$step" ]] && bash "$step"
done

cmake --preset default >/dev/null
cmake --build --preset default
bash scripts/make-dist-linux.sh
