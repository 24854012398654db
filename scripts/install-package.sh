#!/usr/bin/env bash
# Builds the Debian packages (build/default/package/kelvora_<version>_<arch>.deb and
# python3-kelvora_<version>_<arch>.deb) and installs them with apt, which brings in their
# dependencies. Run as root on Debian 12.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
rm -rf build/default/package
(cd build/default && cpack -G DEB)
debs=("$PWD"/build/default/package/*.deb)  # kelvora, and python3-kelvora where the module is built
if [[ $(id -u) -ne 0 ]]; then echo "install-package: run as root to install ${debs[*]}" >&2; exit 1; fi
apt-get install -y "${debs[@]}"
