#!/usr/bin/env bash
# The benchmark scripts clean up after themselves: bench/cli_overhead with
# two pairs and bench/run's smoke run leave no process of their profiles,
# prefixes, displays or services running, and the working tree as it was.
# Each runs with a temporary folder of its own; everything it starts
# inherits that folder in its environment, which is how what is left of it
# is found. Not a timed test: it checks processes and files only.
set -uo pipefail
source "$(dirname "$0")/cli_support.sh"

# The processes whose environment names the folder (as TMPDIR, or as a
# prefix, profile or display below it).
processes_of() {
  local file pid
  for file in /proc/[0-9]*/environ; do
    grep -q -z "^[A-Za-z_][A-Za-z0-9_]*=$1\(/\|$\)" "$file" 2>/dev/null || continue
    pid=${file#/proc/}; pid=${pid%/environ}
    echo "$pid $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
  done
}
# What git sees of the tree, and the bench's own results.
tree_state() {
  git -C "$root" status --porcelain --untracked-files=all
  git -C "$root" diff HEAD --binary | sha256sum
  sha256sum "$root"/bench/results.* 2>/dev/null
}
before=$(tree_state)

# Runs a bench script with its own temporary folder: runs NAME COMMAND...
runs() {
  local name=$1; shift
  mkdir -p "$work/$name"
  TMPDIR=$work/$name "$@" >"$work/$name.out" 2>&1
}

runs overhead bash "$root/bench/cli_overhead" 2; code=$?
check "cli_overhead with two pairs prints their medians" \
  bash -c '[ "$1" = 0 ] && grep -q "^median of 2 pairs: status" "$2"' _ "$code" "$work/overhead.out"
left=$(processes_of "$work/overhead")
check "... and leaves no process of its profile running" test -z "$left"
[ -z "$left" ] || echo "$left"

runs run python3 "$root/bench/run" --smoke; code=$?
check "bench/run --smoke prints its table with the targets" \
  bash -c '[ "$1" = 0 ] && grep -q "^| comparison .* | target | holds | note |$" "$2" &&
           grep -q "^| small upload within the linger, whole command vs curl process | .* | A <= 0.08 s | " "$2" &&
           grep -q "^| 2 photos of .*, thumbnails on, whole command vs curl process | " "$2"' \
  _ "$code" "$work/run.out"
left=$(processes_of "$work/run")
check "... and leaves no process of its profile, display or services running" test -z "$left"
[ -z "$left" ] || echo "$left"
check "... nor its work folder" test -z "$(find "$work/run" -mindepth 1 -maxdepth 1 -name 'tavlora-bench.*')"

check "the working tree is unchanged" test "$(tree_state)" = "$before"
[ $failures = 0 ] || { tail -n 20 "$work/overhead.out" "$work/run.out"; }
finish
