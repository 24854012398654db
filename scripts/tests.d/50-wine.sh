#!/usr/bin/env bash
# The Windows program: cross-builds it with MinGW-w64, then runs under Wine the core tests, the
# tests of the Win32 services and the calling-program tests against dist/windows/Kelvora/kelvora.exe,
# then checks the zip's tool with the sample caller and its prepare with inputs that give no town
# area, and the installer: an install through its pages
# whose last page starts Kelvora; a silent install to a chosen
# folder, which is remembered; a second install that upgrades the first in place; an upgrade and
# an uninstall while the program runs, which change nothing and fail; an uninstall that removes
# the cache and leaves only the user's settings.
# kelvora-cli's console output: test_win32_desktop makes a console of its own (AllocConsole), points
# standard output at it and reads back what was written under code pages 932, 437 and 65001 with
# ReadConsoleOutputCharacterW; the installed kelvora-cli.exe, redirected into a pipe here, must
# write UTF-8.
# Wine runs in a prefix of its own inside build/mingw, with LANG=ja_JP.UTF-8 (which gives the
# system code page 932) from a locale compiled into the build tree, on a private X server.
set -euo pipefail
cd "$(dirname "$0")/../.."

for tool in x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-objdump wine wineserver winepath Xvfb xdotool localedef zip unzip makensis; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: the Windows tests under Wine need $tool, which this machine lacks (see scripts/packages-test.txt)"
    exit 77  # skipped
  fi
done

core_tests=(test_desktop test_postal test_pick test_link test_app)
cmake --preset mingw >/dev/null
cmake --build build/mingw -j2 --target kelvora kelvora-cli "${core_tests[@]}" test_win32_desktop \
  test_win32_window test_win32_caller kelvora-sample-caller
bash scripts/make-dist-windows.sh

# Both programs are built for ASLR (with high-entropy addresses, and relocations to move them) and DEP.
for program in dist/windows/Kelvora/kelvora.exe dist/windows/Kelvora/kelvora-cli.exe; do
  headers=$(x86_64-w64-mingw32-objdump -p -h "$program")
  for flag in HIGH_ENTROPY_VA DYNAMIC_BASE NX_COMPAT .reloc; do
    grep -qw -- "$flag" <<<"$headers" || { echo "wine tests: $program lacks $flag" >&2; exit 1; }
  done
done

root=$PWD/build/mingw/wine
mkdir -p "$root"
export LOCPATH=$root/locale WINEPREFIX=$root/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [[ ! -d $LOCPATH/ja_JP.UTF-8 ]]; then
  mkdir -p "$LOCPATH"
  localedef -i ja_JP -f UTF-8 "$LOCPATH/ja_JP.UTF-8"
fi
# Wine takes its system locale, and so the code page, from the C library's locale.
unset LC_ALL LC_CTYPE LC_MESSAGES
export LANG=ja_JP.UTF-8

# A private X server: Wine needs a display for windows, but no window manager.
rm -f "$root/display"
Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$root/display" >"$root/xvfb.log" 2>&1 &
xvfb=$!
cleanup() {
  wineserver -k 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 100); do [[ -s $root/display ]] && break; sleep 0.1; done
[[ -s $root/display ]] || { echo "wine tests: Xvfb did not start (see $root/xvfb.log)" >&2; exit 1; }
export DISPLAY=:$(head -n 1 "$root/display")

if [[ ! -f $WINEPREFIX/system.reg ]]; then
  echo "wine tests: creating the prefix $WINEPREFIX"
  timeout 600 wineboot --init
  timeout 120 wineserver -w
fi
# Wine has no "ＭＳ Ｐゴシック", and the window is tested so: it finds a proportional Japanese face
# of its own (the IPA P Gothic of fonts-ipafont-gothic). Earlier prefixes had a stand-in for it.
timeout 60 wine reg delete 'HKCU\Software\Wine\Fonts\Replacements' /v 'ＭＳ Ｐゴシック' /f >/dev/null 2>&1 || true
timeout 120 wineserver -w

