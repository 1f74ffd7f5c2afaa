#!/usr/bin/env bash
# The desktop executable end to end, in a virtual display with a window manager:
# launch, cookie and route order proven by a diagnostics report that reaches a
# stand-in support service; the guard's refusals; a second start; closing the
# window, SIGTERM and SIGHUP; quitting while a scan is read by OCR; an empty interface
# folder; no display at all.
# Usage: e2e.sh <sheafwright> <output folder>. Exit 77: a tool is missing.
set -uo pipefail

BIN=$(readlink -f "${1:?the sheafwright executable}")
OUT=${2:?an output folder}
HERE=$(cd "$(dirname "$0")" && pwd)

for tool in xvfb-run openbox wmctrl xdotool import python3 curl ss jq; do
  if ! command -v "$tool" > /dev/null; then
    echo "SKIP: $tool is not installed (scripts/install-deps.sh installs it)"
    exit 77
  fi
done

if [ -z "${SHEAFWRIGHT_E2E_DISPLAY:-}" ]; then
  mkdir -p "$OUT"
  exec env SHEAFWRIGHT_E2E_DISPLAY=1 xvfb-run -a -n 120 -s "-screen 0 1600x1000x24" bash "$0" "$BIN" "$OUT"
fi

WORK=$(mktemp -d)
PIDS=()
cleanup() {
  for pid in "${PIDS[@]}"; do kill "$pid" 2> /dev/null; done
  rm -rf "$WORK"
}
trap cleanup EXIT

# shellcheck source=tests/desktop/e2e_common.sh
source "$HERE/e2e_common.sh"

# A developer's build serves <source>/frontend/dist: the fixture interface here.
mkdir -p "$WORK/interface/frontend/dist" "$WORK/empty/frontend/dist"
cp "$HERE/e2e_interface/index.html" "$HERE/e2e_interface/app.js" "$WORK/interface/frontend/dist/"
export CW_SOURCE_DIR=$WORK/interface

start_window_manager || fail "the window manager started"

python3 "$HERE/e2e_support.py" "$WORK/report.json" "$WORK/support.port" &
PIDS+=($!)
wait_for test -s "$WORK/support.port"
export SHEAFWRIGHT_TEST_SENDER=http://127.0.0.1:$(cat "$WORK/support.port")/report

start_app() {
  "$BIN" > "$OUT/$1.out" 2>&1 &
  APP=$!
  PIDS+=("$APP")
}
window_of() { xdotool search --onlyvisible --pid "$1" --name '^Sheafwright$' | head -1; }
has_window() { [ -n "$(window_of "$1")" ]; }
port_of() { ss -ltnpH | awk -v pid="pid=$1," 'index($0, pid) { split($4, at, ":"); print at[2]; exit }'; }
has_port() { [ -n "$(port_of "$1")" ]; }
activate() {
  wmctrl -i -a "$1"
  sleep 0.3
}
# The page's text, through select-all and copy in the window.
page_text() {
  local window
  window=$(window_of "$1")
  activate "$window"
  xdotool key --clearmodifiers ctrl+a ctrl+c
  sleep 0.3
  python3 "$HERE/e2e_clipboard.py"
}
# Every line given is a line of the page.
page_shows() {
  local text line
  text=$(page_text "$1")
  shift
  for line in "$@"; do grep -qxF "$line" <<< "$text" || return 1; done
}
# Status and body of a request without the secret.
refusal_of() { curl -s -o "$WORK/body" -w '%{http_code}' "$1"; }
is_refusal() {
  [ "$(refusal_of "$1")" = 403 ] && [ "$(cat "$WORK/body")" = '{"detail":"Not available."}' ] &&
    [ "$(stat -c %s "$WORK/body")" = 27 ]
}
ended_with() {
  # Never waits for ever: a copy still running after 60 s is killed and fails.
  if ! wait_for is_gone "$1"; then
    echo "  still running after 60 s"
    kill -KILL "$1"
  fi
  wait "$1"
  local code=$?
  [ "$code" = "$2" ] || echo "  exit code $code"
  [ "$code" = "$2" ]
}
is_gone() { ! kill -0 "$1" 2> /dev/null || [ "$(ps -o stat= -p "$1")" = Z ]; }
# Return in the box until it has closed: the box takes focus when it maps.
press_return_until_gone() {
  local tries=0
  while ! is_gone "$1" && [ "$tries" -lt 30 ]; do
    activate "$(window_of "$1")"
    xdotool key Return
    tries=$((tries + 1))
    sleep 1
  done
}
last_line_is() { tail -n 1 "$LOG" | grep -q " INFO sheafwright.desktop $1\$"; }

