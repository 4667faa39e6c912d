# Sourced by the scripts that show the program's windows (they need Xvfb and xdotool):
# start_virtual_display starts Xvfb on the first free display number from KOLMIRT_XVFB_FIRST
# (default 141) on, so that it meets no display of another program, and sets display
# (":<number>") and xvfb_pid. The caller stops it by that process id.
start_virtual_display() {
  local log=$1 first=${KOLMIRT_XVFB_FIRST:-141} n
  display=
  xvfb_pid=
  for ((n = first; n < first + 50; n++)); do
    [ -e "/tmp/.X$n-lock" ] && continue
    # Never reset: a server that resets when its last client leaves (the readiness check
    # below) refuses a client that comes a moment later.
    Xvfb ":$n" -noreset -nolisten tcp -screen 0 1280x800x24 >"$log" 2>&1 &
    xvfb_pid=$!
    # Ready once a client gets through, and ours once the lock names our server: the number
    # may have been taken by another program a moment before.
    for _ in $(seq 100); do
      kill -0 "$xvfb_pid" 2>/dev/null || break
      if [ "$(cat "/tmp/.X$n-lock" 2>/dev/null | tr -d '[:space:]')" = "$xvfb_pid" ] &&
        DISPLAY=:$n xdotool getdisplaygeometry >/dev/null 2>&1; then
        display=:$n
        return 0
      fi
      sleep 0.1
    done
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
  done
  return 1
}
