#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Stellaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the project needs, only those that are missing; for the
# tests, also unpacks the PipeWire packages into .cache/pipewire.
#   scripts/deps.sh build     the game on Linux
#   scripts/deps.sh windows   the Windows build: MinGW-w64, Wine, NSIS and Qt's source
#   scripts/deps.sh test      every test: Linux and Windows
set -euo pipefail
cd "$(dirname "$0")/.."

build_packages=(cmake g++ make qt6-base-dev libasound2-dev qt6-translations-l10n libxcb1-dev
    libqt6svg6 fonts-comic-neue fonts-liberation2 fonts-lato fonts-dejavu-core)
test_packages=(xvfb xdotool imagemagick xcompmgr x11-xserver-utils x11-utils openbox pulseaudio pulseaudio-utils
    libasound2-plugins sox dbus-x11 at-spi2-core python3-pyatspi weston qt6-wayland clang clang-format
    libclang-rt-14-dev pkg-config appstream desktop-file-utils
    dpkg-dev file dosfstools fusefat reuse)
# Qt for Windows is built from Debian's source of the host's Qt (scripts/windows/qt.sh).
windows_packages=(g++-mingw-w64-x86-64-posix ninja-build dpkg-dev xz-utils wine64 nsis
    xvfb xdotool imagemagick pulseaudio pulseaudio-utils sox fonts-comic-neue fonts-liberation2
    fonts-lato fonts-dejavu-core fonts-wine qt6-base-dev qt6-translations-l10n x11-xserver-utils
    x11-utils)

case "${1:-build}" in
build) wanted=("${build_packages[@]}") ;;
windows) wanted=("${windows_packages[@]}") ;;
test) wanted=("${build_packages[@]}" "${test_packages[@]}" "${windows_packages[@]}") ;;
*) echo "usage: scripts/deps.sh build|windows|test" >&2; exit 2 ;;
esac

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
updated=no
missing=()
# Qt's source package comes from a deb-src entry for the archive apt already uses.
if [ "${1:-build}" != build ] && ! apt-get indextargets --format '$(CREATED_BY)' 2>/dev/null |
        grep -qx Sources; then
    uri=$(sed -n 's/^URIs:[[:space:]]*//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -1)
    [ -n "$uri" ] || uri=$(sed -n 's/^deb[[:space:]]\+\(http[^[:space:]]*\)[[:space:]].*/\1/p' \
        /etc/apt/sources.list 2>/dev/null | head -1)
    [ -n "$uri" ] || uri=http://deb.debian.org/debian
    printf 'Types: deb-src\nURIs: %s\nSuites: bookworm\nComponents: main\nSigned-By: %s\n' \
        "$uri" /usr/share/keyrings/debian-archive-keyring.gpg |
        $SUDO tee /etc/apt/sources.list.d/stellaro-deb-src.sources >/dev/null
    sources_added=yes
fi
for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ] || [ "${sources_added:-no}" = yes ]; then
    $SUDO apt-get update -qq
    updated=yes
fi
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The PipeWire packages for the end-to-end runs with a PipeWire desktop's sound are
# unpacked, not installed (see tests/e2e/pipewire/fetch.sh).
if [ "${1:-build}" = test ] && ! ls .cache/pipewire/unpacked-* >/dev/null 2>&1; then
    [ $updated = yes ] || $SUDO apt-get update -qq
    tests/e2e/pipewire/fetch.sh .cache/pipewire
fi
