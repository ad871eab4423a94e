#!/usr/bin/env bash
# The README's main job and the command table, run through ./tavlora as a
# person runs it: against the embedded stand-in service, ones started here
# with faults, a listener that never answers, a port that refuses, and with
# signals, concurrent commands and bad usage.
set -uo pipefail
source "$(dirname "$0")/cli_support.sh"

# --- upload of two files with the embedded service ---------------------------
out=$(tav upload examples/sample.png examples/landscape.jpg 2>"$work/upload.err"); code=$?
check "upload exits 0" test "$code" = 0
check "upload prints two HTML links" test "$(grep -c '^<a href="http://www.tavlora.test/image.php?id=' <<<"$out")" = 2
check "upload prints the history size on stderr" grep -qx 'history 2' "$work/upload.err"
check "upload shows its progress" grep -q '^tavlora: item 2 of 2$' "$work/upload.err"
# The first command of a new profile also makes its set-up: say what it met.
[ "$code" = 0 ] || { sed 's/^/  upload: /' "$work/upload.err"
                     sed 's/^/  host.log: /' "$work/profile/linger/host.log" 2>/dev/null; }

# --- status: the module as the host registered it ------------------------------
out=$(tav status)
check "status lists the three components" \
  bash -c 'grep -q "TavloraCom .*{9d1f6f27-a78b-492f-8f75-b37f00880152} @TavloraCorp/TavloraCom;1" <<<"$1" &&
           grep -q "nsFileUploader .*{b545fb1a-2ebc-4872-984a-80181e93068d} @TavloraCorp/nsFileUploader;1" <<<"$1" &&
           grep -q "nsWebNavRequestor .*{85dc53e2-bc40-4683-8b02-f4692e71f1aa} @TavloraCorp/nsWebNavRequestor;1" <<<"$1"' _ "$out"
check "status names the start-up entry" grep -q "TavloraCom = @TavloraCorp/TavloraCom;1" <<<"$out"
check "status sees the embedded service" grep -q "answers (HTTP 200)" <<<"$out"
check "status counts the history" grep -q "entries *2" <<<"$out"

# --- history, kept by the profile for the next run ---------------------------
out=$(tav history)
check "history lists both uploads oldest first" \
  bash -c '[ "$(cut -f2 <<<"$1" | sed -n 1p)" = name=sample.png ] && [ "$(cut -f2 <<<"$1" | sed -n 2p)" = name=landscape.jpg ]' _ "$out"
check "a picture that fits has no thumbnail" grep -q $'thumb_link=(absent)' <<<"$(sed -n 1p <<<"$out")"
check "--json upload parses" python3 -c 'import json,sys; d=json.loads(sys.argv[1]); assert d["links"]==[] and d["skipped"]==[{"item": "/nonexistent.png", "reason": "no such file"}] and d["history"]==2' "$(tav --json upload /nonexistent.png 2>/dev/null)"
json=$(tav --json history)
check "--json history parses" python3 -c 'import json,sys; d=json.loads(sys.argv[1]); assert len(d["history"])==2 and d["history"][0]["thumb_link"] is None' "$json"

# --- settings and a paste --------------------------------------------------------
check "set linkStyle 1" grep -qx 'linkStyle 1' <<<"$(tav set linkStyle 1)"
check "get linkStyle" grep -qx 'linkStyle 1' <<<"$(tav get linkStyle)"
check "set publicStatus false" grep -qx 'publicStatus false' <<<"$(tav set publicStatus false)"
out=$(tav paste 0)
check "paste 0 fills both text areas with the bulletin-board link" \
  test "$(grep -c '^\[URL=http://www.tavlora.test/image.php?id=.*\]\[IMG\]http://img.*/sample.png\[/IMG\]\[/URL\]$' <<<"$out")" = 2
check "paste past the history fails" bash -c '! "$@" >/dev/null 2>&1' _ "$root/tavlora" --profile "$work/profile" paste 5
tav set linkStyle 0 >/dev/null
tav set publicStatus true >/dev/null

# --- bad usage: exit 2 before Wine starts; help: exit 0 -------------------------
while IFS='|' read -r what arguments; do
  # shellcheck disable=SC2086
  "$root/tavlora" --profile "$work/fresh" $arguments >"$work/usage.out" 2>"$work/usage.err"; code=$?
  check "bad usage exits 2: $what" test "$code" = 2
  check "bad usage says why: $what" grep -q '^tavlora: .*' "$work/usage.err"
