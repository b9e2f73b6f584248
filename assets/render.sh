#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Stellaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders every picture of the game from the SVG sources in assets/src:
# the window pictures (and their @2x twins for high-density screens) into assets/rendered,
# the pointer icon and the splash image into Files.
# Needs rsvg-convert (librsvg2-bin), ImageMagick 6 and python3. Run from anywhere.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
src=$here/src
out=$here/rendered
files=$here/../Files

# A wrapper called convert may come first on PATH; ImageMagick's own is wanted here.
if [ -x /usr/bin/convert ]; then
    CONVERT=/usr/bin/convert
else
    CONVERT=convert
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM

mkdir -p "$out" "$files"

# svg NAME WIDTH HEIGHT OUTPUT.png
svg() {
    rsvg-convert -w "$2" -h "$3" "$src/$1.svg" -o "$4"
}

# ImageMagick output without time stamps, so a re-render of unchanged sources changes no file.
im() {
    "$CONVERT" "$@"
}
IMPNG="-strip -define png:exclude-chunks=date,time"

# jpeg NAME WIDTH HEIGHT: NAME.jpg and NAME@2x.jpg, drawn afresh at each size.
jpeg() {
    svg "$1" "$2" "$3" "$tmp/$1.png"
    im "$tmp/$1.png" -background white -alpha remove -strip -sampling-factor 4:4:4 -quality 92 "$out/$1.jpg"
    svg "$1" $(($2 * 2)) $(($3 * 2)) "$tmp/$1@2x.png"
    im "$tmp/$1@2x.png" -background white -alpha remove -strip -sampling-factor 4:4:4 -quality 92 "$out/$1@2x.jpg"
}

# Main window
jpeg portrait 318 328
jpeg panel 620 432
jpeg panel_lit 620 432
jpeg wrong 80 101
jpeg right 82 79
jpeg button_off 427 123
jpeg button_on 427 123

# About window
jpeg sun 77 75
for s in 32 48 64; do
    svg sun_art $s $s "$out/sun_$s.png"
done
svg logo 150 120 "$tmp/logo.png"
im "$tmp/logo.png" -background white -alpha remove $IMPNG "$out/logo.png"
svg logo 300 240 "$tmp/logo@2x.png"
im "$tmp/logo@2x.png" -background white -alpha remove $IMPNG "$out/logo@2x.png"

# Application icon. The two smallest sizes use a plain head without lettering.
for s in 16 22; do
    svg stellaro_small $s $s "$out/icon_$s.png"
done
for s in 32 48 64 128 256; do
    svg stellaro $s $s "$out/icon_$s.png"
done
# Four images: 32 x 32 in 256 colours (on/off transparency), 32 x 32 and 48 x 48 with
# alpha, 256 x 256 stored as PNG.
im \( "$out/icon_32.png" -channel A -threshold 50% +channel -colors 256 \) \
    "$out/icon_32.png" "$out/icon_48.png" "$out/icon_256.png" "$out/stellaro.ico"

# The icon's SVG on its own, with the emblem written into it so it needs no other file.
python3 - "$src/stellaro.svg" "$src/emblem.svg" "$out/stellaro.svg" <<'EOF'
import re
import sys

icon_path, emblem_path, out_path = sys.argv[1:4]
icon = open(icon_path, encoding="utf-8").read()
emblem = open(emblem_path, encoding="utf-8").read()
# The emblem's drawing: everything inside its root element, comments dropped.
inner = emblem[emblem.index(">", emblem.index("<svg")) + 1:emblem.rindex("</svg>")]
inner = re.sub(r"<!--.*?-->", "", inner, flags=re.S)
image = re.compile(r'<image x="0" y="0" width="318" height="328" xlink:href="emblem.svg" transform="([^"]*)"/>')
if len(image.findall(icon)) != 1:
    sys.exit("stellaro.svg: the emblem image is not where it was expected")
icon = image.sub(lambda m: '<g transform="%s">%s</g>' % (m.group(1), inner.strip()), icon)
open(out_path, "w", encoding="utf-8").write(icon)
EOF

# Pointer for the answers and the continue hotspot: 32 x 32, fingertip at (10, 1); the
# information window's home page link has the same hand among the program's own pictures.
svg indica 32 32 "$tmp/indica.png"
im "$tmp/indica.png" "$files/Indica.ico"
im "$tmp/indica.png" $IMPNG "$out/indica.png"

# Splash, with real per-pixel transparency.
svg splash 522 574 "$files/splash.png"

echo "rendered into $out and $files"
