# What the tests of ./tavlora serve share (sourced after cli_support.sh):
# serve started in a process group of its own, as a terminal runs it, and
# what it printed on its start.

# serve_start [OPTIONS...]: starts `./tavlora [OPTIONS] serve` on the test's
# profile and waits for its proxy line; sets $serve (its process id, which
# leads its group), $proxy (127.0.0.1:PORT) and $serve_out (its stdout).
# Fails when it ends, or says nothing, first.
serve_runs=0
serve_start() {
  serve_runs=$((serve_runs + 1))
  serve_out=$work/serve.$serve_runs.out
  serve_err=$work/serve.$serve_runs.err
  rm -f "$work/serve.pipe"
  mkfifo "$work/serve.pipe"
  # SIGINT as a terminal sends it: not ignored, as a background job's is.
  env --default-signal=INT setsid "$root/tavlora" --profile "$work/profile" "$@" serve >"$work/serve.pipe" 2>"$serve_err" &
  serve=$!
  services+=("$serve")
  local line from_serve
  proxy=""
  exec {from_serve}<"$work/serve.pipe"
  : >"$serve_out"
  while IFS= read -r -t 120 -u "$from_serve" line; do
    printf '%s\n' "$line" >>"$serve_out"
    case $line in "proxy "*) proxy=${line#proxy }; break ;; esac
  done
  # The rest of what it says, as it says it.
  cat <&"$from_serve" >>"$serve_out" &
  exec {from_serve}<&-
  [ -n "$proxy" ]
}

# serve_end SIGNAL: sends the signal to serve's process group, as a
# terminal does, and sets $serve_status to its exit status.
serve_end() {
  kill "-$1" -- "-$serve" 2>/dev/null
  serve_status=0
  wait "$serve" || serve_status=$?
}

# The service process that serve runs, as the profile names it.
served_pid() { local pid _; read -r pid _ 2>/dev/null <"$work/profile/serve/process" && echo "$pid"; }
