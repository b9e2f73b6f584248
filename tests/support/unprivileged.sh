#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program as an unprivileged user when the tests run as root, where file
# permissions do not bind and a test of unreadable or read-only files would prove nothing.
# Exits 77 (skipped) when that user cannot reach the program or the source tree.
# Usage: unprivileged.sh TEST_PROGRAM SOURCE_FOLDER
set -euo pipefail
program=$1
src=$2
if [ "$(id -u)" -ne 0 ]; then exec "$program"; fi
user=nobody
group=$(id -gn "$user")
as_user=(setpriv --reuid="$user" --regid="$group" --clear-groups)
if ! "${as_user[@]}" test -x "$program" -a -r "$src/Files/D1.dat"; then
    echo "SKIP: $user cannot reach $program or $src (a folder on the way is closed to others)"
    exit 77
fi
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
chown "$user" "$home"
HOME=$home XDG_RUNTIME_DIR= "${as_user[@]}" "$program"
