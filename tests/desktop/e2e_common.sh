# What the desktop's end-to-end scripts share, sourced once WORK is made and each
# script's own cleanup is trapped: the step report, the wait, a per-user world of
# the test's own, and WebKit's sandbox where the machine can make one.

FAILED=0
pass() { echo "ok: $(date +%T) $*"; }
fail() {
  echo "FAILED: $*"
  FAILED=1
}
check() {
  local what=$1
  shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}
# Waits up to 60 s for a command to succeed.
wait_for() {
  local tries=0
  until "$@" > /dev/null 2>&1; do
    tries=$((tries + 1))
    [ "$tries" -ge 120 ] && return 1
    sleep 0.5
  done
}

# Starts the window manager and waits for it to answer; its output stays in the
# output folder, and a manager that died at start is started once more, so a
# failure here says why instead of only that it happened.
start_window_manager() {
  local attempt
  for attempt in 1 2; do
    openbox > "$OUT/openbox-$attempt.out" 2>&1 &
    WM=$!
    PIDS+=("$WM")
    if wait_for wmctrl -m; then return 0; fi
    echo "openbox (attempt $attempt) did not answer$(kill -0 "$WM" 2> /dev/null || echo ' and has exited'); it printed:"
    sed 's/^/  /' "$OUT/openbox-$attempt.out"
    kill "$WM" 2> /dev/null
  done
  echo "the display: DISPLAY=${DISPLAY:-} XAUTHORITY=${XAUTHORITY:-}"
  return 1
}

# A fresh per-user world: nothing of the person running the tests is read or written.
export HOME=$WORK/home XDG_DATA_HOME=$WORK/data XDG_CONFIG_HOME=$WORK/config XDG_CACHE_HOME=$WORK/cache
export XDG_RUNTIME_DIR=$WORK/runtime
unset LOCALAPPDATA
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
LOG=$XDG_DATA_HOME/Sheafwright/logs/sheafwright.log

# WebKit's web process runs in a bubblewrap sandbox; where the machine cannot
# make one (a container without user namespaces), the test turns it off.
if ! bwrap --unshare-all --ro-bind / / true > /dev/null 2>&1; then
  echo "note: WebKit's sandbox cannot start on this machine; this test turns it off"
  export WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1
fi
