#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Stellaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Unpacks Debian's PipeWire, its PulseAudio and ALSA layers and WirePlumber into a
# folder, for the end-to-end tests to run a PipeWire desktop's sound on their own.
# They are not installed: pipewire-alsa conflicts with pulseaudio, which the other
# tests use, and would make PipeWire the ALSA default of every program on the machine.
# Usage: tests/e2e/pipewire/fetch.sh FOLDER   (needs apt's package lists)
set -euo pipefail
dest=${1:?usage: fetch.sh FOLDER}
wanted=(pipewire pipewire-bin pipewire-pulse pipewire-alsa wireplumber libpipewire-0.3-0
    libpipewire-0.3-modules libpipewire-0.3-common libspa-0.2-modules libwireplumber-0.4-0)
version=$(apt-cache policy pipewire | awk '/Candidate:/ {print $2}')
[ -n "$version" ] && [ "$version" != "(none)" ] || { echo "no pipewire package known to apt" >&2; exit 1; }
stamp="$dest/unpacked-$version"
[ -e "$stamp" ] && exit 0

# What they need that this machine lacks comes along, as apt would install it (only
# simulated here); what it has is used as it is.
mapfile -t missing < <(apt-get -s -qq --no-install-recommends install "${wanted[@]}" 2>/dev/null |
    awk '/^Inst / {print $2}')
packages=($(printf '%s\n' "${wanted[@]}" "${missing[@]}" | sort -u))
rm -rf "$dest"
mkdir -p "$dest/debs" "$dest/root"
(cd "$dest/debs" && apt-get download -qq "${packages[@]}" 2>&1 | grep -v "^W: Download is performed unsandboxed" || true)
for deb in "$dest"/debs/*.deb; do dpkg-deb -x "$deb" "$dest/root"; done
[ -x "$dest/root/usr/bin/pipewire" ] || { echo "pipewire did not unpack" >&2; exit 1; }
touch "$stamp"
echo "PipeWire $version unpacked in $dest (${#packages[@]} packages)"
