# shellcheck shell=bash
# Sourced by the scripts that run the viewer or GL programs: a private X server on a
# free display number, and the wait for the viewer's window on it.

# Waits up to SECONDS for a mapped window titled TITLE (the viewer titles its window
# with its argv[0]) while process PID lives, and prints the window's id; fails with
# a message when the process ends first or no window comes in time.
wait_for_window() {
  local title=$1 pid=$2 seconds=$3 window
  local deadline=$((SECONDS + seconds))
  while [ "$SECONDS" -lt "$deadline" ]; do
    window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && { echo "$window"; return 0; }
    kill -0 "$pid" 2>/dev/null || { echo "$title ended before its window showed" >&2; return 1; }
    sleep 0.1
  done
  echo "no window titled $title within $seconds s" >&2
  return 1
}

# Starts a private Xvfb on a free display number; sets DISPLAY and XVFB_PID.
# -noreset, as the tests' own servers have it: an idle server otherwise resets each
# time its last client leaves, as every window search does that polls before the
# viewer has connected. Its output goes nowhere, so that it never holds the
# caller's pipe open (ctest waits for that to close), and it gets TERM when this
# shell ends, even when no trap can run (SIGKILL).
start_xvfb() {
  local fdfile
  fdfile=$(mktemp)
  setpriv --pdeathsig TERM Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
    3>"$fdfile" </dev/null >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do
    [ -s "$fdfile" ] && break
    sleep 0.05
  done
  [ -s "$fdfile" ] || { echo "Xvfb did not start" >&2; rm -f "$fdfile"; return 1; }
  DISPLAY=":$(head -n1 "$fdfile")"
  export DISPLAY
  rm -f "$fdfile"
}

# Stops the Xvfb that start_xvfb started and waits until it is gone, so that its
# display number is free again when the caller goes on or ends.
stop_xvfb() {
  [ -n "${XVFB_PID:-}" ] || return 0
  kill "$XVFB_PID" 2>/dev/null || true
  wait "$XVFB_PID" 2>/dev/null || true
  XVFB_PID=
}
