#!/usr/bin/env bash
# The profile's data under a full disk: profiles on small tmpfs mounts of
# their own, filled up with a file or too small for a Wine prefix. The
# history a command wrote is on disk when it exits 0, a set-up that met a
# full disk is made by the next command once there is room, and a working
# profile's history and settings outlive the checks and repairs of its
# prefix. Needs root for the mounts.
set -uo pipefail
source "$(dirname "$0")/cli_support.sh"

if ! { mkdir -p "$work/probe" && mount -t tmpfs -o size=1m tmpfs "$work/probe" &&
       umount "$work/probe"; }; then
  echo "FAIL cannot mount a tmpfs here (this test needs root): nothing was checked"
  exit 1
fi

mounts=()
# Mounts a tmpfs of SIZE at DIR.
disk() { mkdir -p "$1" && mount -t tmpfs -o "size=$2" tmpfs "$1" && mounts+=("$1"); }
fill() { dd if=/dev/zero of="$1/fill" bs=1M status=none 2>/dev/null; }
profile_cleanup() {
  local mount
  for mount in ${mounts[@]+"${mounts[@]}"}; do
    "$root/tavlora" --profile "$mount/profile" stop 2>/dev/null
    umount "$mount" 2>/dev/null || umount -l "$mount"
  done
  cleanup
}
trap profile_cleanup EXIT

start_service
big=$work/big
disk "$big" 800m || exit 1
on_big() { "$root/tavlora" --profile "$big/profile" --service "127.0.0.1:$port" "$@"; }
entries() { on_big history | wc -l; }
user_reg=$big/profile/wine/user.reg

# --- history on disk as soon as the command ends --------------------------------
on_big upload examples/sample.png >/dev/null 2>&1; code=$?
check "the first upload exits 0" test "$code" = 0
link=$(on_big history | sed -n 1p | tr '\t' '\n' | sed -n 's/^image_link=//p')
check "its history is in user.reg before Wine ends" grep -qF "\"history(0).image_link\"=\"$link\"" "$user_reg"
check "set linkStyle 1" grep -qx 'linkStyle 1' <<<"$(on_big set linkStyle 1)"

# --- uploads onto the full disk: on disk, or exit 1 naming the disk --------------
fill "$big"
on_big upload examples/sample.png examples/landscape.jpg >/dev/null 2>"$work/full.err"; code=$?
on_big stop
rm -f "$big/fill"
after=$(entries)
check "uploads on a full disk exit 1, or their history outlives the end of Wine" \
  bash -c '[ "$1" = 1 ] || { [ "$1" = 0 ] && [ "$2" = 3 ]; }' _ "$code" "$after"
check "the message names the full disk" \
  grep -qF "tavlora: the disk of $big/profile/wine is full: the upload history is not on disk" "$work/full.err"

# Space came back before the end of Wine: the next save has all of it.
fill "$big"
on_big upload examples/sample.png >/dev/null 2>&1
rm -f "$big/fill"
on_big stop
check "history kept by Wine is written once space is back" test "$(entries)" = $((after + 1))

# --- a prefix made before its set-up left a mark: kept when Wine starts in it ----
count=$(entries)
on_big stop
rm -f "$big/profile/wine/.tavlora-made"
touch "$big/profile/wine/drive_c/kept"
on_big history >/dev/null 2>"$work/legacy.err"; code=$?
check "a working prefix without the mark counts as whole" test "$code" = 0 -a -f "$big/profile/wine/drive_c/kept"
check "... and says nothing" test ! -s "$work/legacy.err"
check "... and keeps its history" test "$(entries)" = "$count"

# --- a broken prefix with history: made again, the history and settings kept -----
on_big stop
rm -f "$big/profile/wine/.tavlora-made" "$big/profile/wine/drive_c/windows/system32/kernel32.dll"
out=$(on_big history 2>"$work/broken.err"); code=$?
check "a prefix Wine does not start in is made again" test "$code" = 0
check "... saying so, with its history" \
  grep -qF "tavlora: Wine does not start in the prefix $big/profile/wine (half made, as by a set-up cut short): making it again, with the upload history it held" "$work/broken.err"
check "... and its history is all there" test "$(grep -c image_link= <<<"$out")" = "$count"
check "... and the settings" grep -qx 'linkStyle 1' <<<"$(on_big get linkStyle)"
on_big stop
check "... also after the end of Wine" test "$(entries)" = "$count"

# --- a first set-up on a disk too small for a prefix ------------------------------
small=$work/small
disk "$small" 300m || exit 1
on_small() { "$root/tavlora" --profile "$small/profile" "$@"; }
on_small history >/dev/null 2>"$work/small.err"; code=$?
check "a set-up on a disk too small exits 1" test "$code" = 1
check "... naming the prefix and its disk" \
  grep -q "^tavlora: the Wine prefix $small/profile/wine could not be made ([0-9]* MB free on its disk" "$work/small.err"
check "... and leaves no half-made prefix" test ! -e "$small/profile/wine" -a ! -e "$small/profile/wine.making"
mount -o remount,size=1g "$small"
on_small history >/dev/null 2>&1; code=$?
check "once there is room, the next command makes it" test "$code" = 0
on_small stop

# --- a prefix half made by Wine's own set-up on a full disk, as one made
# before its set-up was renamed into place ------------------------------------------
rm -rf "$small/profile/wine"
mount -o remount,size=300m "$small"
mkdir -p "$small/profile/wine"
WINEPREFIX=$small/profile/wine WINEARCH=win32 WINEDEBUG=-all wineboot -i >/dev/null 2>&1
WINEPREFIX=$small/profile/wine wineserver -w
mount -o remount,size=1g "$small"
on_small history >/dev/null 2>"$work/half.err"; code=$?
check "a half-made prefix is made again once there is room" test "$code" = 0
check "... saying so" grep -qF "tavlora: Wine does not start in the prefix $small/profile/wine" "$work/half.err"

finish
