#!/usr/bin/env bash
# The Debian package as a player gets it: built by CPack from BUILD_DIR, unpacked into a
# temporary root (dpkg-deb -x, no root needed), and the installed game played headless through
# level 1 by the autopilot from another working folder, finding its data beside itself.
#   installed_package_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d /tmp/owlroute-package-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { printf 'FAILED: %s\n' "$*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/package" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack could not build the package"; }
deb=$(ls "$work"/package/owlroute_*.deb)
printf 'package: %s, %s bytes\n' "$(basename "$deb")" "$(stat -c %s "$deb")"

depends=$(dpkg-deb -f "$deb" Depends)
printf 'Depends: %s\n' "$depends"
for library in libsdl2 libepoxy libbullet libsqlite3 fonts-dejavu-core; do
  [[ $depends == *"$library"* ]] || fail "the package does not depend on $library"
done
[[ $depends != *-dev* ]] || fail "the package depends on a development package"

root=$work/root
dpkg-deb -x "$deb" "$root"
for file in usr/bin/owlroute usr/share/owlroute/levels.json usr/share/owlroute/icon.svg \
    usr/share/applications/io.github.owlroute.owlroute.desktop \
    usr/share/metainfo/io.github.owlroute.owlroute.metainfo.xml \
    usr/share/icons/hicolor/scalable/apps/io.github.owlroute.owlroute.svg \
    usr/share/icons/hicolor/48x48/apps/io.github.owlroute.owlroute.png \
    usr/share/icons/hicolor/256x256/apps/io.github.owlroute.owlroute.png \
    usr/share/man/man6/owlroute.6; do
  [ -s "$root/$file" ] || fail "the package holds no $file"
done

# Another working folder, and nothing pointing back at the source or build tree.
mkdir -p "$work/elsewhere"
cd "$work/elsewhere"
unset OWLROUTE_DATA_DIR
"$root/usr/bin/owlroute" --version | grep -qx 'owlroute [0-9.]*' || fail "--version"
status=0
"$root/usr/bin/owlroute" --headless --autopilot --levels 1-1 --profile "$work/profile" \
  >"$work/out" 2>"$work/err" || status=$?
cat "$work/out"
[ "$status" -eq 0 ] || { cat "$work/err" >&2; fail "the installed game exited $status"; }
grep -q '^level 1: finished' "$work/out" || fail "the autopilot did not finish level 1"
[ -s "$work/profile/prefs.sqlite3" ] || fail "the run kept no progress"

# A data folder that is not there: one line and exit 2.
status=0
OWLROUTE_DATA_DIR=$work/nothing "$root/usr/bin/owlroute" --headless --profile "$work/p2" \
  >/dev/null 2>"$work/err" || status=$?
[ "$status" -eq 2 ] || fail "a missing data folder exited $status, not 2"
[ "$(wc -l <"$work/err")" -eq 1 ] || { cat "$work/err" >&2; fail "more than one line"; }
grep -q OWLROUTE_DATA_DIR "$work/err" || fail "the line does not name OWLROUTE_DATA_DIR"
# Without its installed data the game does not reach back into the source tree it was built from.
mv "$root/usr/share/owlroute" "$root/usr/share/owlroute.away"
status=0
"$root/usr/bin/owlroute" --headless --profile "$work/p3" >/dev/null 2>"$work/err" || status=$?
[ "$status" -eq 2 ] || fail "the game without its data exited $status, not 2"
grep -q "cannot find the game's data: $root/usr/share/owlroute holds none" "$work/err" ||
  { cat "$work/err" >&2; fail "the line does not name the installed data folder"; }
echo "the installed game played level 1"
