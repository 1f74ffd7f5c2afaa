#!/usr/bin/env bash
# The run list, the statement screen and the search as the real window shows them: the desktop
# executable in a virtual display, over a data folder in which the service read a
# generated statement; its page driven through the accessibility tree as a person
# would reach it. Each screen is kept as a screenshot at the window's own size and
# at 1000x700, and each must show the page (not a blank or one-colour window) and fit
# the window (nothing beyond its right edge, every field's value whole); then
# the search finds the statement's row by its payee and a word of its description,
# and names the statement as its tab does.
# Usage: screens_e2e.sh <sheafwright> <output folder>, with COBBLEWHISTLE and
# SAMPLE_STATEMENT naming the programs. Exit 77: a tool is missing.
set -uo pipefail

BIN=$(readlink -f "${1:?the sheafwright executable}")
OUT=${2:?an output folder}
HERE=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/desktop/window_session.sh
source "$HERE/window_session.sh"
window_preflight xvfb-run dbus-run-session openbox wmctrl xdotool import convert curl jq npx
window_display SCREENS_E2E_DISPLAY 160
window_workspace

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
# The run is a client's, its first row coded with the supplier paid: the search
# finds the row by that name and a word of its description.
api() {
  local method=$1 path=$2
  shift 2
  curl -sf -X "$method" -H "Origin: $API" -H 'Content-Type: application/json' "$@" "$API$path"
}
CLIENT=$(api POST /api/clients -d '{"name": "Window Joinery"}' | jq -r .id)
api PUT "/api/runs/$RUN_ID/client" -d "{\"client_id\": \"$CLIENT\"}" > /dev/null
# The starter chart, so that the statement screen shows its coding grid.
require "the client has the starter chart" api POST "/api/clients/$CLIENT/chart/starter" -d '' -o /dev/null
STATEMENT=$(jq -r '.statements[0].document_ref' "$WORK/run.json")
jq -n --arg ref "$STATEMENT" '{statement: $ref, codes: {"0": {account: "Office Supplies", payee: "Westbrook Timber Supply"}}}' \
  > "$WORK/codes.json"
require "the first row is coded with its payee" api PUT "/api/runs/$RUN_ID/codes" -d @"$WORK/codes.json" -o /dev/null
# A word of the first row's description, for the search.
WORD=$(grep -oE '[A-Za-z]{4,}' <<< "$ROW" | head -1)
kill -TERM "$SERVICE"
wait "$SERVICE"

echo "== the window"
window_open
at_size() {
  xdotool windowsize "$(window_of)" "$1" "$2"
  sleep 1
}

require "the run list names the statement's file" page wait "Runs" "window-statement.pdf"
check "the run list is shown in the window" screenshot window-runs.png
check "it fits the window" page fits
at_size 1000 700
check "the run list is shown at 1000x700" screenshot window-runs-1000x700.png
check "it fits at 1000x700" page fits
at_size 1360 880

require "the run is opened from its line" page follow link "window-statement.pdf"
require "the statement screen shows its tab and its rows" page wait "window-statement.pdf" "$ROW"
check "the statement screen is shown in the window" screenshot window-statement.png
check "it fits the window, the coding grid's account whole" page fits
at_size 1000 700
check "the statement screen still shows its rows at 1000x700" page wait "$ROW"
check "the statement screen is shown at 1000x700" screenshot window-statement-1000x700.png
require "the coding grid is reached by its skip link" page press link "Skip to Coding"
check "the coding grid shows its rows" page wait "Rows and their accounts" "Account and suggestion"
check "the coding grid is shown at 1000x700" screenshot window-coding-1000x700.png
check "it fits at 1000x700, the account whole" page fits

at_size 1360 880
require "the search screen is opened" page press link "Search"
require "the client is chosen" page choose "Client to search" "Window Joinery"
wmctrl -i -a "$(window_of)"
require "a first word is typed" page type "Search for" "Timber"
# Typing again replaces what the field held, as a person selecting it and typing would.
require "the payee and a word of the row are typed in its place" page type "Search for" "Westbrook $WORD"
require "the search is asked for" page press "push button" "Search"
check "the hit names the row with its payee" page wait "Row 1: $ROW" "payee Westbrook Timber Supply"
check "the hit is named as the statement's tab is, by its file first" page wait "window-statement.pdf · "
check "the search screen is shown in the window" screenshot window-search.png
check "it fits the window" page fits
check "the hit is opened by its name" page follow link "window-statement.pdf · "
check "the hit opens its statement" page wait "Skip to Coding" "$ROW"

wmctrl -c Sheafwright
is_gone() { ! kill -0 "$APP" 2> /dev/null || [ "$(ps -o stat= -p "$APP")" = Z ]; }
wait_for is_gone || fail "closing the window ends the desktop process"
finish