echo "== the self-test, without a display"
SELFTEST=$XDG_DATA_HOME/Sheafwright/logs/selftest.txt
mkdir -p "$WORK/tmp" "$WORK/no-models"
env -u DISPLAY TMPDIR="$WORK/tmp" "$BIN" --self-test > "$OUT/self-test.out" 2>&1
check "a healthy self-test exits 0" [ $? = 0 ]
check "it writes four passing lines" \
  bash -c "tr '\n' '|' < '$SELFTEST' | grep -Eqx 'sample_pdf ok\|text_layer ok pages=1\|ocr ok boxes=[0-9]+\|ocr_second_engine ok boxes=[0-9]+\|'"
env -u DISPLAY TMPDIR="$WORK/tmp" CW_MODELS_DIR="$WORK/no-models" "$BIN" --self-test > "$OUT/self-test-no-models.out" 2>&1
check "without the first engine's models the self-test exits 1" [ $? = 1 ]
check "its ocr line names OcrUnavailable, its cause and frames out to run_self_test" \
  grep -Eq '^ocr FAILED OcrUnavailable: .* \(caused by [A-Za-z]+: .*\) at .*run_self_test$' "$SELFTEST"
check "the second engine's line follows" bash -c "tail -n 1 '$SELFTEST' | grep -q '^ocr_second_engine '"
check "no temporary folder is left" [ -z "$(ls -A "$WORK/tmp")" ]
cp "$SELFTEST" "$OUT/selftest.txt"

echo "== the window, the report and the guard"
start_app first
FIRST=$APP
check "the window opened" wait_for has_window "$FIRST"
check "the service listens on a loopback port" wait_for has_port "$FIRST"
PORT=$(port_of "$FIRST")
check "the report reached the support service" wait_for test -s "$WORK/report.json"
check "the report carries the version" jq -e '.app_version == "0.1.2"' "$WORK/report.json"
check "the report's first tail line names its id" jq -e '.log_tail[0] | startswith("report_id=")' "$WORK/report.json"
REPORT_ID=$(jq -r '.log_tail[0] | sub("report_id="; "")' "$WORK/report.json")
check "the page shows the about data and the sent report's id" \
  wait_for page_shows "$FIRST" "Version 0.1.2 direct" "Report $REPORT_ID sent true"
check "the log names the sent report" grep -q "diagnostics_sent report_id=$REPORT_ID" "$LOG"
import -window root "$OUT/window.png" && pass "screenshot kept: $OUT/window.png"
check "/api/health without the secret is refused" is_refusal "http://127.0.0.1:$PORT/api/health"
check "the launch address with a wrong k is refused" is_refusal "http://127.0.0.1:$PORT/__desktop/launch?k=wrong"

echo "== a second start"
start_app second
SECOND=$APP
check "the second start shows its box" wait_for has_window "$SECOND"
sleep 1
import -window root "$OUT/already-open.png" && pass "screenshot kept: $OUT/already-open.png"
press_return_until_gone "$SECOND"
check "the second start ends with 0 after Return" ended_with "$SECOND" 0
env -u DISPLAY "$BIN" > "$OUT/third.out" 2>&1
check "without a display the box's text goes to standard error, exit 0" \
  grep -qx "Sheafwright: Sheafwright is already open." "$OUT/third.out"
