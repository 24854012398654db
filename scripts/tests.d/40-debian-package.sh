#!/usr/bin/env bash
# The Debian packages kelvora and python3-kelvora: builds them with CPack from the Linux build,
# checks them with lintian in pedantic mode (nothing reported but what an override in
# packaging/linux/lintian-overrides justifies), checks that apt can resolve their dependencies here,
# then installs them with dpkg --root into an empty root in build/ (a debootstrap chroot would take
# longer than this suite may), runs the installed kelvora-cli info and the installed Python module,
# checks the hardening of the programs and the module, the documentation, the menu entry, the icons
# and the AppStream metainfo (the desktop and AppStream validators report nothing), removes the
# packages and checks that nothing of them remains.
set -euo pipefail
cd "$(dirname "$0")/../.."

for tool in cpack dpkg dpkg-deb dpkg-shlibdeps lintian readelf fakeroot desktop-file-validate appstreamcli identify xmllint; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: the package check needs $tool, which this machine lacks (see scripts/packages-test.txt)"
    exit 77  # skipped
  fi
done

build=build/default
cmake --preset default >/dev/null
cmake --build "$build" -j2 --target kelvora kelvora-cli kelvora_packaging_files kelvora_python \
  kelvora_python_docs
rm -rf "$build/package"
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/package/kelvora_*.deb)
python_deb=$(ls "$build"/package/python3-kelvora_*.deb)
for package in "$deb" "$python_deb"; do
  echo "package: $package"
  dpkg-deb --field "$package" Package Version Depends Recommends
done

fail() { echo "package check: FAILED: $*" >&2; exit 1; }

# Every tag, down to the pedantic and experimental ones, fails the check, but for those that
# packaging/linux/lintian-overrides justifies.
lintian -I -E --pedantic --fail-on error,warning,info,pedantic,experimental "$deb" "$python_deb" ||
  fail "lintian reports tags (above)"

# apt resolves every dependency from the configured sources.
if [[ $(id -u) -eq 0 ]]; then
  apt-get install --simulate "./$deb" "./$python_deb" >"$build/package/apt-simulate.log" 2>&1 ||
    { cat "$build/package/apt-simulate.log" >&2; fail "apt cannot resolve the dependencies"; }
fi

root=$PWD/$build/package/root
rm -rf "$root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
dpkg_root() { fakeroot dpkg --root="$root" --force-not-root --force-depends --log=/dev/null "$@"; }
dpkg_root --install "$deb" "$python_deb" >"$build/package/dpkg.log" 2>&1 ||
  { cat "$build/package/dpkg.log" >&2; fail "dpkg cannot install the packages"; }

# The installed tool finds its data beside it through the link in bin.
info=$("$root/usr/bin/kelvora-cli" info)
echo "$info"
grep -qx "データファイル / data file: /usr/lib/kelvora/qlKEN_ALL.CSV" <<<"${info/$root/}" ||
  fail "kelvora-cli info names another data file"
data_date=$(date -r "$build/../data/qlKEN_ALL.CSV" +%Y/%-m/%-d)
grep -qx "データの日付 / data date: $data_date" <<<"$info" ||
  fail "the installed data's date is not $data_date, the date of the data"
grep -q "^件数 / records: [1-9]" <<<"$info" || fail "no records"