done <<'EOF'
--timeout that is no number|--timeout abc upload examples/sample.png
--timeout 0|--timeout 0 upload examples/sample.png
a negative paste index|paste -1
a paste index that is no number|paste abc
a resize out of range|set resize 99999999999
a boolean that is neither|set publicStatus 2
a boolean as a number|set publicStatus 1
a read-only setting|set hasHistory 0
an unknown command|frobnicate
upload without files|upload
an unknown --on-error|--on-error maybe upload examples/sample.png
choose without --display|choose
page without a file|page
page with an action but no --image|page examples/page.html transload
page --image without an action|page examples/page.html --image 1
page --image with an unknown action|page examples/page.html --image 1 print
page tag without --tags|page examples/page.html --image 1 tag
page --pick that is no list|page examples/page.html --pick 1,,3
page --pick of image 0|page examples/page.html --pick 0
page --order with a repeat|page examples/page.html --order 2,2
page --order outside --pick|page examples/page.html --pick 1,2 --order 3
page --resize out of range|page examples/page.html --resize 10
page slideshow --resize past Big|page examples/page.html --slideshow --resize 4
page --pick with --image|page examples/page.html --image 1 transload --pick 1
page choices with --display|--display page examples/page.html --pick 1
slideshow-files without files|slideshow-files
slideshow-files --slideshow|slideshow-files examples/sample.png --slideshow
page options for upload|upload examples/sample.png --pick 1
transload without an address|transload
blog with two items|blog a.png b.png
tag without --tags|tag examples/sample.png
--tags with another command|--tags sea transload http://www.tavlora.test/a.png
a slideshow size that is not offered|slideshow examples/sample.png --size 500
an unknown effect|slideshow examples/sample.png --effect wobble
EOF
check "bad usage starts no Wine" test ! -e "$work/fresh/wine"
for help in --help help; do
  out=$("$root/tavlora" "$help" 2>/dev/null); code=$?
  check "$help exits 0" test "$code" = 0
  check "$help prints the usage" grep -q '^usage: tavlora ' <<<"$out"
done

# --- the link's image serves the uploaded bytes -----------------------------------
start_service --no-small-thumbs
good=$port
out=$(tav --service "127.0.0.1:$good" upload examples/sample.png 2>/dev/null)
src=$(grep -o 'img src="[^"]*"' <<<"$out" | head -1 | sed 's/img src="//; s/"$//')
check "the link names the image itself" grep -q '/i/.*/sample.png$' <<<"$src"
curl -s -x "127.0.0.1:$good" -o "$work/fetched" "$src"
check "the link's image URL serves the same bytes" cmp -s "$work/fetched" examples/sample.png

# --- drop: the toolbar as target opens the service's page -------------------------
out=$(tav --service "127.0.0.1:$good" drop examples/sample.png examples/landscape.jpg 2>/dev/null); code=$?
check "drop exits 0" test "$code" = 0
check "drop posts the pictures page with the two ids" \
  bash -c 'grep -q "^POST http://tavlora.test/toolbar/pictures.php$" <<<"$1" && [ "$(grep -c "^  id\[\]=i/" <<<"$1")" = 2 ]' _ "$out"

