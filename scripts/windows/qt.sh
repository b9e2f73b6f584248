#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Stellaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Qt for 64-bit Windows (Core, Gui, Widgets, Test and the Windows platform plugin)
# from Debian's source package of the host's own Qt, with Debian's MinGW-w64, into a cache
# outside the clone, once per machine; prints the installed prefix on its last line.
# The cache is keyed by the Qt package's version and by the options below, so a change
# of them builds anew beside the old build.
#   scripts/windows/qt.sh            build if missing, print the prefix
#   scripts/windows/qt.sh --prefix   print the prefix only (exit 1 when not built)
# Needs what `scripts/deps.sh windows` installs (the toolchain, the deb-src entry, Qt's
# translations).
# STELLARO_CACHE sets the cache folder (default ~/.cache/stellaro).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
project="$(cd "$here/../.." && pwd)"

# Only what a game needs: no network, SQL, XML, D-Bus, printing, OpenGL or Vulkan; Qt's
# own copies of zlib, libpng, libjpeg, FreeType (the offscreen platform needs it),
# HarfBuzz and PCRE2. Debian's source has no tablet (wintab) headers.
features_off=(network sql xml dbus concurrent printsupport opengl vulkan direct2d zstd icu gif
    tabletevent fontconfig pkg_config system_zlib system_png system_jpeg system_freetype
    system_harfbuzz system_pcre2)
features_on=(freetype harfbuzz jpeg png ico)
options=(-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF)
for f in "${features_off[@]}"; do options+=("-DFEATURE_$f=OFF"); done
for f in "${features_on[@]}"; do options+=("-DFEATURE_$f=ON"); done
# Two lines of Qt 6.4's Windows plugin assume features this build leaves out: with Direct2D
# off it still asks for the DirectWrite font database, compiled only with Direct2D; with
# OpenGL off it still asks OpenGL whether it is drawn in software. Each asks only when
# both features are there.
patches=("platforms/windows/qwindowsintegration.cpp|directwrite3|direct2d"
    "platforms/windows/qwindowswindow.cpp|dynamicgl|opengl")

version=$(dpkg-query -W -f='${Version}' libqt6core6)
compiler=$(x86_64-w64-mingw32-g++-posix -dumpversion 2>/dev/null || echo none)
key=$(printf '%s\n' "$version" "$compiler" "${options[@]}" "${patches[@]}" |
    sha256sum | cut -c1-12)
cache="${STELLARO_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/stellaro}"
prefix="$cache/qt-windows-${version//[^0-9A-Za-z.+-]/_}-$key"

if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi
if [ "${1:-}" = --prefix ]; then
    echo "Qt for Windows is not built yet: scripts/windows/qt.sh" >&2
    exit 1
fi

# One build at a time: another run of this script waits for it, then finds it done.
mkdir -p "$cache"
exec 9>"$cache/qt-windows-$key.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi
work="$cache/qt-windows-work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work"
started=$(date +%s)
echo "Building Qt $version for Windows into $prefix (about 25 minutes on two cores)" >&2

# Debian's source package, with Debian's patches applied: the same Qt as the host's tools.
(cd "$work" && apt-get source -qq "qt6-base=$version" >"$work/source.log" 2>&1) || {
    tail -5 "$work/source.log" >&2
    echo "apt-get source qt6-base=$version failed: is there a deb-src entry? (scripts/deps.sh windows)" >&2
    exit 1
}
src=$(find "$work" -maxdepth 1 -type d -name 'qt6-base-*' | head -1)
for patch in "${patches[@]}"; do
    IFS='|' read -r file feature needed <<<"$patch"
    sed -i "s/^#if QT_CONFIG($feature)\$/#if QT_CONFIG($feature) \&\& QT_CONFIG($needed)/" "$src/src/plugins/$file"
    [ "$(grep -c "^#if QT_CONFIG($feature) && QT_CONFIG($needed)\$" "$src/src/plugins/$file")" = 2 ] || {
        echo "the guard for $feature did not apply to $file" >&2
        exit 1
    }
done

cmake -G Ninja -S "$src" -B "$work/build" \
    -DCMAKE_TOOLCHAIN_FILE="$project/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DSTELLARO_BUILDING_QT=ON \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    "${options[@]}" >"$work/configure.log" 2>&1 || {
    tail -40 "$work/configure.log" >&2
    exit 1
}
cmake --build "$work/build" --parallel "$(nproc)" >"$work/build.log" 2>&1 || {
    grep -m20 -B2 -A10 -E 'error|FAILED' "$work/build.log" >&2 || tail -40 "$work/build.log" >&2
    exit 1
}
cmake --install "$work/build" >"$work/install.log" 2>&1
# Qt's own texts in every language, from the host's Qt of the same version (they are
# the same files on every system).
mkdir -p "$prefix/translations"
cp /usr/share/qt6/translations/qtbase_*.qm "$prefix/translations/"
# Where the source came from and its licences, for the copies of Qt shipped with the game.
mkdir -p "$prefix/source"
cp "$work"/*.dsc "$prefix/source/"
cp "$src/LICENSES/LGPL-3.0-only.txt" "$src/LICENSES/GPL-3.0-only.txt" "$src/LICENSES/GPL-2.0-only.txt" \
    "$prefix/source/"
rm -rf "$work"
echo "built in $(($(date +%s) - started)) s" >"$prefix/.complete"
echo "Qt for Windows built in $(($(date +%s) - started)) s" >&2
echo "$prefix"