KELVORA_EXE=$(winepath -w dist/windows/Kelvora/kelvora.exe)
export KELVORA_EXE
failed=()
programs=()
for test in "${core_tests[@]}"; do programs+=("build/mingw/tests/${test#test_}/$test.exe"); done
for test in test_win32_desktop test_win32_window test_win32_caller; do
  programs+=("build/mingw/tests/ui/win32/$test.exe")
done
for program in "${programs[@]}"; do
  echo "== wine $program"
  if ! timeout 900 wine "$program"; then failed+=("$program"); fi
  timeout 120 wineserver -w
done

check() {  # check DESCRIPTION COMMAND...: runs the command, records the description when it fails
  if ! "${@:2}"; then echo "wine tests: FAILED: $1" >&2; failed+=("$1"); fi
}
data_date=$(date -r build/data/qlKEN_ALL.CSV +%Y/%-m/%-d)
settings="$(winepath -u "$(timeout 60 wine cmd /c echo %APPDATA% | tr -d '\r')")/Kelvora"

echo "== wine: the zip's tool keeps its files in %APPDATA%\Kelvora"
unzipped=$root/zip
rm -rf "$unzipped" "$settings/rvtC.sys"
unzip -q dist/kelvora-windows.zip -d "$unzipped"
# A code with one result: the tool hands it off at once, without a window.
timeout 120 wine "$unzipped/Kelvora/kelvora.exe" '受注入力>>>100-0001' || true
timeout 120 wineserver -w
check "the zip's tool wrote no hand-off file in $settings" \
  grep -q '^100-0001' "$settings/rvtC.sys"

echo "== wine: prepare refuses an input without a town area and keeps the old files"
prepare=$root/prepare
rm -rf "$prepare"
mkdir -p "$prepare/out" "$prepare/zip"
: >"$prepare/empty.csv"
printf '\r\n\r\n' >"$prepare/blank.csv"
: >"$prepare/zip/KEN_ALL.CSV"
(cd "$prepare/zip" && zip -q ../empty.zip KEN_ALL.CSV)
for input in empty.csv blank.csv empty.zip; do
  printf 'old data' >"$prepare/out/qlKEN_ALL.CSV"
  printf 'old index' >"$prepare/out/qlKEN_ALL.index.tsv"
  code=0
  timeout 120 wine "$unzipped/Kelvora/kelvora-cli.exe" prepare --ken-all "$(winepath -w "$prepare/$input")" \
    -o "$(winepath -w "$prepare/out/qlKEN_ALL.CSV")" 2>"$prepare/errors" || code=$?
  check "prepare of $input did not end with exit code 2 (it gave $code)" test "$code" == 2
  check "prepare of $input did not say it read no town area" grep -q 'no town area record' "$prepare/errors"
  check "prepare of $input changed the data file" test "$(cat "$prepare/out/qlKEN_ALL.CSV")" == 'old data'
  check "prepare of $input changed the index" test "$(cat "$prepare/out/qlKEN_ALL.index.tsv")" == 'old index'
done

echo "== wine: the zip and the installer carry the documents and the sample caller's source"
for file in kelvora.exe kelvora-cli.exe qlKEN_ALL.CSV ravto.htm README.txt LICENSE.txt \
  docs/caller-protocol.md examples/win32-caller/caller.cpp examples/win32-caller/CMakeLists.txt \
  examples/customer-sheet/customers.csv; do
  check "the zip has no Kelvora/$file" test -s "$unzipped/Kelvora/$file"
done

echo "== wine: the sample caller gets the code of a one-result lookup from the zip's tool"
caller_output=$(timeout 120 wine build/mingw/examples/win32-caller/kelvora-sample-caller.exe \
  "$(winepath -w "$unzipped/Kelvora/kelvora.exe")" 受注入力 100-0001 | tr -d '\r' || true)
