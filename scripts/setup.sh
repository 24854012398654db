#!/usr/bin/env bash
# Sets up everything missing on a Debian 12 machine and builds the program folder dist/linux/kelvora/.
#   bash scripts/setup.sh            the packages building and running need (scripts/packages.txt)
#   bash scripts/setup.sh --tests    and the test tools on top (scripts/packages-test.txt); the
#                                    build then holds the tests
# Without --tests, a new build folder is configured without the tests (which need GoogleTest); an
# existing one keeps its choice. Run as root (or with sudo) the first time, so that missing
# packages can be installed.
set -euo pipefail
cd "$(dirname "$0")/.."

tests=
case "${1:-}" in
  --tests) tests=ON ;;
  "") [[ -e build/default/CMakeCache.txt ]] || tests=OFF ;;
  *) echo "setup: unknown argument $1 (only --tests)" >&2; exit 2 ;;
esac

# install_missing LIST [APT OPTION...]: installs the packages of LIST that are not installed yet.
install_missing() {
  local missing=() package
  while read -r package; do
    [[ -z "$package" || "$package" == \#* ]] && continue
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done <"$1"
  ((${#missing[@]})) || return 0
  echo "setup: installing ${missing[*]}"
  if [[ $(id -u) -ne 0 ]]; then echo "setup: run as root to install packages" >&2; exit 1; fi
  [[ -n $updated ]] || apt-get update -qq
  updated=yes
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${@:2}" "${missing[@]}" >/dev/null
}
updated=
# What the program needs, named in full; the test tools (Wine above all) with what they recommend.
install_missing scripts/packages.txt --no-install-recommends
[[ $tests != ON ]] || install_missing scripts/packages-test.txt

cmake --preset default ${tests:+-DKELVORA_TESTS=$tests} >/dev/null
for step in scripts/setup.d/*.sh; do
  [[ -e "$step" ]] && bash "$step"
done
cmake --build --preset default
bash scripts/make-dist-linux.sh
