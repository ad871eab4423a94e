# What the command-line tests share: a work folder and a profile of their
# own (stopped and removed at exit), a check that counts failures, stand-in
# services started with extra options, and the profile's running processes.
# Sourced by each test script, which ends with `finish`.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
services=()
cleanup() {
  for pid in "${services[@]}"; do kill "$pid" 2>/dev/null; done
  # Every profile a test made here, not only its main one: a kept set-up
  # outlives the folder it was made in.
  local kept
  for kept in "$work"/*/linger; do
    [ -d "$kept" ] && "$root/tavlora" --profile "${kept%/linger}" stop 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
check() {  # check DESCRIPTION COMMAND...
  local what=$1; shift
  if "$@"; then echo "ok   $what"; else echo "FAIL $what"; failures=$((failures + 1)); fi
}
tav() { "$root/tavlora" --profile "$work/profile" "$@"; }
now() { date +%s.%N; }
seconds_since() { python3 -c 'import sys, time; print(round(time.time() - float(sys.argv[1]), 1))' "$1"; }
less_than() { python3 -c 'import sys; sys.exit(not float(sys.argv[1]) < float(sys.argv[2]))' "$1" "$2"; }

# Starts a stand-in service with extra options; sets $port and $service_log.
start_service() {
  local id=$RANDOM
  service_log=$work/requests.$id.log
  "$root/build/native/tavlora-service" --port 0 --port-file "$work/port.$id" \
    --store "$work/store.$id" --log "$service_log" "$@" >/dev/null 2>&1 &
  services+=($!)
  service_pid=$!
  for _ in $(seq 200); do [ -s "$work/port.$id" ] && break; sleep 0.025; done
  port=$(cat "$work/port.$id")
}

# Processes still running in the profile's Wine prefix.
prefix_processes() {
  grep -l -z -x "WINEPREFIX=$1/wine" /proc/[0-9]*/environ 2>/dev/null | wc -l
}

# Prints the count and fails the script when a check failed.
finish() {
  echo "$failures failed"
  [ "$failures" = 0 ]
}
