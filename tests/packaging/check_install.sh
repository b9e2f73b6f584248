#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Stellaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a scratch prefix and checks the desktop integration:
# the desktop entry and the AppStream metainfo pass their validators, every hicolor
# icon has the size its folder names, and the program finds its data from bin/.
# Usage: check_install.sh BUILD_FOLDER VERSION
set -euo pipefail
build=${1:?usage: check_install.sh BUILD_FOLDER VERSION}
version=${2:?usage: check_install.sh BUILD_FOLDER VERSION}
prefix=$(mktemp -d /tmp/stellaro-install-XXXXXX)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
app=org.stellaro.Stellaro
share=$prefix/share

desktop=$share/applications/$app.desktop
[ -f "$desktop" ] || fail "no desktop entry"
desktop-file-validate "$desktop" | grep -v ": hint: " && fail "the desktop entry has errors" || true
grep -qx "Categories=Game;Education;" "$desktop" || fail "categories are not Game and Education"
grep -q "^Name\[it\]=" "$desktop" && grep -q "^Comment\[it\]=" "$desktop" || fail "no Italian name and comment"
grep -qx "Icon=$app" "$desktop" || fail "the desktop entry names another icon"

metainfo=$share/metainfo/$app.metainfo.xml
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli refuses the metainfo"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo's release is not $version"
grep -q "<content_rating" "$metainfo" || fail "no content rating"
grep -q "<screenshot" "$metainfo" || fail "no screenshots"

for size in 16 22 32 48 64 128 256; do
    icon=$share/icons/hicolor/${size}x$size/apps/$app.png
    [ -f "$icon" ] || fail "no ${size}x$size icon"
    got=$(identify -format "%wx%h" "$icon")
    [ "$got" = "${size}x$size" ] || fail "the ${size}x$size icon is $got"
done
grep -q "<svg" "$share/icons/hicolor/scalable/apps/$app.svg" || fail "no scalable icon"

[ -x "$prefix/bin/stellaro" ] && [ -x "$prefix/bin/stellaro-check" ] || fail "the programs are not in bin/"
for f in D1.dat D2.dat D3.dat D4.dat Si.wav No.wav Click1.wav Click2.wav Indica.ico splash.png; do
    [ -f "$share/stellaro/Files/$f" ] || fail "Files/$f is not installed"
done
[ ! -e "$share/stellaro/Files/Record.dat" ] || fail "a record file was installed"
# The checker finds the installed sets good.
"$prefix/bin/stellaro-check" "$share"/stellaro/Files/D?.dat >/dev/null || fail "the installed sets do not pass the checker"
echo "installed layout, desktop entry, metainfo and icons are good"
