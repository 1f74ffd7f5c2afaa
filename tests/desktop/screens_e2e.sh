#!/usr/bin/env bash
# The run list and the statement screen as the real window shows them: the desktop
# executable in a virtual display, over a data folder in which the service read a
# generated statement; its page driven through the accessibility tree as a person
# would reach it. Each screen is kept as a screenshot at the window's own size and
# at 1000x700, and each must show the page (not a blank or one-colour window).
# Usage: screens_e2e.sh <sheafwright> <output folder>, with COBBLEWHISTLE and
# SAMPLE_STATEMENT naming the programs. Exit 77: a tool is missing.
set -uo pipefail

BIN=$(readlink -f "${1:?the sheafwright executable}")
OUT=${2:?an output folder}
HERE=$(cd "$(dirname "$0")" && pwd)
FRONTEND=$HERE/../../frontend
# Debian's Python, where the accessibility bindings are installed.
PY=/usr/bin/python3
BUS_LAUNCHER=/usr/libexec/at-spi-bus-launcher

for tool in xvfb-run dbus-run-session openbox wmctrl xdotool import convert curl jq npx; do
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

if [ -z "${SCREENS_E2E_DISPLAY:-}" ]; then
  mkdir -p "$OUT"
  exec env SCREENS_E2E_DISPLAY=1 dbus-run-session -- \
    xvfb-run -a -n 160 -s "-screen 0 1600x1000x24" bash "$0" "$BIN" "$OUT" 2> >(grep -v 'Failed to set fd limit' >&2)
fi

WORK=$(mktemp -d)
PIDS=()
cleanup() {
  local pid
  for pid in "${PIDS[@]}"; do kill "$pid" 2> /dev/null; done
  for pid in "${PIDS[@]}"; do wait "$pid" 2> /dev/null; done
  rm -rf "$WORK"
}
trap cleanup EXIT

# shellcheck source=tests/desktop/e2e_common.sh
source "$HERE/e2e_common.sh"
DATA=$XDG_DATA_HOME/Sheafwright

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
  [ "$FAILED" != 0 ] && [ -n "${APP:-}" ] && kill -0 "$APP" 2> /dev/null &&
    "$PY" "$HERE/e2e_window.py" "$APP" tree > "$OUT/last-page.txt" 2> /dev/null
  [ -f "$LOG" ] && cp "$LOG" "$OUT/sheafwright.log"
  [ "$FAILED" = 0 ] && echo "all passed"
  exit "$FAILED"
}

require "the window manager started" start_window_manager
"$BUS_LAUNCHER" --launch-immediately > "$OUT/at-spi-bus.out" 2>&1 &
PIDS+=($!)

echo "== a statement read into the desktop's data folder"
"$SAMPLE_STATEMENT" "$WORK/window-statement.pdf" > /dev/null
require "the interface was built" bash -c "cd '$FRONTEND' && npm_config_update_notifier=false \
  npx vite build --outDir '$WORK/built/frontend/dist' --emptyOutDir --logLevel error"
PORT=$("$PY" -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
API=http://127.0.0.1:$PORT
QZ_PORT=$PORT QZ_DATA_DIR=$DATA "$COBBLEWHISTLE" serve > "$OUT/service.out" 2>&1 &
SERVICE=$!
PIDS+=("$SERVICE")
require "the service answers" wait_for curl -sf "$API/api/health"
curl -sf -X POST -H "Origin: $API" -F "files=@$WORK/window-statement.pdf" -F currency=CAD "$API/api/runs" > /dev/null
run_done() { curl -sf "$API/api/runs" | jq -e '.runs[0].status == "done"' > /dev/null; }
require "the service read the statement" wait_for run_done
RUN_ID=$(curl -sf "$API/api/runs" | jq -r '.runs[0].run_id')
curl -sf "$API/api/runs/$RUN_ID" > "$WORK/run.json"
# The first row's printed description: the statement screen shows it among the rows.
ROW=$(jq -r '.statements[0].rows[0].description.value' "$WORK/run.json")
passes() { jq -e '.statements[0].disposition == "PASS"' "$WORK/run.json" > /dev/null; }
require "the statement passes" passes
kill -TERM "$SERVICE"
wait "$SERVICE"

echo "== the window"
CW_SOURCE_DIR=$WORK/built "$BIN" > "$OUT/sheafwright.out" 2>&1 &
APP=$!
PIDS+=("$APP")
window_of() { xdotool search --onlyvisible --pid "$APP" --name '^Sheafwright$' | head -1; }
has_window() { [ -n "$(window_of)" ]; }
require "the window opened" wait_for has_window
page() { "$PY" "$HERE/e2e_window.py" "$APP" "$@"; }
# A screenshot of the window, kept, that holds a page: enough different greys and
# no single colour over nearly all of it.
screenshot() {
  xdotool mousemove 1599 999
  sleep 0.5
  import -window "$(window_of)" "$OUT/$1" || return 1
  local spread colours
  spread=$(convert "$OUT/$1" -colorspace Gray -format '%[fx:standard_deviation]' info:)
  colours=$(convert "$OUT/$1" -format '%k' info:)
  echo "   $1: $(identify -format '%wx%h' "$OUT/$1"), grey spread $spread, $colours colours"
  awk -v s="$spread" -v c="$colours" 'BEGIN { exit !(s > 0.05 && c > 64) }'
}
at_size() {
  xdotool windowsize "$(window_of)" "$1" "$2"
  sleep 1
}

require "the run list names the statement's file" page wait "Runs" "window-statement.pdf"
check "the run list is shown in the window" screenshot window-runs.png
at_size 1000 700
check "the run list is shown at 1000x700" screenshot window-runs-1000x700.png
at_size 1360 880

require "the run is opened from its line" page follow link "window-statement.pdf"
require "the statement screen shows its tab and its rows" page wait "window-statement.pdf" "$ROW"
check "the statement screen is shown in the window" screenshot window-statement.png
at_size 1000 700
check "the statement screen still shows its rows at 1000x700" page wait "$ROW"
check "the statement screen is shown at 1000x700" screenshot window-statement-1000x700.png

wmctrl -c Sheafwright
is_gone() { ! kill -0 "$APP" 2> /dev/null || [ "$(ps -o stat= -p "$APP")" = Z ]; }
wait_for is_gone || fail "closing the window ends the desktop process"
finish
