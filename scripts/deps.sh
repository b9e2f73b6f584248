#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the project needs, only those that are missing; for the
# tests, also unpacks the PipeWire packages into .cache/pipewire.
# Usage: scripts/deps.sh build|test
set -euo pipefail
cd "$(dirname "$0")/.."

build_packages=(cmake g++ make qt6-base-dev libasound2-dev qt6-translations-l10n libxcb1-dev
    libqt6svg6 fonts-comic-neue fonts-liberation2 fonts-lato fonts-dejavu-core)
test_packages=(xvfb xdotool imagemagick xcompmgr x11-xserver-utils x11-utils openbox pulseaudio pulseaudio-utils
    libasound2-plugins sox dbus-x11 at-spi2-core python3-pyatspi weston qt6-wayland clang clang-format
    libclang-rt-14-dev pkg-config appstream desktop-file-utils
    dpkg-dev file dosfstools fusefat)

wanted=("${build_packages[@]}")
if [ "${1:-build}" = test ]; then wanted+=("${test_packages[@]}"); fi

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
updated=no
missing=()
for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    $SUDO apt-get update -qq
    updated=yes
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The PipeWire packages for the end-to-end runs with a PipeWire desktop's sound are
# unpacked, not installed (see tests/e2e/pipewire/fetch.sh).
if [ "${1:-build}" = test ] && ! ls .cache/pipewire/unpacked-* >/dev/null 2>&1; then
    [ $updated = yes ] || $SUDO apt-get update -qq
    tests/e2e/pipewire/fetch.sh .cache/pipewire
fi