check "the first instance keeps serving" is_refusal "http://127.0.0.1:$PORT/api/health"
check "the first window is still open" has_window "$FIRST"

echo "== the menu"
# F10 opens the window's menu: its first item is "Reconciliations", its last "Quit".
menu() {
  activate "$(window_of "$1")"
  xdotool key F10
  sleep 0.5
  shift
  xdotool key "$@"
}
report_moved_on() { [ "$(jq -r '.log_tail[0]' "$WORK/report.json")" != "report_id=$REPORT_ID" ]; }
menu "$FIRST" Down Return
check "Reconciliations loads the interface again on the cookie alone, and it sends a new report" \
  wait_for report_moved_on
check "the page shows the new report" \
  wait_for page_shows "$FIRST" "Report $(jq -r '.log_tail[0] | sub("report_id="; "")' "$WORK/report.json") sent true"

echo "== closing the window"
wmctrl -c Sheafwright
check "closing the window ends with 0" ended_with "$FIRST" 0
check "the log ends with stop" last_line_is stop

echo "== SIGTERM"
start_app terminated
check "the window opened again" wait_for has_window "$APP"
kill -TERM "$APP"
check "SIGTERM ends with 0" ended_with "$APP" 0
check "the log ends with stop" last_line_is stop

echo "== SIGHUP"
# A hang-up (the terminal the window was started from closing) ends it as SIGTERM does.
start_app hung_up
check "the window opened again" wait_for has_window "$APP"
kill -HUP "$APP"
check "SIGHUP ends with 0" ended_with "$APP" 0
check "the log ends with stop" last_line_is stop
check "the data folder's lock went with the process" \
  flock -n "$XDG_DATA_HOME/Sheafwright/Sheafwright.Desktop.SingleInstance.lock" true

echo "== the built interface"
# The interface of frontend/, built here so the test needs no earlier step.
mkdir -p "$WORK/built/frontend"
if (cd "$HERE/../../frontend" && npm_config_update_notifier=false npx vite build --outDir "$WORK/built/frontend/dist" --emptyOutDir --logLevel error); then
  pass "the interface was built"
else
  fail "the interface was built"
fi
CW_SOURCE_DIR=$WORK/built start_app built
check "the window opened on the built interface" wait_for has_window "$APP"
check "it shows the Runs screen, and the footer's health came through the guard" \
  wait_for page_shows "$APP" "Runs" "Clients" "Settings" \
  "Drop statements here (PDF, CSV, XLSX or a scan), several at once." "The service is running on this computer."
check "the page is not the service's 503 sentence" \
  bash -c "! grep -qF 'The interface has not been built' <<< \"\$1\"" _ "$(page_text "$APP")"
# A click in the page clears the selection the text was copied with.
xdotool mousemove --window "$(window_of "$APP")" 900 700 click 1
sleep 0.3
import -window root "$OUT/interface.png" && pass "screenshot kept: $OUT/interface.png"
check "the screenshot shows a drawn screen, not a blank one" \
  bash -c "[ \"\$(convert '$OUT/interface.png' -format %k info:)\" -gt 50 ]"
menu "$APP" Up Return
check "Quit ends with 0" ended_with "$APP" 0

