#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Stellaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The modes of what is installed do not depend on the umask of whoever builds or
# installs: folders 755, programs 755, every other file 644, in the Debian package built
# under umask 000 and 077 alike, and for cmake --install under umask 000 (nothing
# writable by others, where another user could replace the question sets).
# Usage: check_modes.sh BUILD_FOLDER
set -euo pipefail
build=$(realpath "${1:?usage: check_modes.sh BUILD_FOLDER}")
work=$(mktemp -d /tmp/stellaro-modes-XXXXXX)
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

# Prints each entry that has another mode than it should: "mode path".
# Reads "mode path" lines, the mode as ls writes it.
wrong_modes() {
    awk '{
        mode = $1; path = $2
        if (mode ~ /^d/) want = "drwxr-xr-x"
        else if (path ~ /\/bin\/[^\/]+$/) want = "-rwxr-xr-x"
        else want = "-rw-r--r--"
        if (mode != want) print mode, path, "(not " want ")"
    }'
}

for mask in 000 077; do
    (umask $mask && cpack -G DEB -B "$work/deb-$mask" --config "$build/CPackConfig.cmake") \
        >"$work/cpack-$mask.log" 2>&1 || { cat "$work/cpack-$mask.log"; exit 1; }
    deb=$(ls "$work/deb-$mask"/*.deb)
    dpkg-deb -c "$deb" | awk '{print $1, $6}' >"$work/listing-$mask"
    echo "package built under umask $mask: $(wc -l <"$work/listing-$mask") entries," \
        "$(awk '{print $1}' "$work/listing-$mask" | sort | uniq -c | tr -s ' ' | tr '\n' ',')"
    wrong=$(grep -v ' \./$' "$work/listing-$mask" | wrong_modes)
    [ -z "$wrong" ] || fail "the package built under umask $mask has:"$'\n'"$wrong"
done
cmp -s "$work/listing-000" "$work/listing-077" ||
    fail "the packages built under umask 000 and 077 differ:"$'\n'"$(diff "$work/listing-000" "$work/listing-077" | head -20)"

(umask 000 && cmake --install "$build" --prefix "$work/prefix") >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; exit 1; }
wrong=$(cd "$work/prefix" && find . -mindepth 1 -printf '%M %p\n' | wrong_modes)
echo "cmake --install under umask 000: $(find "$work/prefix" -mindepth 1 | wc -l) entries"
[ -z "$wrong" ] || fail "cmake --install under umask 000 gives:"$'\n'"$wrong"
[ $failed -eq 0 ] && echo PASS
exit $failed
