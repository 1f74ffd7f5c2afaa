# What the scripts that drive the real window through its accessibility tree share:
# the tools they need, a session bus and display of their own, a work folder removed
# on exit, the window opened and looked at, and the steps that stop the test at once.
# Sourced with BIN, OUT and HERE set.

FRONTEND=$HERE/../../frontend
# Debian's Python, where the accessibility bindings are installed.
PY=/usr/bin/python3
BUS_LAUNCHER=/usr/libexec/at-spi-bus-launcher

# Exits 77 (skipped) when one of the named tools, the accessibility bus or the
# interface's packages is missing.
window_preflight() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" > /dev/null; then
      echo "SKIP: $tool is not installed (scripts/install-deps.sh installs it)"
      exit 77
    fi
  done
  if [ ! -x "$BUS_LAUNCHER" ] || ! "$PY" -c 'import gi; gi.require_version("Atspi", "2.0")' 2> /dev/null; then
    echo "SKIP: the accessibility bus or its Python bindings are not installed (scripts/install-deps.sh installs them)"
    exit 77
  fi
  if [ ! -d "$FRONTEND/node_modules" ]; then
    echo "SKIP: the interface's packages are not installed (the frontend_packages test installs them)"
    exit 77
  fi
}

# Runs the calling script once more in its own session bus (for the accessibility
# bus) and its own display, numbered from $2 so that scripts run side by side do not
# meet; the variable named $1 marks the second run.
window_display() {
  local mark=$1 first_display=$2
  [ -n "${!mark:-}" ] && return 0
  mkdir -p "$OUT"
  exec env "$mark=1" dbus-run-session -- \
    xvfb-run -a -n "$first_display" -s "-screen 0 1600x1000x24" bash "$0" "$BIN" "$OUT" \
    2> >(grep -v 'Failed to set fd limit' >&2)
}

# The work folder, removed with every process the script started when it exits, and
# a per-user world inside it (e2e_common.sh); DATA is the window's data folder.
window_workspace() {
  WORK=$(mktemp -d)
  PIDS=()
  trap cleanup EXIT
  # shellcheck source=tests/desktop/e2e_common.sh
  source "$HERE/e2e_common.sh"
  DATA=$XDG_DATA_HOME/Sheafwright
}
cleanup() {
  local pid
  for pid in "${PIDS[@]}"; do kill "$pid" 2> /dev/null; done
  for pid in "${PIDS[@]}"; do wait "$pid" 2> /dev/null; done
  rm -rf "$WORK"
}

# The window of $BIN over the built interface, its NAME=value arguments added to its
# environment: APP is its process, window_of its X window, page asks the accessibility
# helper about its page.
window_open() {
  env "$@" CW_SOURCE_DIR="$WORK/built" "$BIN" > "$OUT/sheafwright.out" 2>&1 &
  APP=$!
  PIDS+=("$APP")
  require "the window opened" wait_for has_window
}
window_of() { xdotool search --onlyvisible --pid "$APP" --name '^Sheafwright$' | head -1; }
has_window() { [ -n "$(window_of)" ]; }
page() { "$PY" "$HERE/e2e_window.py" "$APP" "$@"; }
# A screenshot of the window, kept, that holds a page: enough different greys and no
# single colour over nearly all of it, the pointer off the page so no hover colours
# it. The page's tree is there a moment before the window first paints it, so a blank
# picture is taken again, for up to 10 s.
screenshot() {
  xdotool mousemove 1599 999
  sleep 0.5
  local spread colours tries
  for tries in $(seq 20); do
    import -window "$(window_of)" "$OUT/$1" || return 1
    spread=$(convert "$OUT/$1" -colorspace Gray -format '%[fx:standard_deviation]' info:)
    colours=$(convert "$OUT/$1" -format '%k' info:)
    awk -v s="$spread" -v c="$colours" 'BEGIN { exit !(s > 0.05 && c > 64) }' && break
    sleep 0.5
  done
  echo "   $1: $(identify -format '%wx%h' "$OUT/$1"), grey spread $spread, $colours colours"
  awk -v s="$spread" -v c="$colours" 'BEGIN { exit !(s > 0.05 && c > 64) }'
}

# Stops the test at once: what follows would only fail for the same reason.
require() {
  local what=$1
  shift
  if "$@"; then
    pass "$what"
  else
    fail "$what"
    finish
  fi
}
finish() {
  # What the window showed when a step failed.
  [ "$FAILED" != 0 ] && [ -n "${APP:-}" ] && kill -0 "$APP" 2> /dev/null &&
    "$PY" "$HERE/e2e_window.py" "$APP" tree > "$OUT/last-page.txt" 2> /dev/null
  [ -f "$LOG" ] && cp "$LOG" "$OUT/sheafwright.log"
  [ "$FAILED" = 0 ] && echo "all passed"
  exit "$FAILED"
}