echo "== a statement's page drawn by pdf.js in the window"
# A run made by the service alone over the desktop's data folder, then opened in
# the window: the page viewer must work under the service's policy in WebKit.
SERVICE=$(dirname "$BIN")/../app/cobblewhistle
SAMPLE=$(dirname "$BIN")/../tests/app/cli/make_sample_statement
if [ -x "$SERVICE" ] && [ -x "$SAMPLE" ]; then
  "$SAMPLE" "$WORK/march.pdf"
  SERVICE_PORT=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  QZ_PORT=$SERVICE_PORT QZ_DATA_DIR=$XDG_DATA_HOME/Sheafwright "$SERVICE" serve > "$OUT/service.out" 2>&1 &
  SERVICE_PID=$!
  PIDS+=("$SERVICE_PID")
  wait_for curl -sf "http://127.0.0.1:$SERVICE_PORT/api/health"
  curl -s -H "Origin: http://127.0.0.1:$SERVICE_PORT" -F "files=@$WORK/march.pdf" -F currency=CAD \
    "http://127.0.0.1:$SERVICE_PORT/api/runs" > "$WORK/created.json"
  run_done() { curl -s "http://127.0.0.1:$SERVICE_PORT/api/runs" | jq -e '.runs[0].status == "done"'; }
  check "the service read the statement" wait_for run_done
  kill -TERM "$SERVICE_PID"
  wait "$SERVICE_PID"
  CW_SOURCE_DIR=$WORK/built start_app viewer
  check "the window lists the run" wait_for page_shows "$APP" "Your runs"
  page_has() { page_text "$1" | grep -qF "$2"; }
  check "the run's label is shown" wait_for page_has "$APP" "march.pdf"
  # Past the six navigation links and the file picker: the run's own link.
  xdotool key --clearmodifiers Tab Tab Tab Tab Tab Tab Tab Tab Return
  check "the statement opens with its page drawn: pdf.js counted the pages" wait_for page_has "$APP" "Page 1 of 3"
  xdotool mousemove --window "$(window_of "$APP")" 900 700 click 1
  sleep 1
  import -window root "$OUT/statement.png" && pass "screenshot kept: $OUT/statement.png"
  # A web process that crashes is brought back on the page it showed; the window and
  # the service stay.
  web_processes_of() {
    ps -e -o pid=,ppid=,comm= | awk -v root="$1" '
      { parent[$1] = $2; name[$1] = $3 }
      END { for (p in name) if (name[p] ~ /^WebKitWebProces/)
              for (q = parent[p]; q > 1; q = parent[q]) if (q == root) { print p; break } }'
  }
  crashed=$(web_processes_of "$APP")
  check "the window has a web process of its own" test -n "$crashed"
  # The web engine handles SIGSEGV itself; a process killed outright is a crash to it.
  # shellcheck disable=SC2086
  [ -n "$crashed" ] && kill -KILL $crashed
  check "its crash is logged" wait_for grep -q "WARNING sheafwright.desktop web_process_ended reason=crashed" "$LOG"
  check "the statement is shown again, its page drawn" wait_for page_has "$APP" "Page 1 of 3"
  check "the window is still open" has_window "$APP"
  menu "$APP" Up Return
  check "Quit ends with 0" ended_with "$APP" 0
else
  fail "the service and the sample statement maker are built beside the window"
fi

echo "== quitting during an OCR run"
# The window's own page starts a run of a scanned statement through the service's
# API; quitting while it is read must end the process within 10 s, free the lock and
# leave the run to be recorded failed, as interrupted, at the next start.
INTERRUPTED="The service stopped before this finished. Upload the files again."
mkdir -p "$WORK/ocr-run/frontend/dist"
cp "$HERE/e2e_ocr_run/index.html" "$HERE/e2e_ocr_run/app.js" "$WORK/ocr-run/frontend/dist/"
if [ -x "$SAMPLE" ] && "$SAMPLE" "$WORK/scan.pdf" --scan; then
  pass "a scanned statement was made"
else
  fail "a scanned statement was made"
