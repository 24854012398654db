#!/usr/bin/env bash
# The Debian package: builds it with CPack from the Linux build, checks it with lintian (no
# errors), checks that apt can resolve its dependencies here, then installs it with dpkg --root
# into an empty root in build/ (a debootstrap chroot would take longer than this suite may), runs
# the installed kelvora-cli info, checks the menu entry and icons, removes the package and checks
# that nothing of it remains.
set -euo pipefail
cd "$(dirname "$0")/../.."

for tool in cpack dpkg dpkg-deb dpkg-shlibdeps lintian fakeroot desktop-file-validate appstreamcli identify; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: the package check needs $tool, which this machine lacks (see scripts/packages-test.txt)"
    exit 77  # skipped
  fi
done

build=build/default
cmake --preset default >/dev/null
cmake --build "$build" -j2 --target kelvora kelvora-cli kelvora_packaging_files
rm -rf "$build/package"
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/package/kelvora_*.deb)
echo "package: $deb"
dpkg-deb --field "$deb" Package Version Depends Recommends

fail() { echo "package check: FAILED: $*" >&2; exit 1; }

# lintian exits non-zero on errors; warnings are shown but do not fail the check.
lintian --fail-on error "$deb" || fail "lintian reports errors"

# apt resolves every dependency from the configured sources.
if [[ $(id -u) -eq 0 ]]; then
  apt-get install --simulate "./$deb" >"$build/package/apt-simulate.log" 2>&1 ||
    { cat "$build/package/apt-simulate.log" >&2; fail "apt cannot resolve the dependencies"; }
fi

root=$PWD/$build/package/root
rm -rf "$root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
dpkg_root() { fakeroot dpkg --root="$root" --force-not-root --force-depends --log=/dev/null "$@"; }
dpkg_root --install "$deb" >"$build/package/dpkg.log" 2>&1 ||
  { cat "$build/package/dpkg.log" >&2; fail "dpkg cannot install the package"; }

# The installed tool finds its data beside it through the link in bin.
info=$("$root/usr/bin/kelvora-cli" info)
echo "$info"
grep -qx "データファイル / data file: /usr/lib/kelvora/qlKEN_ALL.CSV" <<<"${info/$root/}" ||
  fail "kelvora-cli info names another data file"
data_date=$(date -r "$build/../data/qlKEN_ALL.CSV" +%Y/%-m/%-d)
grep -qx "データの日付 / data date: $data_date" <<<"$info" ||
  fail "the installed data's date is not $data_date, the date of the data"
grep -q "^件数 / records: [1-9]" <<<"$info" || fail "no records"

desktop_file=$root/usr/share/applications/kelvora.desktop
[[ -f $desktop_file ]] || fail "no menu entry in /usr/share/applications"
desktop-file-validate "$desktop_file" || fail "the menu entry is not a valid desktop entry"
grep -qx "Exec=kelvora" "$desktop_file" && grep -qx "Icon=kelvora" "$desktop_file" ||
  fail "the menu entry does not start kelvora with the kelvora icon"
[[ -x $root/usr/bin/$(sed -n 's/^Exec=//p' "$desktop_file") ]] || fail "the menu entry's program is missing"
for size in 16 32 48 256; do
  icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/kelvora.png
  [[ $(identify -format '%wx%h' "$icon" 2>/dev/null) == "${size}x${size}" ]] ||
    fail "no ${size}x${size} icon at ${icon#$root}"
done
# Errors fail; warnings do not (the component id is no reverse domain name, as
# the project has no domain of its own).
validation=$(appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/kelvora.metainfo.xml" || true)
if grep -q '^E:' <<<"$validation"; then fail "the AppStream metainfo has errors: $validation"; fi
for page in man/man1/kelvora.1 man/man1/kelvora-cli.1 man/ja/man1/kelvora.1 man/ja/man1/kelvora-cli.1; do
  zcat "$root/usr/share/$page.gz" | grep -q '^\.TH KELVORA' || fail "no manual page /usr/share/$page.gz"
done

# The settings a user's run made are the user's: removing the package leaves them alone, and
# nothing of the package.
dpkg_root --purge kelvora >>"$build/package/dpkg.log" 2>&1 ||
  { cat "$build/package/dpkg.log" >&2; fail "dpkg cannot remove the package"; }
user_settings=$root/home/user/.config/kelvora/rvt.ini
mkdir -p "$(dirname "$user_settings")"
printf '\r\n0\r\n1\r\n1\r\n0\r\n\r\n\r\n\r\n' >"$user_settings"
left=$(find "$root" -mindepth 1 -not -path "$root/var/lib/dpkg*" -not -type d)
[[ $left == "$user_settings" ]] || fail "left after removal besides the user's settings: ${left/$user_settings/}"
echo "package check: $(basename "$deb") passed (lintian, installed and removed with dpkg --root)"