timeout 120 wineserver -w
echo "$caller_output"
check "the sample caller got no copy-data message" grep -q '^copydata .*dwData=0' <<<"$caller_output"
check "the sample caller read no code from the hand-off file" grep -qx 'handoff: 100-0001' <<<"$caller_output"
check "the tool did not end well under the sample caller" grep -qx 'tool-exit 0' <<<"$caller_output"

echo "== wine: installer"
product_key='HKLM\Software\Kelvora'
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kelvora'
menu_entry="$(winepath -u 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs')/Kelvora 郵便番号検索.lnk"
cache=$(winepath -u "$(timeout 60 wine cmd /c echo %LOCALAPPDATA% | tr -d '\r')")/Kelvora
registry_value() {  # registry_value KEY NAME: the value's data, or nothing
  # reg writes in the system code page.
  timeout 60 wine reg query "$1" /v "$2" 2>/dev/null | iconv -f CP932 -t UTF-8 | tr -d '\r' |
    sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}
run_wine() {  # run_wine PROGRAM ARGUMENT...: runs it to its end and gives its exit code
  local code=0
  timeout 300 wine "$@" || code=$?
  timeout 120 wineserver -w
  return "$code"
}
start_kelvora() {  # start_kelvora FOLDER: starts its kelvora.exe and waits for its window
  wine "$1/kelvora.exe" >/dev/null 2>&1 &
  kelvora=$!
  # The X server is this suite's own: any window of kelvora.exe on it is this one's.
  for _ in $(seq 300); do
    xdotool search --onlyvisible --class kelvora.exe >/dev/null 2>&1 && return 0
    sleep 0.2
  done
  return 1
}
stop_kelvora() { kill "$kelvora" 2>/dev/null || true; timeout 120 wineserver -w; }

default_folder=$(winepath -u 'C:\Program Files\Kelvora')
# A chosen folder without spaces, as the uninstaller's _?= below cannot take quotes.
custom_folder=$(winepath -u 'C:\Kelvora試験')
other_folder=$(winepath -u 'C:\Kelvora2')
# No install of an earlier run: the installer would find and upgrade it.
rm -rf "$default_folder" "$custom_folder" "$other_folder" "$menu_entry"
timeout 60 wine reg delete "$product_key" /f >/dev/null 2>&1 || true
timeout 60 wine reg delete "$uninstall_key" /f >/dev/null 2>&1 || true

# Installing with its pages (Enter takes the default button of each: install, then finish) ends
# on the page that starts Kelvora, its box checked. Without a window manager the keyboard goes to
# the window under the pointer, so each Enter is given to the installer's window itself.
wine dist/kelvora-setup.exe >/dev/null 2>&1 &
started=
for _ in $(seq 120); do
  if xdotool search --onlyvisible --class kelvora.exe >/dev/null 2>&1; then started=yes; break; fi
  installer=$(xdotool search --onlyvisible --class kelvora-setup.exe 2>/dev/null | head -n 1 || true)
  [[ -n $installer ]] && { xdotool windowfocus --sync "$installer" key Return 2>/dev/null || true; }
  sleep 1
done
check "the installer's last page did not start Kelvora" test -n "$started"
check "the installer with its pages did not install to $default_folder" test -f "$default_folder/kelvora.exe"
# Explorer started it, so it is ended by name.
end_by_name() { timeout 60 wine taskkill /f /im kelvora.exe >/dev/null; }
check "taskkill could not end the Kelvora the installer started" end_by_name
timeout 120 wineserver -w || check "a Wine program did not end" false
check "the uninstaller of the default folder failed" run_wine "$default_folder/uninstall.exe" /S
check "the uninstaller left $default_folder" test ! -e "$default_folder"

# A first install to a folder of the user's choice, remembered in the registry.
check "the installer failed" run_wine dist/kelvora-setup.exe /S '/D=C:\Kelvora試験'
info=$(timeout 120 wine "$custom_folder/kelvora-cli.exe" info | tr -d '\r' || true)
echo "$info"
check "the installed kelvora-cli.exe info does not tell the data date $data_date" \
  grep -qx "データの日付 / data date: $data_date" <<<"$info"
