#!/usr/bin/env bash
# Builds the Debian package (build/default/package/kelvora_<version>_<arch>.deb) and installs it
# with apt, which brings in its dependencies. Run as root on Debian 12.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
rm -rf build/default/package
(cd build/default && cpack -G DEB)
deb=$(ls "$PWD"/build/default/package/kelvora_*.deb)
if [[ $(id -u) -ne 0 ]]; then echo "install-package: run as root to install $deb" >&2; exit 1; fi
apt-get install -y "$deb"
