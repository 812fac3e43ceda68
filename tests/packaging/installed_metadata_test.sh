#!/usr/bin/env bash
# The desktop entry and the AppStream metadata as `cmake --install` puts them into a prefix,
# checked by the desktop's own validators. Exits 77 (skipped) where they are not installed.
#   installed_metadata_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
missing=()
command -v appstreamcli >/dev/null 2>&1 || missing+=("appstreamcli (package appstream)")
command -v desktop-file-validate >/dev/null 2>&1 ||
  missing+=("desktop-file-validate (package desktop-file-utils)")
if [ ${#missing[@]} -gt 0 ]; then
  printf 'SKIPPED: not installed: %s\n' "${missing[*]}"
  exit 77
fi
prefix=$(mktemp -d /tmp/owlroute-install-test.XXXXXX)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
desktop=$prefix/share/applications/io.github.owlroute.owlroute.desktop
metainfo=$prefix/share/metainfo/io.github.owlroute.owlroute.metainfo.xml
out=$(desktop-file-validate "$desktop" 2>&1) || { echo "$out"; exit 1; }
[ -z "$out" ] || { echo "desktop-file-validate: $out"; exit 1; }
grep -qx 'Categories=Game;Simulation;' "$desktop"
appstreamcli validate --no-net --pedantic "$metainfo"
echo "desktop entry and metadata are clean"