fi
processing_meta() { grep -l '"status": *"processing"' "$1"/Sheafwright/runs/*/meta.json 2> /dev/null | head -n 1; }
has_processing_run() { [ -n "$(processing_meta "$1")" ]; }
# Polls for at most 10 s; keeps the seconds it took in GONE_AFTER.
gone_within_10s() {
  local start=$SECONDS tries=0
  while ! is_gone "$1"; do
    tries=$((tries + 1))
    [ "$tries" -gt 40 ] && return 1
    sleep 0.25
  done
  GONE_AFTER=$((SECONDS - start))
}
was_interrupted() { jq -e --arg sentence "$INTERRUPTED" '.status == "failed" and .error == $sentence' "$1" > /dev/null; }
# $1: how the person quits (sigterm, close or menu).
quit_during_ocr_run() {
  local how=$1 data=$WORK/ocr-data-$1 meta code
  local LOG=$data/Sheafwright/logs/sheafwright.log
  mkdir -p "$data"
  cp "$WORK/scan.pdf" "$WORK/ocr-run/frontend/dist/statement.pdf"
  XDG_DATA_HOME=$data CW_SOURCE_DIR=$WORK/ocr-run COBBLEWHISTLE_OCR_CACHE=off start_app "ocr-$how"
  local running=$APP
  check "$how: the window opened" wait_for has_window "$running"
  check "$how: the page started a run and the service is reading it" wait_for has_processing_run "$data"
  meta=$(processing_meta "$data")
  # The next start finds no statement to read.
  rm -f "$WORK/ocr-run/frontend/dist/statement.pdf"
  case "$how" in
    sigterm) kill -TERM "$running" ;;
    close) wmctrl -c Sheafwright ;;
    menu) menu "$running" Up Return ;;
  esac
  if gone_within_10s "$running"; then
    pass "$how: the process is gone within 10 s (after ${GONE_AFTER} s)"
  else
    fail "$how: the process is gone within 10 s"
    kill -KILL "$running"
  fi
  wait "$running"
  code=$?
  check "$how: it ended with 0 (exit code $code)" [ "$code" = 0 ]
  check "$how: the log ends with stop" last_line_is stop
  check "$how: the run was still being read when the process ended" \
    bash -c "jq -e '.status == \"processing\"' '$meta' > /dev/null"
  XDG_DATA_HOME=$data CW_SOURCE_DIR=$WORK/ocr-run COBBLEWHISTLE_OCR_CACHE=off start_app "ocr-$how-again"
  check "$how: the next start opens the window and serves: the lock went with the process" \
    wait_for has_port "$APP"
  check "$how: the next start's page found no statement to read" wait_for page_shows "$APP" "No statement to read"
  check "$how: the next start did not say it was already open" \
    bash -c "! grep -q 'already open' '$OUT/ocr-$how-again.out'"
  check "$how: the run is recorded failed with the interrupted sentence" was_interrupted "$meta"
  menu "$APP" Up Return
  check "$how: Quit ends with 0" ended_with "$APP" 0
}
if [ -x "$SAMPLE" ]; then
  for how in sigterm close menu; do quit_during_ocr_run "$how"; done
fi

echo "== an empty interface folder"
CW_SOURCE_DIR=$WORK/empty start_app empty
check "the window shows the service's 503 sentence" \
  wait_for page_shows "$APP" '{"detail":"The interface has not been built. Run: cd frontend && npm run build"}'
import -window root "$OUT/no-interface.png" && pass "screenshot kept: $OUT/no-interface.png"
menu "$APP" Up Return
check "Quit ends with 0" ended_with "$APP" 0
check "the log ends with stop" last_line_is stop

echo "== no display"
env -u DISPLAY "$BIN" > "$OUT/no-display.out" 2>&1
check "without a display the exit code is 5" [ $? = 5 ]
check "window_failed is logged, then stop" \
  bash -c "tail -n 2 '$LOG' | sed 's/^[^ ]* [^ ]* //' | tr '\n' '|' | grep -qx 'ERROR sheafwright.desktop window_failed type=NoDisplayError|INFO sheafwright.desktop stop|'"
check "the window failure's text goes to standard error and names the missing display" grep -q "could not open its window because no display was found" "$OUT/no-display.out"

cp "$LOG" "$OUT/sheafwright.log"
if [ "$FAILED" = 0 ]; then echo "all passed"; fi
exit "$FAILED"
