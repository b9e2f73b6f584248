#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Stellaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The web links' host: a configuration that does not set STELLARO_WEB_HOST is warned
# that the links lead to the reserved name; one that sets it gets no warning, and the
# program is built with that host.
# Usage: check_web_host.sh SOURCE_FOLDER
set -uo pipefail
src=${1:?usage: check_web_host.sh SOURCE_FOLDER}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

configure() {  # configure NAME [ARGS...]: output in $work/NAME.log
    local name=$1
    shift
    if ! cmake -S "$src" -B "$work/$name" -DBUILD_TESTING=OFF "$@" >"$work/$name.log" 2>&1; then
        echo "FAIL: configuring $name failed" >&2
        cat "$work/$name.log" >&2
        exit 1
    fi
}

configure unset
if ! grep -q "STELLARO_WEB_HOST is not set" "$work/unset.log"; then
    echo "FAIL: no warning when STELLARO_WEB_HOST is not set" >&2
    fail=1
fi
grep -q '"https://www.stellaro.example"' "$work/unset/generated/version.h" || {
    echo "FAIL: the unset host is not the reserved name" >&2
    fail=1
}

configure set -DSTELLARO_WEB_HOST=https://www.example.org
if grep -q "STELLARO_WEB_HOST" "$work/set.log"; then
    echo "FAIL: a warning though STELLARO_WEB_HOST is set:" >&2
    cat "$work/set.log" >&2
    fail=1
fi
grep -q '"https://www.example.org"' "$work/set/generated/version.h" || {
    echo "FAIL: the program is not built with the host set" >&2
    fail=1
}
[ $fail = 0 ] && echo "the warning comes when the host is unset, and only then"
exit $fail
