#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Stellaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from the build folder, unpacks it into a scratch root and
# plays one answer with the installed program on a private virtual display.
# Usage: run.sh BUILD_FOLDER SOURCE_FOLDER
set -euo pipefail
build=${1:?usage: run.sh BUILD_FOLDER SOURCE_FOLDER}
src=${2:?usage: run.sh BUILD_FOLDER SOURCE_FOLDER}
out=$(mktemp -d /tmp/stellaro-package-XXXXXX)
trap 'rm -rf "$out"' EXIT
cpack -G DEB -B "$out" --config "$build/CPackConfig.cmake" >"$out/cpack.log" 2>&1 || {
    cat "$out/cpack.log"
    exit 1
}
deb=$(ls "$out"/*.deb)
echo "package: $(basename "$deb")"
dpkg-deb -f "$deb" Package Version Depends
exec /usr/bin/python3 "$src/tests/e2e/scenarios.py" installed "$deb" "$build/e2e-screenshots"
