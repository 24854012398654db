#!/usr/bin/env bash
# Gathers the Windows programs (cross-built in build/mingw) and the files that lie beside them
# into the program folder dist/windows/Kelvora/ (the settings folder takes its name:
# %APPDATA%\Kelvora), zips it as dist/kelvora-windows.zip with Kelvora as its top folder, and
# builds the installer dist/kelvora-setup.exe beside it with NSIS (packaging/windows/kelvora.nsi),
# which installs and removes exactly the folder's files. Beside the programs: the data file and
# its address index, the manual F1 opens, README.txt, the licence, the calling programs' protocol,
# the source of the Windows sample caller and the sample customer sheet. Copies keep their
# modified times: the data file's time is the date of its data.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/mingw
for program in "$build/src/ui/win32/kelvora.exe" "$build/src/ui/cli/kelvora-cli.exe" build/data/qlKEN_ALL.CSV; do
  if [[ ! -f "$program" ]]; then echo "make-dist-windows: $program is missing; build the mingw preset and run scripts/setup.sh first" >&2; exit 1; fi
done
folder=dist/windows/Kelvora
rm -rf dist/windows
mkdir -p "$folder/docs" "$folder/examples/win32-caller"
install -p -m 755 "$build/src/ui/win32/kelvora.exe" "$build/src/ui/cli/kelvora-cli.exe" "$folder/"
install -p -m 644 build/data/qlKEN_ALL.CSV data/ravto.htm packaging/windows/README.txt "$folder/"
# The address index, where the data build made one.
[[ ! -e build/data/qlKEN_ALL.index.tsv ]] || install -p -m 644 build/data/qlKEN_ALL.index.tsv "$folder/"
install -p -m 644 docs/caller-protocol.md "$folder/docs/"
install -p -m 644 examples/win32-caller/caller.cpp examples/win32-caller/CMakeLists.txt \
  "$folder/examples/win32-caller/"
install -p -m 644 -D -t "$folder/examples/customer-sheet" examples/customer-sheet/customers.csv \
  examples/customer-sheet/README.txt
# The licence with Windows line ends, as Notepad shows it.
sed 's/$/\r/' LICENSE >"$folder/LICENSE.txt"
# -X: no extra file attributes, so the archive depends on the files alone.
(cd dist/windows && rm -f ../kelvora-windows.zip && zip -q -r -X ../kelvora-windows.zip Kelvora)

# The installer's file lists: each folder of the program folder with its files, in Windows form.
lists=$build/installer/files.nsh
mkdir -p "$(dirname "$lists")"
{
  echo '!macro InstallFiles'
  (cd "$folder" && find . -type d | sort) | while read -r dir; do
    windows=${dir#.}
    echo "  SetOutPath \"\$INSTDIR${windows//\//\\}\""
    (cd "$folder/$dir" && find . -maxdepth 1 -type f | sort) | while read -r file; do
      echo "  File \"$PWD/$folder/${dir#.}/${file#./}\""
    done
  done
  echo '  SetOutPath "$INSTDIR"'
  echo '!macroend'
  echo '!macro RemoveFiles'
  (cd "$folder" && find . -type f | sort) | while read -r file; do
    windows=${file#.}
    echo "  Delete \"\$INSTDIR${windows//\//\\}\""
  done
  echo '!macroend'
  echo '!macro RemoveFolders'
  (cd "$folder" && find . -mindepth 1 -type d | sort -r) | while read -r dir; do
    windows=${dir#.}
    echo "  RMDir \"\$INSTDIR${windows//\//\\}\""
  done
  echo '!macroend'
} >"$lists"
version=$(sed -n 's/^project(Kelvora VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
makensis -V2 -DVERSION="$version" -DFILES="$PWD/$lists" -DICON="$PWD/assets/kelvora.ico" \
  -DOUTFILE="$PWD/dist/kelvora-setup.exe" packaging/windows/kelvora.nsi
echo "$folder: $(cd "$folder" && find . -type f | sort | tr '\n' ' ')"
echo "dist: kelvora-windows.zip kelvora-setup.exe"