# The installed module finds the installed data from its own place in the system's Python path.
python_path=$root/usr/lib/python3/dist-packages
code=$(XDG_CACHE_HOME="$root/tmp/cache" PYTHONPATH="$python_path" PYTHONDONTWRITEBYTECODE=1 \
  /usr/bin/python3 -c "import kelvora; data = kelvora.open()
print(data.path); print(data.match_address('東京都新宿区西新宿2-8-1').code)")
[[ ${code/$root/} == $'/usr/lib/kelvora/qlKEN_ALL.CSV\n160-0023' ]] ||
  fail "the installed module answered: $code"
rm -rf "$root/tmp"

# The programs are hardened: PIE, stack protector, fortified calls, read-only relocations bound
# at start.
hardened() {  # hardened PROGRAM: what of the hardening the program lacks, one per line
  local header symbols
  header=$(readelf -h -l -d "$1")
  symbols=$(readelf --dyn-syms -W "$1")
  grep -q 'Type: *DYN' <<<"$header" || echo "position-independent executable"
  grep -q 'GNU_RELRO' <<<"$header" || echo "read-only relocations (-z relro)"
  grep -Eq '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' <<<"$header" || echo "binding at start (-z now)"
  grep -q '__stack_chk_fail' <<<"$symbols" || echo "stack protector"
  grep -Eq '__[a-z]+_chk\b' <<<"$symbols" || echo "fortified calls (_FORTIFY_SOURCE)"
}
for program in lib/kelvora/kelvora lib/kelvora/kelvora-cli lib/python3/dist-packages/kelvora.*.so; do
  lacks=$(hardened "$root"/usr/$program)
  [[ -z $lacks ]] || fail "/usr/$program lacks: $lacks"
done
[[ -s $root/usr/share/doc/python3-kelvora/copyright && -s $root/usr/share/doc/python3-kelvora/python.md.gz ]] ||
  fail "no /usr/share/doc/python3-kelvora/copyright or python.md.gz"

# The documentation lies where Debian wants it; the program folder keeps the manual F1 opens as a
# link to it.
doc=$root/usr/share/doc/kelvora
for file in ravto.htm caller-protocol.md.gz README.md.gz address.md.gz examples/x11-caller/caller.cpp \
  examples/x11-caller/CMakeLists.txt examples/customer-sheet/customers.csv \
  examples/customer-sheet/README.txt copyright changelog.gz; do
  [[ -s $doc/$file ]] || fail "no /usr/share/doc/kelvora/$file"
done
[[ -L $root/usr/lib/kelvora/ravto.htm && $(realpath "$root/usr/lib/kelvora/ravto.htm") == "$doc/ravto.htm" ]] ||
  fail "/usr/lib/kelvora/ravto.htm is no link to /usr/share/doc/kelvora/ravto.htm"
version=$(dpkg-deb --field "$deb" Version)
[[ $(zcat "$doc/changelog.gz" | head -n 1) == "kelvora ($version) "* ]] ||
  fail "the changelog's newest entry is not the package's version $version"

# One reverse-DNS id names the menu entry, the metainfo and the icons.
id=$(sed -n 's/^set(KELVORA_APP_ID "\(.*\)" CACHE.*/\1/p' CMakeLists.txt)
[[ $id == *.*.* ]] || fail "no reverse-DNS id in CMakeLists.txt"
desktop_file=$root/usr/share/applications/$id.desktop
[[ -f $desktop_file ]] || fail "no menu entry /usr/share/applications/$id.desktop"
validation=$(desktop-file-validate "$desktop_file" 2>&1) && [[ -z $validation ]] ||
  fail "desktop-file-validate reports: $validation"
grep -qx "Exec=kelvora" "$desktop_file" && grep -qx "Icon=$id" "$desktop_file" ||
  fail "the menu entry does not start kelvora with the icon $id"
[[ -x $root/usr/bin/$(sed -n 's/^Exec=//p' "$desktop_file") ]] || fail "the menu entry's program is missing"
for size in 16 32 48 256; do
  icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png
  [[ $(identify -format '%wx%h' "$icon" 2>/dev/null) == "${size}x${size}" ]] ||
    fail "no ${size}x${size} icon at ${icon#$root}"
done
metainfo=$root/usr/share/metainfo/$id.metainfo.xml
validation=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) ||
  fail "the AppStream metainfo does not validate: $validation"
if grep -q '^[EWIP]:' <<<"$validation"; then fail "appstreamcli reports: $validation"; fi
[[ $(xmllint --xpath 'string(/component/id)' "$metainfo") == "$id" &&
   $(xmllint --xpath 'string(/component/launchable)' "$metainfo") == "$id.desktop" ]] ||
  fail "the metainfo's id or launchable is not $id"
[[ $(xmllint --xpath 'string(/component/releases/release[1]/@version)' "$metainfo") == "$version" ]] ||
  fail "the metainfo's newest release is not the package's version $version"
for page in man/man1/kelvora.1 man/man1/kelvora-cli.1 man/ja/man1/kelvora.1 man/ja/man1/kelvora-cli.1; do
  zcat "$root/usr/share/$page.gz" | grep -q '^\.TH KELVORA' || fail "no manual page /usr/share/$page.gz"
done

# The settings a user's run made are the user's: removing the package leaves them alone, and
# nothing of the package.
dpkg_root --purge python3-kelvora kelvora >>"$build/package/dpkg.log" 2>&1 ||
  { cat "$build/package/dpkg.log" >&2; fail "dpkg cannot remove the packages"; }
user_settings=$root/home/user/.config/kelvora/rvt.ini
mkdir -p "$(dirname "$user_settings")"
printf '\r\n0\r\n1\r\n1\r\n0\r\n\r\n\r\n\r\n' >"$user_settings"
left=$(find "$root" -mindepth 1 -not -path "$root/var/lib/dpkg*" -not -type d)
[[ $left == "$user_settings" ]] || fail "left after removal besides the user's settings: ${left/$user_settings/}"
echo "package check: $(basename "$deb") and $(basename "$python_deb") passed (lintian, installed and" \
  "removed with dpkg --root)"
