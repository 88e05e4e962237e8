#!/usr/bin/env bash
# Builds the Debian package from a build's install rules, checks its file list and metadata, and
# unpacks it into ROOT, where the desktop validators check its entry and metainfo, the links of its
# guides are followed and the program's help is asked where its guide is.
# Usage: package_contents.sh CPACK BUILD_DIR VERSION APP_ID ROOT PYTHON DOC_LINKS_SCRIPT
set -euo pipefail

cpack=$1
build=$2
version=$3
app_id=$4
root=$5
python=$6
doc_links=$7
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "$*" >&2
  exit 1
}

if ! "$cpack" --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  fail "cpack failed"
fi
deb=$work/tivorel_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "expected $(basename "$deb"), cpack made: $(cd "$work" && ls -- *.deb)"

echo "files:"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort | tee "$work/files"
docs=./usr/share/doc/tivorel
{
  printf '%s\n' \
    ./usr/bin/tivorel \
    "./usr/share/applications/$app_id.desktop" \
    "./usr/share/applications/$app_id.Landolt.desktop" \
    "./usr/share/applications/$app_id.Screening.desktop" \
    "./usr/share/applications/$app_id.Decimal.desktop" \
    "./usr/share/applications/$app_id.ScreeningRecords.desktop" \
    $docs/copyright \
    "./usr/share/icons/hicolor/scalable/apps/$app_id.svg" \
    "./usr/share/metainfo/$app_id.metainfo.xml" \
    $docs/README.html
  for page in user-guide accuracy reliability bad-input desktop-faults; do
    printf '%s\n' "$docs/docs/$page.html" "$docs/docs/ja/$page.html"
  done
  for picture in calibration.svg ja/calibration.svg landolt-manual-mode.png landolt-measurement-test.png \
    manual-mode.png manual-series.png measurement-result.png measurement-test.png reliability.svg \
    reliability-ja.svg top-screen.png; do
    echo "$docs/docs/images/$picture"
  done
} | sort >"$work/expected"
diff -u "$work/expected" "$work/files" || fail "the package does not hold exactly the expected files"

dpkg-deb -f "$deb"
[ "$(dpkg-deb -f "$deb" Package)" = tivorel ] || fail "package name is not tivorel"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
# The first four come from the libraries the program links; the others it loads by name.
for needed in libc6 libqt6gui6 libqt6widgets6 libqt6printsupport6 \
  fonts-ipafont-gothic qt6-translations-l10n sound-theme-freedesktop libcanberra0 libcanberra-pulse; do
  grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed"
done

rm -rf "$root"
dpkg -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/$app_id.desktop" \
  "$root/usr/share/applications/$app_id.Landolt.desktop" "$root/usr/share/applications/$app_id.Screening.desktop" \
  "$root/usr/share/applications/$app_id.Decimal.desktop" \
  "$root/usr/share/applications/$app_id.ScreeningRecords.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml"
grep -qx 'Exec=tivorel' "$root/usr/share/applications/$app_id.desktop" ||
  fail "the desktop entry does not start the installed tivorel"
grep -qx 'Exec=tivorel --subpixel --optotype landolt' "$root/usr/share/applications/$app_id.Landolt.desktop" ||
  fail "the Landolt ring's desktop entry does not start the installed tivorel with the ring"
grep -qx 'Name\[ja\]=Tivorel 視力表（ランドルト環）' "$root/usr/share/applications/$app_id.Landolt.desktop" ||
  fail "the Landolt ring's desktop entry lacks its Japanese name"
grep -qx 'Exec=tivorel --subpixel --screening' "$root/usr/share/applications/$app_id.Screening.desktop" ||
  fail "the screening's desktop entry does not start the installed tivorel for the school's screening"
grep -qx 'Name\[ja\]=Tivorel 視力表（学校の 370 方式）' "$root/usr/share/applications/$app_id.Screening.desktop" ||
  fail "the screening's desktop entry lacks its Japanese name"
grep -qx 'Exec=tivorel --subpixel --decimal' "$root/usr/share/applications/$app_id.Decimal.desktop" ||
  fail "the decimal chart's desktop entry does not start the installed tivorel for the decimal chart, finely drawn"
grep -qx 'Name\[ja\]=Tivorel 視力表（小数視力 0.1〜2.0）' "$root/usr/share/applications/$app_id.Decimal.desktop" ||
  fail "the decimal chart's desktop entry lacks its Japanese name"
grep -qx 'Exec=tivorel --subpixel --screening --record' "$root/usr/share/applications/$app_id.ScreeningRecords.desktop" ||
  fail "the records' desktop entry does not start the screening that asks for the class's sheet"
[ "$("$root/usr/bin/tivorel" --version)" = "tivorel $version" ] || fail "the unpacked program's version is wrong"
"$python" "$doc_links" html "$root/usr/share/doc/tivorel" || fail "a link or picture of the installed guides leads nowhere"

# The help ends with the guide in the user's language, found from the program as installed.
for case in C.UTF-8:docs/user-guide.html ja_JP.UTF-8:docs/ja/user-guide.html; do
  locale=${case%%:*}
  guide=$(env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG="$locale" "$root/usr/bin/tivorel" --help | tail -n 1)
  [ "${guide##* }" = "$(realpath "$root")/usr/share/doc/tivorel/${case#*:}" ] || fail "under $locale the help ends: $guide"
  [ -f "${guide##* }" ] || fail "under $locale the help names a guide that is not there: $guide"
done
echo "package $(basename "$deb") checked and unpacked"
