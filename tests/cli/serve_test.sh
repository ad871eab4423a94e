#!/usr/bin/env bash
# ./tavlora serve: the profile's service in the foreground, which the
# profile's other commands send to while it runs (an explicit --service
# still wins); one at a time per profile; its store, the profile's, answers
# after a restart with the images, thumbnails, pages, slideshows and
# sign-ins it had, and after a kill -9 in the middle of uploads with all it
# had answered; a port in use is named.
set -uo pipefail
source "$(dirname "$0")/cli_support.sh"
source "$(dirname "$0")/serve_support.sh"

via() { curl -s --max-time 10 -x "$proxy" "$@"; }
status_of() { via -o /dev/null -w '%{http_code}' "$@"; }
field() { sed -n "s:.*<$1>\\(.*\\)</$1>.*:\\1:p" "$2"; }
running() { [ -e "/proc/$1" ] && ! grep -q '^[0-9]* (.*) [ZX]' "/proc/$1/stat" 2>/dev/null; }
posts() { grep -c '^POST ' "$1"; }
not() { ! "$@"; }
log=$work/profile/service/requests.log

# --- serve and the profile's other commands ------------------------------------
check "serve starts and prints its proxy" serve_start
first=$(served_pid)
check "the profile names its service and address" \
  bash -c '[ "$(cat /proc/$1/comm)" = tavlora-service ] && [ "$(cat "$2")" = "$3" ]' \
  _ "$first" "$work/profile/serve/address" "$proxy"
tav serve >/dev/null 2>"$work/second.err"; code=$?
check "a second serve on the profile exits 1" test "$code" = 1
check "... saying where the first one serves" \
  grep -qx "tavlora: the profile $work/profile is served already, at $proxy (process $first)" "$work/second.err"
check "... and the first one still serves" running "$first"

out=$(tav upload examples/sample.png examples/landscape.jpg 2>"$work/upload.err"); code=$?
check "an upload without --service sends to serve" test "$code" = 0 -a "$(posts "$log")" = 2
link=$(tav history | tail -2 | head -1 | tr '\t' '\n' | sed -n 's/^image_link=//p')
check "... whose image answers through its proxy with the file's bytes" \
  cmp -s <(via "$link") examples/sample.png
start_service
tav --service "127.0.0.1:$port" upload examples/sample.png >/dev/null 2>&1; code=$?
check "an explicit --service still wins" test "$code" = 0 -a "$(posts "$service_log")" = 1
check "... and its upload reached that one alone" test "$(posts "$log")" = 2
out=$(tav slideshow examples/landscape.jpg "$link" 2>/dev/null)
show=$(sed -n 's/^  id=//p' <<<"$out")
show_page="http://${show%%/*}.tavlora.test/slideshow/view.php?id=$show"
check "a slideshow made through serve shows" test "$(status_of "$show_page")" = 200

# A sign-in and an upload of that user's, as the browser makes them.
via -c "$work/cookies" -o /dev/null "http://reg.tavlora.test/v_images.php?login=alice"
via -b "$work/cookies" -F "fileupload=@examples/landscape.jpg;type=image/jpeg" -F xml=yes \
  http://tavlora.test/ >"$work/alice.xml"
alice_image=$(field image_link "$work/alice.xml")
alice_thumb=$(field thumb_link "$work/alice.xml")
alice_code=${alice_image#*/i/}; alice_code=${alice_code%%/*}
check "alice's upload has a thumbnail" test -n "$alice_thumb"
check "... and her image list shows it" \
  bash -c 'grep -q "$1" <<<"$2"' _ "$alice_code" "$(via -b "$work/cookies" http://reg.tavlora.test/v_images.php)"

serve_end INT
check "Ctrl-C ends serve with exit 130" test "$serve_status" = 130
check "... and its service" not running "$first"
check "... which the profile no longer names" test ! -e "$work/profile/serve/process"
before=$(posts "$log")
out=$(tav upload examples/sample.png 2>/dev/null); code=$?
check "without serve a command runs the embedded service on the same store" \
  test "$code" = 0 -a "$(posts "$log")" = $((before + 1))
gap=$(tav history | tail -1 | tr '\t' '\n' | sed -n 's/^image_link=//p')

# --- a restart serves all it had -------------------------------------------------
check "serve starts again" serve_start
stored=$(find "$work/profile/service/images" -name '*.image' | wc -l)
check "... saying what it restored ($stored images)" \
  grep -qx "tavlora: $stored image(s) and 1 slideshow(s) restored" "$serve_err"
check "the image answers with the file's bytes" cmp -s <(via "$link") examples/sample.png
check "... and the one the embedded service stored meanwhile" cmp -s <(via "$gap") examples/sample.png
check "alice's image and thumbnail answer" \
  test "$(status_of "$alice_image")" = 200 -a "$(status_of "$alice_thumb")" = 200
check "... her image page" test "$(status_of "http://www.tavlora.test/image.php?id=$alice_code")" = 200
check "... and, signed in, her image list" \
  bash -c 'grep -q "$1" <<<"$2"' _ "$alice_code" "$(via -b "$work/cookies" http://reg.tavlora.test/v_images.php)"
check "the slideshow shows" test "$(status_of "$show_page")" = 200
serve_end TERM
check "SIGTERM ends serve with exit 143" test "$serve_status" = 143

# --- a port in use --------------------------------------------------------------
tav serve --port "$port" >/dev/null 2>"$work/taken.err"; code=$?
check "serve on a port in use exits 1" test "$code" = 1
check "... naming it" \
  grep -qx "tavlora: cannot listen on 127.0.0.1:$port: the port is in use by another process" "$work/taken.err"

# --- kill -9 in the middle of uploads ---------------------------------------------
check "serve -q starts for the burst" serve_start -q
# Each upload a file of its own bytes: the picture with its name after it.
worker() {
  local i file
  for i in $(seq 500); do
    file=$work/burst/$1-$i.png
    { cat examples/sample.png; echo "$1-$i"; } >"$file"
    via -F "fileupload=@$file;type=image/png" -F xml=yes http://tavlora.test/ >"$file.xml" || return 0
  done
}
answered() { grep -l '</links>' "$work"/burst/*.xml 2>/dev/null | wc -l; }
mkdir -p "$work/burst"
workers=()
for w in 1 2 3 4; do worker "$w" & workers+=($!); done
for _ in $(seq 800); do [ "$(answered)" -ge 40 ] && break; sleep 0.025; done
kill -KILL "$(served_pid)"
wait "${workers[@]}"
wait "$serve"; serve_status=$?
check "serve whose service was killed exits 1" test "$serve_status" = 1
check "... saying so" grep -qx 'tavlora: the service was ended by signal 9' "$serve_err"
check "... having printed only its proxy and browser command with -q" \
  test "$(cut -d' ' -f1 "$serve_out" | tr '\n' ' ')" = "proxy browser "
check "uploads were answered before the kill" test "$(answered)" -ge 40
check "serve starts on the store left by the kill" serve_start
lost=0
for answer in $(grep -l '</links>' "$work"/burst/*.xml); do
  cmp -s <(via "$(field image_link "$answer")") "${answer%.xml}" || lost=$((lost + 1))
done
check "every answered upload answers with its bytes ($lost lost)" test "$lost" = 0
check "... and so do the ones before" cmp -s <(via "$link") examples/sample.png
check "no half-written file is left" test -z "$(find "$work/profile/service/images" -name '*.part')"
serve_end INT
finish
