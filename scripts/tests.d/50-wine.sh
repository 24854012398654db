#!/usr/bin/env bash
# The Windows program: cross-builds it with MinGW-w64, then runs under Wine the core tests, the
# tests of the Win32 services and the calling-program tests against dist/windows/kelvora.exe.
# Wine runs in a prefix of its own inside build/mingw, with LANG=ja_JP.UTF-8 (which gives the
# system code page 932) from a locale compiled into the build tree, on a private X server.
set -euo pipefail
cd "$(dirname "$0")/../.."

for tool in x86_64-w64-mingw32-g++-posix wine wineserver winepath Xvfb localedef zip; do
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
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$root/display" >"$root/xvfb.log" 2>&1 &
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

KELVORA_EXE=$(winepath -w dist/windows/kelvora.exe)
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
if ((${#failed[@]})); then
  echo "wine tests: FAILED: ${failed[*]}" >&2
  exit 1
fi
echo "wine tests: all passed"
