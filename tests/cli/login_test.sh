#!/usr/bin/env bash
# The profile's account on the service through ./tavlora: login signs in on
# the service's sign-in page and the sign-in lasts from one host process to
# the next (each command's own with TAVLORA_LINGER=0, and the resident host);
# tag and a page image's tag then reach the user's image list; logout, and a
# name the service refuses, leave the profile signed out, and tagging is
# refused again.
set -uo pipefail
source "$(dirname "$0")/cli_support.sh"

start_service
on_service() { tav --service "127.0.0.1:$port" "$@"; }
alone() { TAVLORA_LINGER=0 tav --service "127.0.0.1:$port" "$@"; }
cookies=$work/profile/host/cookies.txt
# The names of the images the service lists for the user.
images_of() {
  curl -s -x "127.0.0.1:$port" -b "vazizive_session=$1" http://reg.tavlora.test/v_images.php |
    sed -n 's/.*<span class="name">\([^<]*\)<.*/\1/p' | tr '\n' ' '
}
# The user the service saw for the latest upload whose tags were $1.
tagged_by() {
  sed -n "s/.* user=\([^ ]*\) .*field:tags=${1// /%20}\( .*\)\?\$/\1/p" "$service_log" | tail -1
}
for name in ann-alone ann-resident bea-alone bea-page refused; do
  cp examples/sample.png "$work/$name.png"
done

# --- signed out, tagging is refused ----------------------------------------------
out=$(alone tag "$work/refused.png" --tags "signed out" 2>"$work/tag.err"); code=$?
check "tag while signed out exits 1" test "$code" = 1
check "... saying that tagging needs an account" grep -q '^tavlora: tagging needs an account' "$work/tag.err"
check "... and sends nothing" bash -c '! grep -q "field:tags=signed%20out" "$1"' _ "$service_log"

# --- login in a host of its own, tag in another ---------------------------------------
out=$(alone login ann 2>"$work/login.err"); code=$?
check "login ann exits 0" test "$code" = 0
check "... and says who is signed in" test "$out" = "signed in as ann"
check "... on the service's sign-in page" grep -q '^GET http://reg.tavlora.test:80/v_images.php?login=ann 200 ' "$service_log"
check "the cookie file holds the sign-in" grep -q $'\tvazizive_session\tann$' "$cookies"
check "... and only its user may read it" test "$(stat -c %a "$cookies")" = 600
check "... nor list its folder" test "$(stat -c %a "$work/profile/host")" = 700
alone tag "$work/ann-alone.png" --tags "ann alone" >/dev/null 2>"$work/tag.err"; code=$?
check "tag in the next host process exits 0" test "$code" = 0
check "... sent as ann" test "$(tagged_by "ann alone")" = ann
on_service tag "$work/ann-resident.png" --tags "ann resident" >/dev/null 2>"$work/tag.err"; code=$?
check "tag in the resident host exits 0" test "$code" = 0
check "... sent as ann" test "$(tagged_by "ann resident")" = ann
check "the service lists both in ann's images" \
  bash -c '[[ "$1" == *"ann-alone.png "* && "$1" == *"ann-resident.png "* ]]' _ "$(images_of ann)"

# --- login in the resident host, tag in a host of its own and on a page ---------------
out=$(on_service --json login bea 2>"$work/login.err"); code=$?
check "--json login bea in the resident host exits 0" test "$code" = 0
check "... with one document naming her" \
  python3 -c 'import json,sys; assert json.loads(sys.argv[1]) == {"user": "bea"}' "$out"
alone tag "$work/bea-alone.png" --tags "bea alone" >/dev/null 2>"$work/tag.err"; code=$?
check "tag in a host of its own after it exits 0, sent as bea" \
  bash -c '[ "$1" = 0 ] && [ "$2" = bea ]' _ "$code" "$(tagged_by "bea alone")"
printf '<p><img src="bea-page.png"></p>\n' >"$work/page.html"
on_service page "$work/page.html" --image 1 tag --tags "bea page" >/dev/null 2>"$work/page.err"; code=$?
check "page --image 1 tag while signed in exits 0, sent as bea" \
  bash -c '[ "$1" = 0 ] && [ "$2" = bea ]' _ "$code" "$(tagged_by "bea page")"
check "the service lists both in bea's images, none in ann's" \
  bash -c '[[ "$1" == *"bea-alone.png "* && "$1" == *"bea-page.png "* && "$2" != *bea* ]]' _ \
  "$(images_of bea)" "$(images_of ann)"

# --- a name the service refuses ---------------------------------------------------------
out=$(on_service login 'no one!' 2>"$work/login.err"); code=$?
check "login of a name the service refuses exits 1" test "$code" = 1
check "... with the service's reason" \
  grep -qx 'tavlora: the service refused the sign-in: Not a valid user name: no one!' "$work/login.err"
check "... printing no one" test -z "$out"
check "... and keeps the sign-in there was" grep -q $'\tvazizive_session\tbea$' "$cookies"
on_service login $'two\n  lines' >/dev/null 2>"$work/login.err"
check "a refused name with a line break gives one line" \
  test "$(cat "$work/login.err")" = 'tavlora: the service refused the sign-in: Not a valid user name: two lines'

# --- logout: tagging is refused again ------------------------------------------------------
out=$(on_service --json logout 2>"$work/logout.err"); code=$?
check "--json logout exits 0 with a document of no one" \
  bash -c '[ "$1" = 0 ] && python3 -c "import json,sys; assert json.loads(sys.argv[1]) == {\"user\": None}" "$2"' \
  _ "$code" "$out"
check "... having signed out on the service" grep -q '^GET http://reg.tavlora.test:80/v_images.php?logout=1 200 .* user=bea' "$service_log"
check "... and the cookie file holds no sign-in" bash -c '! grep -q vazizive "$1"' _ "$cookies"
out=$(on_service tag "$work/refused.png" --tags "after logout" 2>"$work/tag.err"); code=$?
check "tag after logout exits 1" test "$code" = 1
out=$(alone page "$work/page.html" --image 1 tag --tags "after logout" 2>"$work/page.err"); code=$?
check "page --image 1 tag after logout exits 1 at the registration prompt" \
  bash -c '[ "$1" = 1 ] && grep -q "registration prompt" "$2"' _ "$code" "$work/page.err"
# The toolbar takes the refused name's page for a sign-in as well.
on_service login 'no one!' >/dev/null 2>&1
out=$(on_service page "$work/page.html" --image 1 tag --tags "after logout" 2>"$work/page.err"); code=$?
check "... and so after a refused name" \
  bash -c '[ "$1" = 1 ] && grep -q "registration prompt" "$2"' _ "$code" "$work/page.err"
check "nothing was sent after the logout" bash -c '! grep -q "field:tags=after%20logout" "$1"' _ "$service_log"

# --- no service ------------------------------------------------------------------------------
closed=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
tav --service "127.0.0.1:$closed" login ann >/dev/null 2>"$work/login.err"; code=$?
check "login without a service exits 3, saying so" \
  bash -c '[ "$1" = 3 ] && grep -q "^tavlora: the service could not be reached (connection refused)" "$2"' \
  _ "$code" "$work/login.err"

finish
