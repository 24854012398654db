#!/usr/bin/env bash
# The Windows program: cross-builds it with MinGW-w64, then runs under Wine the core tests, the
# tests of the Win32 services and the calling-program tests against dist/windows/Kelvora/kelvora.exe,
# then checks the zip's tool and the installer (silent install, the installed kelvora-cli.exe
# info and search, silent uninstall that leaves only the user's settings).
# kelvora-cli's console output: test_win32_desktop makes a console of its own (AllocConsole), points
# standard output at it and reads back what was written under code pages 932, 437 and 65001 with
# ReadConsoleOutputCharacterW; the installed kelvora-cli.exe, redirected into a pipe here, must
# write UTF-8.
# Wine runs in a prefix of its own inside build/mingw, with LANG=ja_JP.UTF-8 (which gives the
# system code page 932) from a locale compiled into the build tree, on a private X server.
set -euo pipefail
cd "$(dirname "$0")/../.."

for tool in x86_64-w64-mingw32-g++-posix wine wineserver winepath Xvfb localedef zip unzip makensis; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: the Windows tests under Wine need $tool, which this machine lacks (see scripts/packages.txt)"
    exit 77  # skipped
  fi
done

core_tests=(test_desktop test_postal test_pick test_link test_app)
cmake --preset mingw >/dev/null
cmake --build build/mingw -j2 --target kelvora kelvora-cli "${core_tests[@]}" test_win32_desktop \
  test_win32_window test_win32_caller
bash scripts/make-dist-windows.sh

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

echo "== wine: installer"
installed=$(winepath -u 'C:\Program Files\Kelvora')
menu_entry="$(winepath -u 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs')/Kelvora 郵便番号検索.lnk"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kelvora'
timeout 300 wine dist/kelvora-setup.exe /S
timeout 120 wineserver -w
info=$(timeout 120 wine "$installed/kelvora-cli.exe" info | tr -d '\r' || true)
echo "$info"
check "the installed kelvora-cli.exe info does not tell the data date $data_date" \
  grep -qx "データの日付 / data date: $data_date" <<<"$info"
search=$(timeout 120 wine "$installed/kelvora-cli.exe" search 千代田区千代田 | tr -d '\r' || true)
check "the installed kelvora-cli.exe search, redirected, does not write its lines in UTF-8" \
  grep -qx "100-0001 東京都千代田区千代田" <<<"$search"
check "no Start-menu entry at $menu_entry" test -f "$menu_entry"
check "no uninstaller registered at $uninstall_key" \
  timeout 60 wine reg query "$uninstall_key" /v UninstallString
timeout 300 wine "$installed/uninstall.exe" /S
timeout 120 wineserver -w
check "the uninstaller left $installed" test ! -e "$installed"
check "the uninstaller left the Start-menu entry" test ! -e "$menu_entry"
check "the uninstaller left its registration" \
  bash -c "! timeout 60 wine reg query '$uninstall_key' >/dev/null 2>&1"
check "the uninstaller removed the user's settings" test -f "$settings/rvtC.sys"

if ((${#failed[@]})); then
  echo "wine tests: FAILED: ${failed[*]}" >&2
  exit 1
fi
echo "wine tests: all passed"
