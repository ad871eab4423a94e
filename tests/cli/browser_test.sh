#!/usr/bin/env bash
# Links that open: the page link that ./tavlora upload pasted, opened in
# Debian's headless Chromium with the proxy and the browser command that
# ./tavlora serve printed, shows the uploaded picture pixel for pixel; a
# blank page, a broken image and another picture do not pass for it. The
# browser reaches nothing but the proxy.
set -uo pipefail
source "$(dirname "$0")/cli_support.sh"
source "$(dirname "$0")/serve_support.sh"

# Pictures of large flat areas in colours the service's pages do not use:
# one, and the same turned half round (the same colours, elsewhere).
convert -size 80x60 xc:'#d02020' xc:'#20b040' +append \
  \( -size 80x60 xc:'#2040d0' xc:'#e0c020' +append \) -append "$work/quarters.png"
convert "$work/quarters.png" -rotate 180 "$work/turned.png"

# found_in SHOT PICTURE: whether the screenshot shows the picture at its own
# size: the area of the picture's top left colour gives its place, and
# there the screenshot matches it but for at most 1 % of its pixels (a
# colour within 3 %).
found_in() {
  local place size differ
  place=$(python3 - "$1" "$2" <<'PYEOF'
import subprocess, sys

def pixels(path):
    data = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], capture_output=True, check=True).stdout
    magic, width, height, depth, rest = data.split(maxsplit=4)
    width, height = int(width), int(height)
    return width, height, rest

width, height, shot = pixels(sys.argv[1])
_, _, picture = pixels(sys.argv[2])
corner = picture[0:3]
near = lambda i: all(abs(shot[i + k] - corner[k]) <= 8 for k in range(3))
for y in range(height):
    for x in range(width):
        if near(3 * (y * width + x)):
            print(x, y)
            sys.exit(0)
sys.exit(1)
PYEOF
) || return 1
  size=$(identify -format '%wx%h' "$2")
  convert "$1" -crop "${size}+${place% *}+${place#* }" +repage "$work/region.png" || return 1
  [ "$(identify -format '%wx%h' "$work/region.png")" = "$size" ] || return 1
  differ=$(compare -metric AE -fuzz 3% "$2" "$work/region.png" null: 2>&1) || [ $? = 1 ] || return 1
  python3 -c 'import sys; sys.exit(not float(sys.argv[1]) <= float(sys.argv[2]) / 100)' \
    "$differ" "$(( ${size%x*} * ${size#*x} ))"
}
# The page link of the HTML that an upload pasted.
page_link() { sed -n 's/.*<a href="\([^"]*\)".*/\1/p' | head -1; }
shot() { "$root/scripts/browser-screenshot" "$proxy" "$1" "$2"; }
not() { ! "$@"; }
# only_domain_served LOG FIRST: whether the requests of the log from line
# FIRST on were, for every host outside the service's, refused (400 or 502).
only_domain_served() {
  tail -n +"$2" "$1" | awk '$2 !~ "^http://([a-z0-9]+[.])?tavlora[.]test(:80)?/" && $3 !~ /^(400|502)$/ { bad = 1 }
                            END { exit bad }'
}

check "serve starts" serve_start
check "it prints the browser command with its proxy" \
  grep -qx "browser chromium --proxy-server=$proxy URL" "$serve_out"
log=$work/profile/service/requests.log
quarters=$(tav upload "$work/quarters.png" 2>/dev/null | page_link)
turned=$(tav upload "$work/turned.png" 2>/dev/null | page_link)
check "the upload pasted a page link on the service's host" \
  bash -c '[[ $1 == http://www.tavlora.test/image.php?id=* ]]' _ "$quarters"
before=$(wc -l <"$log")
check "Chromium takes a screenshot of the page through the proxy" shot "$quarters" "$work/page.png"
check "the page shows the uploaded picture" found_in "$work/page.png" "$work/quarters.png"
check "... whose bytes came from the service" \
  grep -q "^GET http://img[1-9].tavlora.test/i/.*/quarters.png 200 " "$log"
# Whatever the browser asked for went to the proxy, which serves the
# service's hosts alone and refuses all others (it connects nowhere).
check "no request of the browser's was served for another host" only_domain_served "$log" $((before + 1))

# What the check must not take for the picture.
shot "$turned" "$work/turned-page.png"
check "another picture's page does not pass" not found_in "$work/turned-page.png" "$work/quarters.png"
check "... though it is found there itself" found_in "$work/turned-page.png" "$work/turned.png"
shot "${quarters%=*}=zzzzzzzzzz" "$work/blank.png"
check "a page without the picture does not pass" not found_in "$work/blank.png" "$work/quarters.png"
image=$(grep -o "http://img[1-9].tavlora.test/i/[^ ]*/quarters.png" "$log" | head -1)
curl -s --noproxy "*" -o /dev/null "http://$proxy/_control/fault" -d "path=/i/${image#*/i/}" -d mode=500 -d count=1
shot "$quarters" "$work/broken.png"
check "the page with its image broken does not pass" not found_in "$work/broken.png" "$work/quarters.png"

serve_end INT
check "Ctrl-C ends serve with exit 130" test "$serve_status" = 130
finish