search=$(timeout 120 wine "$custom_folder/kelvora-cli.exe" search 千代田区千代田 | tr -d '\r' || true)
check "the installed kelvora-cli.exe search, redirected, does not write its lines in UTF-8" \
  grep -qx "100-0001 東京都千代田区千代田" <<<"$search"
for file in README.txt docs/caller-protocol.md examples/win32-caller/caller.cpp uninstall.exe; do
  check "the installer did not install $file" test -s "$custom_folder/$file"
done
check "no Start-menu entry at $menu_entry" test -f "$menu_entry"
check "the install folder is not remembered in $product_key" \
  test "$(registry_value "$product_key" InstallDir)" == 'C:\Kelvora試験'
check "no uninstaller registered at $uninstall_key" \
  test "$(registry_value "$uninstall_key" UninstallString)" == '"C:\Kelvora試験\uninstall.exe"'

# A second install, even to another folder, finds the first and upgrades it in place.
printf 'changed' >"$custom_folder/README.txt"
check "the second install failed" run_wine dist/kelvora-setup.exe /S '/D=C:\Kelvora2'
check "the second install did not upgrade the first in place" \
  cmp -s "$custom_folder/README.txt" dist/windows/Kelvora/README.txt
check "the second install made a second copy" test ! -e "$other_folder"
check "the second install made a copy in the default folder" test ! -e "$default_folder"
check "the second install moved the registration away from the first" \
  test "$(registry_value "$uninstall_key" InstallLocation)" == 'C:\Kelvora試験'

# While the program runs, neither an upgrade nor an uninstall touches anything: silently run,
# they answer the retry-or-cancel question with cancel and end with exit code 2.
if start_kelvora "$custom_folder"; then
  code=0
  # (wineserver -w would wait for the running program too.)
  timeout 300 wine dist/kelvora-setup.exe /S || code=$?
  check "an upgrade while the program runs did not end with exit code 2 (it gave $code)" test "$code" == 2
  code=0
  # _?= runs the uninstaller in place, so that its exit code is the uninstall's.
  timeout 300 wine "$custom_folder/uninstall.exe" /S '_?=C:\Kelvora試験' || code=$?
  check "an uninstall while the program runs did not end with exit code 2 (it gave $code)" test "$code" == 2
  for file in kelvora.exe kelvora-cli.exe qlKEN_ALL.CSV README.txt; do
    check "an uninstall while the program runs removed $file" test -f "$custom_folder/$file"
  done
  check "an uninstall while the program runs removed the Start-menu entry" test -f "$menu_entry"
  check "an uninstall while the program runs removed its registration" \
    test -n "$(registry_value "$uninstall_key" UninstallString)"
  stop_kelvora
else
  check "kelvora.exe could not be started from $custom_folder" false
fi

# Uninstalling removes the program, its registration, its menu entry and the cache, and keeps
# the user's settings.
timeout 120 wine "$custom_folder/kelvora-cli.exe" search 千代田 >/dev/null 2>&1 || true
check "kelvora-cli.exe made no cache in $cache" test -d "$cache"
check "the uninstaller failed" run_wine "$custom_folder/uninstall.exe" /S
check "the uninstaller left $custom_folder" test ! -e "$custom_folder"
check "the uninstaller left the Start-menu entry" test ! -e "$menu_entry"
check "the uninstaller left its registration" test -z "$(registry_value "$uninstall_key" UninstallString)"
check "the uninstaller left the remembered folder" test -z "$(registry_value "$product_key" InstallDir)"
check "the uninstaller left the cache $cache" test ! -e "$cache"
check "the uninstaller removed the user's settings" test -f "$settings/rvtC.sys"

if ((${#failed[@]})); then
  echo "wine tests: FAILED: ${failed[*]}" >&2
  exit 1
fi
echo "wine tests: all passed"
