#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Stellaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program as an unprivileged user when the tests run as root, where file
# permissions do not bind and a test of unreadable or read-only files would prove nothing.
# When that user cannot reach the program or the source tree (a clone in a private
# folder), the program and the source's data files are copied where it can. Exits 77
# (skipped) only when there is no such user or no way to become it; under CI (CI set)
# that fails instead, so these tests never stop running unnoticed.
# Usage: unprivileged.sh TEST_PROGRAM SOURCE_FOLDER
set -euo pipefail
program=$1
src=$2
if [ "$(id -u)" -ne 0 ]; then exec "$program"; fi

skip() {
    echo "SKIP: $*"
    if [ -n "${CI:-}" ]; then
        echo "FAIL: under CI the tests as an unprivileged user must run"
        exit 1
    fi
    exit 77
}

user=nobody
id "$user" >/dev/null 2>&1 || skip "there is no user $user"
command -v setpriv >/dev/null || skip "setpriv is missing (util-linux)"
group=$(id -gn "$user")
as_user=(setpriv --reuid="$user" --regid="$group" --clear-groups)

# A folder of the run's own that the user may reach, whatever the temporary folder is.
scratch=$(mktemp -d -p /tmp stellaro-unprivileged.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
chmod 755 "$scratch"
mkdir "$scratch/home" "$scratch/tmp"
chown "$user" "$scratch/home" "$scratch/tmp"

if ! "${as_user[@]}" test -x "$program" -a -r "$src/Files/D1.dat"; then
    echo "$user cannot reach $program or $src: running a copy in $scratch"
    mkdir "$scratch/build" "$scratch/source"
    cp "$program" "$scratch/build/"
    cp -r "$src/Files" "$scratch/source/"
    chmod -R a+rX "$scratch/build" "$scratch/source"
    program=$scratch/build/$(basename "$program")
    export STELLARO_TEST_SOURCE_DIR=$scratch/source
fi
HOME=$scratch/home TMPDIR=$scratch/tmp XDG_RUNTIME_DIR= "${as_user[@]}" "$program"
