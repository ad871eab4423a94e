#!/usr/bin/env bash
# Draws the thumbnail placeholder (bitmap 242): an 80x80, 256-colour picture
# of a small framed landscape above the words "No thumbnail available", shown
# for images that cannot be read, into resources/no-thumbnail.bmp. Needs
# ImageMagick's convert.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
font=DejaVu-Sans

convert -size 80x80 xc:'#f4f4f4' \
  -fill none -stroke '#c8c8c8' -strokewidth 1 -draw 'rectangle 0,0 79,79' \
  -fill '#dde8f5' -stroke '#7a8799' -draw 'rectangle 24,9 55,35' \
  -stroke none -fill '#3aa84a' -draw 'polygon 25,35 33,26 39,31 46,23 55,32 55,35' \
  -fill '#ffd23f' -draw 'circle 47,16 49.5,16' \
  -fill '#505050' -font "$font" -pointsize 10 -gravity north \
  -annotate +0+44 'No thumbnail' -annotate +0+57 'available' \
  -colors 256 -type Palette -compress none "BMP3:$here/no-thumbnail.bmp"
echo "wrote $here/no-thumbnail.bmp"