# --- more files than the history keeps: every one is reported uploaded -----------
mkdir -p "$work/many"
for i in $(seq -w 1 12); do cp examples/sample.png "$work/many/pic$i.png"; done
out=$(tav --service "127.0.0.1:$good" --json upload "$work"/many/*.png 2>"$work/many.err"); code=$?
check "12 files upload with exit 0" test "$code" = 0
check "12 files give 12 links, nothing skipped, history as a number" python3 -c '
import json, sys
d = json.loads(sys.argv[1])
assert len(d["links"]) == 12 and d["skipped"] == [] and d["history"] == 10, d' "$out"

# A history that keeps nothing does not make uploads count as skipped.
echo 'user_pref("extensions.tavloratoolbar.pasteMax", 0);' >>"$work/profile/host/prefs.js"
out=$(tav --service "127.0.0.1:$good" upload examples/sample.png examples/landscape.jpg 2>/dev/null); code=$?
check "with pasteMax 0 both files still upload with exit 0" test "$code" = 0
check "... and give their links" test "$(grep -c '^<a href=' <<<"$out")" = 2
sed -i '/pasteMax/d' "$work/profile/host/prefs.js"

# --- a service that closes every connection ---------------------------------------
start_service --fault /=drop
start=$(now)
tav --service "127.0.0.1:$port" --timeout 30 upload examples/sample.png examples/landscape.jpg \
  >"$work/drop.out" 2>"$work/drop.err"; code=$?
elapsed=$(seconds_since "$start")
check "a dropping service ends with exit 1" test "$code" = 1
check "one line per skipped file, with the reason" \
  test "$(grep -c '^tavlora: skipped examples/.*: Cannot upload file: .* (the connection was closed without an answer)$' "$work/drop.err")" = 2
check "within the time limit ($elapsed s)" less_than "$elapsed" 60

# --- a service that accepts and never answers --------------------------------------
python3 "$root/tests/cli/silent_listener.py" "$work/silent.port" &
services+=($!)
for _ in $(seq 200); do [ -s "$work/silent.port" ] && break; sleep 0.025; done
start=$(now)
tav --service "127.0.0.1:$(cat "$work/silent.port")" --timeout 5 upload examples/sample.png \
  >/dev/null 2>"$work/silent.err"; code=$?
elapsed=$(seconds_since "$start")
check "a silent service with --timeout 5 ends with exit 4" test "$code" = 4
check "... in under 15 s ($elapsed s)" less_than "$elapsed" 15
check "... saying why" grep -q '^tavlora: skipped examples/sample.png: no progress for 5 s$' "$work/silent.err"

# --- --on-error yes against a port that refuses: a few spaced retries, then No -----
refused=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
start=$(now)
tav --service "127.0.0.1:$refused" --on-error yes upload examples/sample.png \
  >/dev/null 2>"$work/refused.err"; code=$?
elapsed=$(seconds_since "$start")
check "--on-error yes on a refused port ends with exit 3" test "$code" = 3
check "... after 3 retries" grep -q '^tavlora: skipped examples/sample.png: Cannot upload file: examples/sample.png (connection refused) after 3 retries$' "$work/refused.err"
check "... waiting 1 + 2 + 4 s between them ($elapsed s)" less_than 7 "$elapsed"

# --- files that cannot be uploaded, each with its reason --------------------------
echo "not an image" >"$work/notes.txt"
echo "not an image" >"$work/fake.png"
: >"$work/empty.png"
long=$work/$(printf 'folder-with-a-long-name-%02d/' $(seq 1 12))
mkdir -p "$long"; cp examples/sample.png "$long/deep.png"
cp examples/sample.png "$work/café.png"
cp examples/sample.png "$work/снимок.png"
tav --service "127.0.0.1:$good" upload "$work/missing.png" "$work/notes.txt" "$work/fake.png" \
  "$work/empty.png" "$long/deep.png" "$work/снимок.png" "$work/café.png" \
  >"$work/bad.out" 2>"$work/bad.err"; code=$?
check "files that cannot be uploaded end with exit 1" test "$code" = 1
check "a missing file is named as typed" grep -qx "tavlora: no such file: $work/missing.png" "$work/bad.err"
check "an unsupported file is named with the module's reason" grep -qx "tavlora: refused $work/notes.txt: Unsupported file type" "$work/bad.err"
check "a file that is no image is skipped with the service's reason" \
  grep -qx "tavlora: skipped $work/fake.png: Cannot upload file: $work/fake.png (the service refused it: the file fake.png is not an image the service can read)" "$work/bad.err"
check "an empty file is skipped with the service's reason" \
  grep -q "^tavlora: skipped $work/empty.png: .*(the service refused it: the file part \"fileupload\" is empty)$" "$work/bad.err"
check "a path over the Windows limit is refused as such" \
  grep -qx "tavlora: refused $long/deep.png: the path is longer than the Windows limit of 259 characters" "$work/bad.err"
check "a name the Windows code page cannot write is refused as such" \
  grep -q "^tavlora: refused $work/снимок.png: its path cannot be written in the Windows code page" "$work/bad.err"
check "a name in the Windows code page keeps its stem in the link" grep -q '/i/[a-z0-9]*/caf%E9.png"' "$work/bad.out"

# --- a preferences file that cannot be written ------------------------------------
mkdir "$work/profile/host/prefs.js.tmp"  # where the host writes the file first
out=$(tav set linkStyle 2 2>"$work/set.err"); code=$?
check "set that cannot write the preferences ends with exit 1" test "$code" = 1
check "... and says so" grep -q "^tavlora: linkStyle was not set: the preferences file $work/profile/host/prefs.js cannot be written" "$work/set.err"
check "get still answers" grep -qx 'linkStyle 0' <<<"$(tav get linkStyle)"
check "status still answers" grep -q "answers (HTTP 200)" <<<"$(tav status)"
rmdir "$work/profile/host/prefs.js.tmp"

# --- two commands on one profile: the second waits for the first ------------------
for i in 1 2 3 4; do cp examples/sample.png "$work/both$i.png"; done
tav --service "127.0.0.1:$good" upload "$work/both1.png" "$work/both2.png" >/dev/null 2>"$work/both.a.err" &
first=$!
tav --service "127.0.0.1:$good" upload "$work/both3.png" "$work/both4.png" >/dev/null 2>"$work/both.b.err" &
second=$!
wait "$first"; code_a=$?
wait "$second"; code_b=$?
check "two uploads on one profile both succeed" test "$code_a$code_b" = 00
check "... one of them waited, saying so" grep -q '^tavlora: waiting for the other command on the profile' "$work/both.a.err" "$work/both.b.err"
check "... and the history holds all four" \
  test "$(tav history | cut -f2 | grep -c '^name=both[1-4].png$')" = 4

# --- transload, slideshow, blog and tag: the uploader's other run methods -----------
start_service
on_service() { tav --service "127.0.0.1:$port" "$@"; }
on_service upload examples/sample.png >/dev/null 2>&1
link=$(on_service history | tail -1 | tr '\t' '\n' | sed -n 's/^image_link=//p')
out=$(on_service transload "$link" 2>"$work/transload.err"); code=$?
check "transload of a hosted image exits 0" test "$code" = 0
check "... opens the copy's done page" grep -q '^GET http://www.tavlora.test/done.php?id=' <<<"$out"
check "... having sent its address to the transload endpoint" \
  grep -q "^POST http://www.tavlora.test:80/transload.php 200 .* field:url=$link\$" "$service_log"
out=$(on_service transload "${link%/*}/missing.png" 2>"$work/transload.err"); code=$?
check "transload of an image the service cannot fetch exits 1" test "$code" = 1
check "... naming it with the transload box's text" \
  grep -q '^tavlora: skipped .*missing.png: Cannot transload url: ' "$work/transload.err"

out=$(on_service slideshow examples/landscape.jpg "$link" --effect squares --background navy --size 320 \
      2>"$work/slideshow.err"); code=$?
check "slideshow of a file and a hosted image exits 0" test "$code" = 0
check "... posts its import page to the show's own server" \
  grep -q '^POST http://img[0-9]*.tavlora.test/slideshow/import.php$' <<<"$out"
check "... with both images, the size, effect and colour" \
  bash -c '[ "$(grep -c "^  url\[\]=i/" <<<"$1")" = 2 ] && grep -qx "  optsize=320x240" <<<"$1" &&
           grep -qx "  fadein=trans2" <<<"$1" && grep -qx "  background=#000080" <<<"$1"' _ "$out"
check "... which the service accepted" grep -q '/slideshow/import.php 200 ' "$service_log"
check "--effect only with slideshow" bash -c '! "$@" >/dev/null 2>&1' _ "$root/tavlora" transload "$link" --effect fade

out=$(on_service blog "$link" 2>/dev/null); code=$?
check "blog exits 0" test "$code" = 0
blog=$(sed -n 's/^GET \(http:\/\/blog.tavlora.test\/blogpost\/postblog.php?id=i\/.*\)$/\1/p' <<<"$out")
check "... opens the blog page of the copy's short link" test -n "$blog"
check "... which the service shows" test "$(curl -s -o /dev/null -w '%{http_code}' -x "127.0.0.1:$port" "$blog")" = 200

# Two tag runs started together on one profile: the profile takes them in
# turn, each through the queue beside the module. Tagging needs a sign-in.
queue=$work/profile/components/upload
on_service login tagger >/dev/null
on_service tag "$link" --tags "first run" >/dev/null 2>"$work/tag.a.err" &
first=$!
on_service tag "$link" --tags "second run" >/dev/null 2>"$work/tag.b.err" &
second=$!
wait "$first"; code_a=$?
wait "$second"; code_b=$?
check "two tag runs started together both exit 0" test "$code_a$code_b" = 00
check "... each item sent once with its tags" \
  bash -c '[ "$(grep -c "/transload.php 200 .*field:tags=first%20run" "$1")" = 1 ] &&
           [ "$(grep -c "/transload.php 200 .*field:tags=second%20run" "$1")" = 1 ]' _ "$service_log"
check "... and no queue file left" test -z "$(find "$queue" -name 'tag*.tmp' 2>/dev/null)"
on_service logout >/dev/null

# --- page and slideshow-files: the page's images and the slide order, worked by hand --
# The service's log lines since the mark.
mark_log() { mark=$(wc -l <"$service_log"); }
since_mark() { tail -n "+$((mark + 1))" "$service_log"; }
# The url[] fields of a printed import page, one per line.
imported() { sed -n 's/^  url\[\]=//p' <<<"$1" | sed 's|.*/||' | tr '\n' ' '; }

mark_log
out=$(on_service page examples/page.html --pick 2 2>"$work/page.err"); code=$?
check "page --pick 2 exits 0" test "$code" = 0
check "... uploads the second image alone, as a local file" \
  bash -c '[ "$(grep -c "^POST http://tavlora.test:80/ " <<<"$1")" = 1 ] &&
           grep -q "^POST http://tavlora.test:80/ 200 .*file:fileupload=landscape.jpg;" <<<"$1"' _ "$(since_mark)"
check "... and opens its done page" grep -q '^GET http://www.tavlora.test/done.php?id=' <<<"$out"
out=$(on_service page examples/page.html --order 2,1 --slideshow --resize 3 2>/dev/null); code=$?
check "page --slideshow exits 0" test "$code" = 0
check "... imports both images, the second first, at the big size" \
  bash -c '[ "$1" = "landscape.jpg sample.png " ] && grep -qx "  optsize=640x480" <<<"$2"' _ "$(imported "$out")" "$out"

# A page with the hosted image and the same picture fetched from 127.0.0.1:
# the first goes by its address, the second is captured and sent as a file.
printf '<p><img src="%s"> <img src="http://127.0.0.1:%s/%s"></p>\n' "$link" "$port" "${link#http://*/}" \
  >"$work/page.html"
mark_log
out=$(on_service page "$work/page.html" 2>"$work/page.err"); code=$?
check "page of a hosted and a local-server image exits 0" test "$code" = 0
check "... sends the hosted one by its address" \
  grep -q "^POST http://www.tavlora.test:80/transload.php 200 .* field:url=$link\$" <<<"$(since_mark)"
check "... and the other as its capture" \
  grep -q '^POST http://tavlora.test:80/ 200 .*file:fileupload=sample[0-9a-f]*\.bmp;' <<<"$(since_mark)"

out=$(on_service page examples/page.html --image 1 tag --tags "red, car" 2>"$work/page.err"); code=$?
check "page --image 1 tag without an account exits 1" test "$code" = 1
check "... saying why" grep -q '^tavlora: nothing was uploaded: the registration prompt came up' "$work/page.err"
printf '<p>no pictures here</p><textarea></textarea>\n' >"$work/empty.html"
out=$(on_service page "$work/empty.html" 2>"$work/page.err"); code=$?
check "page without images exits 1, saying so" \
  bash -c '[ "$1" = 1 ] && grep -q "^tavlora: nothing was uploaded: Nothing to upload$" "$2"' _ "$code" "$work/page.err"
check "page of a missing file exits 1" bash -c '! "$@" >/dev/null 2>&1' _ "$root/tavlora" --profile "$work/profile" page "$work/none.html"

echo text >"$work/notes.txt"
out=$(on_service slideshow-files examples/landscape.jpg "$work/notes.txt" examples/sample.png --order 2,1 --resize 1 \
      2>"$work/slides.err"); code=$?
check "slideshow-files with a refused file exits 1" test "$code" = 1
check "... names the refused file" grep -q '^tavlora: refused .*notes.txt: Unsupported file type$' "$work/slides.err"
check "... and imports the two pictures in the order set, at the small size" \
  bash -c '[ "$1" = "sample.png landscape.jpg " ] && grep -qx "  optsize=320x240" <<<"$2"' _ "$(imported "$out")" "$out"

# --- SIGTERM to the command's process group mid-run --------------------------------
start_service --fault /=delay:1000
setsid "$root/tavlora" --profile "$work/profile" --service "127.0.0.1:$port" upload \
  examples/sample.png examples/landscape.jpg "$work/both1.png" "$work/both2.png" \
  >"$work/term.out" 2>"$work/term.err" &
group=$!
for _ in $(seq 400); do grep -q '^tavlora: item 2 of 4$' "$work/term.err" && break; sleep 0.025; done
kill -TERM -- -"$group"
start=$(now)
wait "$group"; code=$?
elapsed=$(seconds_since "$start")
kill "$service_pid"; wait "$service_pid" 2>/dev/null  # its log is complete once it has stopped
check "SIGTERM ends the command with exit 143" test "$code" = 143
check "... within a second ($elapsed s)" less_than "$elapsed" 1.5
check "... after printing what was done" grep -q '^<a href=' "$work/term.out"
check "... naming what was not" test "$(grep -c '^tavlora: skipped .*: interrupted$' "$work/term.err")" = 3
check "... with no request after the one in flight" test "$(grep -c '^POST ' "$service_log")" = 2
resident=$(cut -d' ' -f1 "$work/profile/linger/host" 2>/dev/null)
check "... and the profile's resident host stays for the next command" \
  test -n "$resident" -a -d "/proc/$resident" -a "$(tav get linkStyle 2>/dev/null)" = "linkStyle 0"
check "... the same one" test "$(cut -d' ' -f1 "$work/profile/linger/host" 2>/dev/null)" = "$resident"

# --- the set-up the profile keeps between commands --------------------------------
keeper_of() { cat "$work/profile/linger/keeper" 2>/dev/null; }
services_pid() { pgrep -f 'system32.services\.exe' | while read -r p; do
  grep -q -z -x "WINEPREFIX=$work/profile/wine" "/proc/$p/environ" 2>/dev/null && echo "$p"; done; }
tav status >/dev/null
first_keeper=$(keeper_of); first_services=$(services_pid)
check "a command leaves the profile's services running" test -n "$first_keeper" -a -n "$first_services"
start=$(now)
out=$(tav status); code=$?
elapsed=$(seconds_since "$start")
check "a second command reuses them" test "$(keeper_of)" = "$first_keeper" -a "$(services_pid)" = "$first_services"
check "... and answers as before ($elapsed s)" test "$code" = 0 -a -n "$(grep 'answers (HTTP 200)' <<<"$out")"
tav stop; code=$?
check "stop ends them" test "$code" = 0 -a "$(prefix_processes "$work/profile")" = 0 -a ! -e "$work/profile/linger"
tav stop; code=$?
check "stop with nothing running is fine" test "$code" = 0

tav status >/dev/null
killed=$(keeper_of)
kill -KILL "${killed%% *}"
out=$(tav status 2>&1); code=$?
check "a killed keeper is replaced by the next command" \
  test "$code" = 0 -a -n "$(keeper_of)" -a "$(keeper_of)" != "$killed" -a -n "$(grep 'answers (HTTP 200)' <<<"$out")"
WINEPREFIX=$work/profile/wine wineserver -k
out=$(tav status 2>&1); code=$?
check "a wineserver ended behind the profile's back is started again" \
  test "$code" = 0 -a -n "$(grep 'answers (HTTP 200)' <<<"$out")"
tav stop
# What a machine's restart leaves: files that name processes long gone.
mkdir -p "$work/profile/linger"
echo "$$ 1" >"$work/profile/linger/keeper"; echo "$$ 1" >"$work/profile/linger/xvfb"
echo 99 >"$work/profile/linger/display"
out=$(tav upload examples/sample.png 2>&1); code=$?
check "stale files of an old set-up are replaced" test "$code" = 0 -a -n "$(grep '^<a href=' <<<"$out")"
check "... by a keeper that runs" kill -0 "$(keeper_of | cut -d' ' -f1)"
tav stop
TAVLORA_LINGER=0 tav status >/dev/null; code=$?
check "TAVLORA_LINGER=0 keeps nothing running" test "$code" = 0 -a "$(prefix_processes "$work/profile")" = 0 -a ! -e "$work/profile/linger"
check "TAVLORA_LINGER must be a number" test "$(TAVLORA_LINGER=soon tav status 2>/dev/null; echo $?)" = 2

# --- transload of local files and the locale: file URLs of Unix paths, every failure named --
start_service --no-small-thumbs
plain=$port
cp examples/sample.png "$work/local file.png"
cp examples/sample.png "$work/upper.png"
size=$(stat -c %s examples/sample.png)
# The README's form (a Unix path), its upper-case spelling, and failures
# of each kind in one run: missing Unix files (told before the run; an
# escaped NUL ends no path), a missing file of a Windows path (the module's
# open box names the path, not the address) and a file the service refuses.
mark_log
out=$(on_service transload "file://$work/local%20file.png" "file://$work/none.png" \
      "file:///Z:$work/none.png" "file://$work/fake.png" "FILE://$work/upper.png" \
      "file://$work/upper.png%00.jpg" 2>"$work/local.err"); code=$?
check "transload of local files with four that fail exits 1" test "$code" = 1
check "... sends a file URL of a Unix path as that file" \
  grep -q "^POST http://tavlora.test:80/ 200 .*file:fileupload=local%20file.png;$size;image/png" <<<"$(since_mark)"
check "... also written in upper case" \
  grep -q "^POST http://tavlora.test:80/ 200 .*file:fileupload=upper.png;$size;image/png" <<<"$(since_mark)"
check "... names the missing Unix files" bash -c 'grep -qx "tavlora: no such file: file://$1/none.png" "$2" &&
  grep -qx "tavlora: no such file: file://$1/upper.png%00.jpg" "$2"' _ "$work" "$work/local.err"
check "... names the missing file of a Windows path with the open box's text, as typed" \
  grep -qx "tavlora: skipped file:///Z:$work/none.png: Cannot open file: file:///Z:$work/none.png" "$work/local.err"
check "... names the refused file with the service's reason" \
  grep -qx "tavlora: skipped file://$work/fake.png: Cannot upload file: file://$work/fake.png (the service refused it: the file fake.png is not an image the service can read)" "$work/local.err"
check "... and opens the pictures page of the two it sent" \
  test "$(grep -c '^  id\[\]=i/' <<<"$out")" = 2
out=$(on_service transload "file:///Z:$work/none.png" 2>"$work/local.err"); code=$?
check "transload of one missing file of a Windows path exits 1, naming it" \
  bash -c '[ "$1" = 1 ] && grep -q "^tavlora: skipped file:///Z:.*/none.png: Cannot open file: " "$2"' _ "$code" "$work/local.err"

# A box that is about the run, not a file: the slideshow that cannot be made.
start_service --fault /slideshow/index.php=drop
out=$(on_service slideshow examples/sample.png "file://$work/upper.png" 2>"$work/show.err"); code=$?
check "a slideshow the service cannot create exits 1" test "$code" = 1
check "... saying why" \
  grep -qx 'tavlora: the run failed: Failed to create SlideShow (the connection was closed without an answer)' "$work/show.err"

# Wine runs under a UTF-8 locale whatever the caller's: kept when it is one,
# else C.UTF-8 (LC_ALL wins over LC_CTYPE, which wins over LANG).
while IFS='|' read -r settings expected; do
  # shellcheck disable=SC2086
  got=$(env -u LANG -u LC_ALL -u LC_CTYPE $settings "$root/scripts/wine-env" --utf8-locale)
  check "wine-env with '${settings:-no locale}' sets LC_ALL to '${expected:-nothing}'" test "$got" = "$expected"
done <<'EOF'
|C.UTF-8
LANG=C.UTF-8|
LANG=C.UTF-8 LC_ALL=C|C.UTF-8
LANG=C.UTF-8 LC_ALL=POSIX|C.UTF-8
LANG=POSIX LC_CTYPE=C.UTF-8|
LANG=nowhere_XX.UTF-8|C.UTF-8
EOF
while IFS='|' read -r what settings; do
  # shellcheck disable=SC2086
  env -u LANG -u LC_ALL -u LC_CTYPE $settings "$root/tavlora" --profile "$work/profile" \
    --service "127.0.0.1:$plain" upload "$work/снимок.png" "$work/café.png" \
    >"$work/locale.out" 2>"$work/locale.err"
  check "with $what, a name the Windows code page cannot write is refused as such" \
    grep -q "^tavlora: refused $work/снимок.png: its path cannot be written in the Windows code page" "$work/locale.err"
  check "with $what, a name in the Windows code page keeps its stem in the link" \
    grep -q '/i/[a-z0-9]*/caf%E9.png"' "$work/locale.out"
done <<'EOF'
the locale unset|
LC_ALL=C over LANG=C.UTF-8|LC_ALL=C LANG=C.UTF-8
EOF

# --- profiles: two profiles tagging at the same moment, each with its own queue ---
# Each profile holds its own copy of the module and its typelib, and so its
# own tag queue beside it; two profiles share no Wine session, so no named
# object could keep them from each other's queue files.
start_service
for side in a b; do
  "$root/tavlora" --profile "$work/profile-$side" --service "127.0.0.1:$port" login "side-$side" >/dev/null 2>&1
  for n in 1 2; do cp examples/sample.png "$work/tag-$side$n.png"; done
done
# A copy older than the build's, as an earlier build left it, is replaced.
printf 'stale' >"$work/profile-a/components/tavlora.xpt"
touch -d 2000-01-01 "$work/profile-a/components/tavlora.xpt"
tag_side() {  # tag_side SIDE: two tagged uploads, one after the other
  local n
  for n in 1 2; do
    "$root/tavlora" --profile "$work/profile-$1" --service "127.0.0.1:$port" \
      tag "$work/tag-$1$n.png" --tags "side $1 item $n" >/dev/null 2>>"$work/tag-$1.err" || return 1
  done
}
tag_side a & side_a=$!
tag_side b & side_b=$!
wait "$side_a"; code_a=$?
wait "$side_b"; code_b=$?
check "two profiles tagging at once both exit 0" test "$code_a$code_b" = 00
check "... each item sent exactly once" \
  bash -c 'for item in "a item 1" "a item 2" "b item 1" "b item 2"; do
             [ "$(grep -cE "field:tags=side%20${item// /%20}( |\$)" "$1")" = 1 ] || exit 1
           done' _ "$service_log"
check "... each profile's components hold the build's module and typelib, and its queue" \
  bash -c 'for side in a b; do
             for f in tavlora.dll tavlora.xpt; do cmp -s "$2/$f" "$1/profile-$side/components/$f" || exit 1; done
             [ -d "$1/profile-$side/components/upload" ] || exit 1
           done' _ "$work" "$root/build/mingw32/bin/components"
check "... and no queue file is left" \
  test -z "$(find "$work/profile-a/components" "$work/profile-b/components" "$root/build/mingw32/bin/components" \
             -name 'tag*.tmp' 2>/dev/null)"
# A profile whose components folder cannot be made runs the build's pair.
rm -rf "$work/profile-b/components"; : >"$work/profile-b/components"
out=$("$root/tavlora" --profile "$work/profile-b" history 2>"$work/components.err"); code=$?
check "a profile without a components folder still answers, from the build's" \
  test "$code" = 0 -a "$(grep -c '^tavlora: .*components folder .* cannot be written; using the build' "$work/components.err")" = 1
for side in a b; do "$root/tavlora" --profile "$work/profile-$side" stop; done

# --- typelib: the scripts reach the module only through components/tavlora.xpt ----
components=$root/build/mingw32/bin/components
out=$(tav interfaces); code=$?
check "interfaces exits 0" test "$code" = 0
check "interfaces lists the toolbar service's methods with their param types" \
  grep -qx '  method uploadDroppedFilesToTextArea(in wstring\[\], in unsigned long, in nsISupports)' <<<"$out"
check "... its attributes" grep -qx '  attribute long linkStyle' <<<"$out"
check "... its read-only ones" grep -qx '  readonly attribute boolean hasHistory' <<<"$out"
check "... the requestor's webNavigation attribute" grep -Eqx '  attribute (nsISupports|nsIWebNavigation) webNavigation' <<<"$out"
check "... and the uploader as out of the scripts' reach" grep -q '^nsIFileUploader .*(not scriptable' <<<"$out"
check "--json interfaces parses, with the vtable slots" python3 -c '
import json, sys
d = json.loads(sys.argv[1])
names = {i["name"]: i for i in d["interfaces"]}
toolbar = names["nsIToolbarService"]
assert toolbar["scriptable"] and toolbar["parent"] == "nsISupports" and toolbar["problem"] is None
members = {m["name"]: m for m in toolbar["members"]}
assert members["chooseAndUploadFiles"]["slot"] == 3 and members["imageOptions"]["slot"] == 14
assert members["hasHistory"] == {"kind": "readonly attribute", "name": "hasHistory", "slot": 26, "type": "boolean"}
assert members["pasteHistoryItem"]["params"] == [{"direction": "in", "type": "nsISupports"}, {"direction": "in", "type": "unsigned long"}]
assert not names["nsIFileUploader"]["scriptable"] and names["nsIFileUploader"]["members"] == []
assert d["refused"] == []' "$(tav --json interfaces)"
check "get serves every attribute the typelib publishes" \
  bash -c 'for a in imageOptions linkStyle publicStatus resize sizeOnThumb sessionFlag hasHistory; do
    "$@" get "$a" | grep -Eqx "$a (-?[0-9]+|true|false)" || exit 1; done' _ "$root/tavlora" --profile "$work/profile"
check "set sizeOnThumb through the typelib" grep -qx 'sizeOnThumb false' <<<"$(tav set sizeOnThumb false)"
check "... and get reads it back" grep -qx 'sizeOnThumb false' <<<"$(tav get sizeOnThumb)"
tav set sizeOnThumb true >/dev/null
out=$(tav get colour 2>&1); code=$?
check "get of an attribute the typelib lacks exits 2 naming it" \
  test "$code" = 2 -a -n "$(grep -x 'tavlora: nsIToolbarService has no attribute colour .*' <<<"$out")"

# A components folder without the typelib, one whose typelib lacks an
# interface, and one whose typelib is cut short.
for kind in none no-toolbar no-requestor cut; do
  mkdir -p "$work/components-$kind"
  cp "$components/tavlora.dll" "$work/components-$kind/"
done
python3 - "$components/tavlora.xpt" "$work" <<'PY'
import sys
real = open(sys.argv[1], "rb").read()
work = sys.argv[2]
# Renamed in the pool, the interface is not there by name.
for kind, name in (("no-toolbar", b"nsIToolbarService"), ("no-requestor", b"nsIWebNavRequestor")):
    assert real.count(name + b"\0") == 1
    open(work + "/components-" + kind + "/tavlora.xpt", "wb").write(real.replace(name + b"\0", name[:-1] + b"X\0"))
open(work + "/components-cut/tavlora.xpt", "wb").write(real[: len(real) // 2])
PY
for kind in none no-toolbar cut; do
  for command in "upload examples/sample.png" "drop examples/sample.png" "paste 0" "get linkStyle" \
                 "set linkStyle 1" "status" "page examples/page.html" "slideshow-files examples/sample.png"; do
    # shellcheck disable=SC2086
    "$root/tavlora" --profile "$work/profile-$kind" --module "Z:$work/components-$kind/tavlora.dll" \
      $command >"$work/nolib.out" 2>"$work/nolib.err"; code=$?
    check "$command without nsIToolbarService in the typelib ($kind) fails" test "$code" = 1
    check "... naming the missing interface" \
      grep -qx 'tavlora: the scripts cannot reach nsIToolbarService: no typelib of the components folder describes it' "$work/nolib.err"
    check "... and nothing else" test -z "$(grep -v -e '^tavlora: typelib ' -e 'cannot reach' "$work/nolib.err")"
  done
done
check "a cut typelib is refused naming the file and the fault" \
  grep -q "^tavlora: typelib .*components-cut.tavlora.xpt: the header says" "$work/nolib.err"
out=$("$root/tavlora" --profile "$work/profile-no-requestor" --module "Z:$work/components-no-requestor/tavlora.dll" \
  drop examples/sample.png 2>&1); code=$?
check "drop without nsIWebNavRequestor in the typelib fails naming it" \
  test "$code" = 1 -a -n "$(grep -x 'tavlora: the scripts cannot reach nsIWebNavRequestor: .*' <<<"$out")"
for kind in none no-toolbar no-requestor cut; do "$root/tavlora" --profile "$work/profile-$kind" stop; done

# --- tag queue: leftovers sent once, and only the module's captures deleted ---------
start_service
on_service upload examples/sample.png >/dev/null 2>&1
link=$(on_service history | tail -1 | tr '\t' '\n' | sed -n 's/^image_link=//p')
# A leftover record that cannot be deleted (read-only) is sent by the next
# tag run's drain and never again by a later one.
leftover=$queue/tagFFFE.tmp
python3 -c 'import struct, sys
def text(t): b = t.encode("utf-16-le"); return struct.pack("<I", len(b) // 2) + b
sys.stdout.buffer.write(text(sys.argv[1]) + text("left over") + b"\x01\x00\x00")' "$link" >"$leftover"
chmod a-w "$leftover"
on_service login tagger >/dev/null
on_service tag "$link" --tags "drain one" >/dev/null 2>"$work/tag.c.err"; code_a=$?
on_service tag "$link" --tags "drain two" >/dev/null 2>"$work/tag.d.err"; code_b=$?
check "two tag runs beside a read-only leftover both exit 0" test "$code_a$code_b" = 00
check "... which the first sends and no run sends again" \
  test "$(grep -c '/transload.php 200 .*field:tags=left%20over' "$service_log")" = 1
check "... and which stays" test -f "$leftover"
chmod u+w "$leftover"; rm -f "$leftover"

# Transload of local files: a file in the temporary folder or in a folder of
# it is kept; the module's own capture is deleted once it is sent.
users=$work/profile/wine/drive_c/users
user=$(ls "$users" | grep -vx Public | head -1)
temp=$users/$user/Temp
mkdir -p "$temp/holiday" "$temp/TavloraCaptures"
cp examples/sample.png "$temp/kept.png"; cp examples/sample.png "$temp/holiday/beach.png"
cp examples/sample.png "$temp/TavloraCaptures/shot1a2b.png"
for name in kept.png holiday/beach.png TavloraCaptures/shot1a2b.png; do
  on_service transload "file:///C:/users/$user/Temp/$name" >/dev/null 2>>"$work/transload.local.err"
done
check "transload keeps a file of the temporary folder" test -f "$temp/kept.png"
check "... and one in a folder of it" test -f "$temp/holiday/beach.png"
check "... and deletes the module's capture" test ! -e "$temp/TavloraCaptures/shot1a2b.png"
check "... having sent all three" \
  test "$(grep -c '^POST http://tavlora.test:80/ 200 .*file:fileupload=\(kept\|beach\|shot1a2b\).png' "$service_log")" = 3
rm -rf "$temp/kept.png" "$temp/holiday"

# --- page addresses: a page on 127.0.0.1 and the computer's files it names -------
# The page comes from a service's static folder and names a private picture
# and /etc/passwd by file URLs beside a picture of its own: a web page shows
# no files of the computer, so both are left out and said so, and nothing of
# them reaches the service; the page's own picture goes as its capture.
mkdir -p "$work/static"
cp examples/sample.png "$work/static/shown.png"
cp examples/sample.png "$work/private.png"
printf '<p><img src="file:///Z:%s/private.png"> <img src="shown.png"> <img src="file:///Z:/etc/passwd"></p>\n' \
  "$work" >"$work/static/page.html"
start_service --static "$work/static"
page_url="http://127.0.0.1:$port/page.html"
out=$(tav --service "127.0.0.1:$port" page "$page_url" 2>"$work/pageurl.err"); code=$?
check "page of an address exits 1 when it leaves files out" test "$code" = 1
check "... naming each file left out" \
  bash -c 'grep -q "^tavlora: refused file:///Z:$2/private.png: Files of your computer named by a web page are not uploaded$" "$1" &&
           grep -q "^tavlora: refused file:///Z:/etc/passwd: " "$1"' _ "$work/pageurl.err" "$work"
check "... and sends the page's own picture as its capture" \
  grep -q '^POST http://tavlora.test:80/ 200 .*file:fileupload=shown[0-9a-f]*\.\(bmp\|jpg\);' "$service_log"
out=$(tav --service "127.0.0.1:$port" page "$page_url" --image 1 transload 2>"$work/pageurl.err"); code=$?
check "page of an address --image on a file exits 1, saying so" \
  bash -c '[ "$1" = 1 ] && grep -q "^tavlora: refused file:///Z:.*/private.png: " "$2"' _ "$code" "$work/pageurl.err"
check "... and the service saw one upload, of neither file" \
  bash -c '[ "$(grep -c "^POST " "$1")" = 1 ] && ! grep -q "private\|passwd\|root:" "$1"' _ "$service_log"
check "page of an address the service lacks exits 1" \
  bash -c '! "$@" >/dev/null 2>&1' _ "$root/tavlora" --profile "$work/profile" --service "127.0.0.1:$port" page "http://127.0.0.1:$port/none.html"

finish
