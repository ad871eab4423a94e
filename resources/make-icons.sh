#!/usr/bin/env bash
# Draws the module's icon (resource 215): a blue rounded tile with a white
# upward arrow over a small green "hill" picture, at 32x32 and 16x16, and packs
# both sizes into resources/tavlora.ico. Needs ImageMagick's convert.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One size: $1 pixels. The shapes are drawn on a 32x32 grid, then scaled.
draw() {
  local size=$1
  convert -size 32x32 xc:none \
    -fill '#1f5fbf' -stroke '#0d3a80' -strokewidth 1 \
    -draw 'roundrectangle 1,1 30,30 6,6' \
    -stroke none -fill '#d9ecff' -draw 'rectangle 5,17 26,26' \
    -fill '#3aa84a' -draw 'polygon 5,26 11,20 15,23 20,18 26,24 26,26' \
    -fill '#ffd23f' -draw 'circle 22,20 23.5,20' \
    -fill white -draw 'polygon 16,3 24,11 19,11 19,15 13,15 13,11 8,11' \
    -define png:color-type=6 -filter Box -resize "${size}x${size}" \
    "$work/icon-$size.png"
}

draw 32
draw 16
convert "$work/icon-32.png" "$work/icon-16.png" "$here/tavlora.ico"
echo "wrote $here/tavlora.ico"
