#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Stellaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The tests as an unprivileged user run wherever the clone lies: here a clone in a private
# folder (mode 0700) that the user cannot enter. And under CI a skip for any other
# reason fails.
# Usage: test_unprivileged_runner.sh RUNNER TEST_PROGRAM SOURCE_FOLDER
set -euo pipefail
runner=$1
program=$2
src=$3
if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: only root runs tests as another user"
    exit 77
fi
private=$(mktemp -d)
trap 'rm -rf "$private"' EXIT
chmod 700 "$private"
mkdir -p "$private/clone/build"
cp -r "$src/Files" "$private/clone/"
cp "$program" "$private/clone/build/"
copy=$private/clone/build/$(basename "$program")

status=0
out=$(CI= bash "$runner" "$copy" "$private/clone" 2>&1) || status=$?
echo "$out"
[ "$status" -eq 0 ] || { echo "FAIL: the run from a private clone ended with $status"; exit 1; }
# The cases that only an unprivileged user can run ran, rather than being skipped as root.
grep -q "^PASS   : TestProgramFolder::readOnlyPortableRecordSeedsTheUsersCopy()" <<<"$out" ||
    { echo "FAIL: the program did not run as the unprivileged user"; exit 1; }

# Without setpriv the run cannot become that user: a skip, which CI counts as a failure.
tools=$private/tools
mkdir "$tools"
for t in bash id mktemp chmod chown mkdir cp rm basename test; do ln -s "$(command -v "$t")" "$tools/$t"; done
status=0
CI= PATH=$tools bash "$runner" "$copy" "$private/clone" >/dev/null 2>&1 || status=$?
[ "$status" -eq 77 ] || { echo "FAIL: without setpriv the run ended with $status, not skipped"; exit 1; }
status=0
CI=true PATH=$tools bash "$runner" "$copy" "$private/clone" >/dev/null 2>&1 || status=$?
[ "$status" -ne 0 ] && [ "$status" -ne 77 ] ||
    { echo "FAIL: under CI a skipped run ended with $status"; exit 1; }
echo "PASS: the run from a private clone, and a skip failing under CI"
