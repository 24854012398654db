#!/usr/bin/env bash
# Gathers the Windows programs (cross-built in build/mingw) and the files that lie beside them
# into the program folder dist/windows/Kelvora/ (the settings folder takes its name:
# %APPDATA%\Kelvora), zips it as dist/kelvora-windows.zip with Kelvora as its top folder, and
# builds the installer dist/kelvora-setup.exe beside it with NSIS (packaging/windows/kelvora.nsi).
# Copies keep their modified times: the data file's time is the date of its data.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/mingw
for program in "$build/src/ui/win32/kelvora.exe" "$build/src/ui/cli/kelvora-cli.exe"; do
  if [[ ! -f "$program" ]]; then echo "make-dist-windows: $program is missing; build the mingw preset first" >&2; exit 1; fi
done
folder=dist/windows/Kelvora
rm -rf dist/windows
mkdir -p "$folder"
install -p -m 755 "$build/src/ui/win32/kelvora.exe" "$build/src/ui/cli/kelvora-cli.exe" "$folder/"
for beside in build/data/qlKEN_ALL.CSV build/data/qlKEN_ALL.index.tsv data/ravto.htm \
  packaging/windows/README.txt; do
  [[ -e "$beside" ]] && install -p -m 644 "$beside" "$folder/"
done
# The licence with Windows line ends, as Notepad shows it.
sed 's/$/\r/' LICENSE >"$folder/LICENSE.txt"
# -X: no extra file attributes, so the archive depends on the files alone.
(cd dist/windows && rm -f ../kelvora-windows.zip && zip -q -r -X ../kelvora-windows.zip Kelvora)
version=$(sed -n 's/^project(Kelvora VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
makensis -V2 -DVERSION="$version" -DSOURCE="$PWD/$folder" -DICON="$PWD/assets/kelvora.ico" \
  -DOUTFILE="$PWD/dist/kelvora-setup.exe" packaging/windows/kelvora.nsi
echo "$folder: $(ls "$folder" | tr '\n' ' ')"
echo "dist: kelvora-windows.zip kelvora-setup.exe"
