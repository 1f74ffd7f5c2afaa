#!/usr/bin/env bash
# What the real window says, as a person hears it through the accessibility tree: a run
# the previous process never finished is read again, its photo too, with the currency
# given at upload; a statement a cent off says its check does not agree in words, and a
# statement after another names it as its tab does, never by its reference; the GST/HST
# paper names its rows and statements; an invoice that does not add up says why; the
# run list names each run by its file and account; a code change and a deletion the
# period lock refuses say which month is locked or where it is reopened; a scan that
# gives no row, tilted or at 75 dpi, says so, asks for a scan at 200 to 300 dpi,
# says it was read by OCR and shows the currency chosen at upload; a figure printed
# again a cent off is lit on its page when the finding is followed; the question
# before a deletion takes the focus and Escape keeps the run; a statement without its
# currency says only that, names its layout and passes once CAD is chosen; a photo is
# asked to be taken again; rows coded to an account a new chart lacks are counted alike
# by the grid and the GST/HST paper; a batch is titled by what it holds and its duplicate
# question fits. Screens are kept at 1000x700, each fitting the window.
# Usage: words_e2e.sh <sheafwright> <output folder>, with COBBLEWHISTLE, SAMPLE_STATEMENT
# and SAMPLE_INVOICE naming the programs. Exit 77: a tool is missing.
set -uo pipefail

BIN=$(readlink -f "${1:?the sheafwright executable}")
OUT=${2:?an output folder}
HERE=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/desktop/window_session.sh
source "$HERE/window_session.sh"
window_preflight xvfb-run dbus-run-session openbox wmctrl xdotool import curl jq npx
window_display WORDS_E2E_DISPLAY 180
window_workspace

require "the window manager started" start_window_manager
"$BUS_LAUNCHER" --launch-immediately > "$OUT/at-spi-bus.out" 2>&1 &
PIDS+=($!)

echo "== six runs and an invoice read into the desktop's data folder"
"$SAMPLE_STATEMENT" "$WORK/words-march.pdf" > /dev/null
"$SAMPLE_STATEMENT" "$WORK/words-april.pdf" --next-period > /dev/null
"$SAMPLE_STATEMENT" "$WORK/words-off.pdf" --one-cent-off > /dev/null
"$SAMPLE_STATEMENT" "$WORK/words-tilted.pdf" --tilted-scan > /dev/null
"$SAMPLE_STATEMENT" "$WORK/words-coarse.pdf" --coarse-scan > /dev/null
"$SAMPLE_STATEMENT" "$WORK/words-again.pdf" > /dev/null
# A photo beside it: what a phone gives of a page.
convert -size 800x240 xc:white -fill black -pointsize 18 -annotate +40+60 \
  "TD Canada Trust · Payment received · 84.12" -quality 85 "$WORK/words-receipt.jpg"
"$SAMPLE_STATEMENT" "$WORK/words-restated.pdf" --restated-off > /dev/null
# A card statement that prints everything but its currency, sent without one.
"$SAMPLE_STATEMENT" "$WORK/words-nocurrency.pdf" > /dev/null
"$SAMPLE_STATEMENT" "$WORK/words-florist.pdf" > /dev/null
require "the interface was built" bash -c "cd '$FRONTEND' && npm_config_update_notifier=false \
  npx vite build --outDir '$WORK/built/frontend/dist' --emptyOutDir --logLevel error"
PORT=$("$PY" -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
API=http://127.0.0.1:$PORT
QZ_PORT=$PORT QZ_DATA_DIR=$DATA "$COBBLEWHISTLE" serve > "$OUT/service.out" 2>&1 &
SERVICE=$!
PIDS+=("$SERVICE")
require "the service answers" wait_for curl -sf "$API/api/health"
upload() {
  local file form=()
  for file in "$@"; do form+=(-F "files=@$WORK/$file" -F currency=CAD); done
  curl -sf -X POST -H "Origin: $API" "${form[@]}" "$API/api/runs" > /dev/null
}
upload words-march.pdf words-april.pdf words-off.pdf
upload words-tilted.pdf words-coarse.pdf
upload words-again.pdf words-receipt.jpg
upload words-restated.pdf
upload words-florist.pdf
curl -sf -X POST -H "Origin: $API" -F "files=@$WORK/words-nocurrency.pdf" "$API/api/runs" > /dev/null
# The scan is read by OCR: longer than wait_for's minute on a busy machine.
wait_long() {
  local minute
  for minute in 1 2 3 4; do wait_for "$@" && return 0; done
  return 1
}
"$SAMPLE_INVOICE" "$WORK/words-invoice-off.pdf" --one-cent-off > /dev/null
BATCH=$(curl -sf -X POST -H "Origin: $API" -F "files=@$WORK/words-invoice-off.pdf" -F kind=invoice "$API/api/documents" |
  jq -r .batch_id)
batch_done() { curl -sf "$API/api/documents/$BATCH/progress" | jq -e '.status == "done"' > /dev/null; }
all_done() { curl -sf "$API/api/runs" | jq -e '(.runs | length) == 6 and all(.runs[]; .status == "done")' > /dev/null; }
require "the service read the six runs" wait_long all_done
require "the service read the invoice" wait_long batch_done
AGAIN=$(curl -sf "$API/api/runs" | jq -r '.runs[] | select(.first_file == "words-again.pdf") | .run_id')
THREE=$(curl -sf "$API/api/runs" | jq -r '.runs[] | select(.first_file == "words-march.pdf") | .run_id')
# The run of three statements is a British Columbia client's, every row coded G, the
# code that cannot tell whether the provincial sales tax is in the amount: the paper
# lists each reconciled row for a PST review, and leaves out the two statements of
# one period. February, where two of them end, is then locked.
api() {
  local method=$1 path=$2
  shift 2
  curl -sf -X "$method" -H "Origin: $API" -H 'Content-Type: application/json' "$@" "$API$path"
}
CLIENT=$(api POST /api/clients -d '{"name": "Words Bakery", "province": "BC"}' | jq -r .id)
EXPENSE=$(api POST "/api/clients/$CLIENT/chart/starter" -d '' |
  jq -r '[.accounts[] | select(.head | test("office|supplies"; "i"))][0].head // .accounts[0].head')
api PUT "/api/runs/$THREE/client" -d "{\"client_id\": \"$CLIENT\"}" > /dev/null
coded=0
for statement in $(curl -sf "$API/api/runs/$THREE" | jq -r '.statements[].document_ref'); do
  curl -sf "$API/api/runs/$THREE" | jq --arg ref "$statement" --arg account "$EXPENSE" \
    '{statement: $ref, clear: [], set: ([.statements[] | select(.document_ref == $ref) | .rows[]
      | {key: (.row_index | tostring), value: {account: $account, tax_code: "G", payee: null}}] | from_entries)}' \
    > "$WORK/codes.json"
  api PATCH "/api/runs/$THREE/codes" -d @"$WORK/codes.json" -o /dev/null && coded=$((coded + 1))
done
check "the three statements' rows are coded G" test "$coded" = 3
# Exported, so that the month can be locked.
check "the run is exported" curl -sf "$API/api/runs/$THREE/export?fmt=csv" -o /dev/null
require "February is locked" api POST "/api/workspace/clients/$CLIENT/months/2024-02/lock" -d '' -o /dev/null
# The same invoice dropped twice in a stationer's inbox: the second is asked about as a
# possible duplicate.
"$SAMPLE_INVOICE" "$WORK/words-dup.pdf" > /dev/null
STATIONER=$(api POST /api/clients -d '{"name": "Words Stationers Ltd.", "province": "ON"}' | jq -r .id)
curl -sf -X POST -H "Origin: $API" -F "files=@$WORK/words-dup.pdf" -F "files=@$WORK/words-dup.pdf;filename=words-dup-again.pdf" \
  -F "client_id=$STATIONER" "$API/api/intake" > /dev/null
dup_batch() { curl -sf "$API/api/intake" | jq -e '.items[] | select(.name == "words-dup-again.pdf") | .run.id' > /dev/null; }
require "the inbox filed both copies in a batch" wait_long dup_batch
DUP_BATCH=$(curl -sf "$API/api/intake" | jq -r '.items[] | select(.name == "words-dup-again.pdf") | .run.id')
dup_done() { curl -sf "$API/api/documents/$DUP_BATCH/progress" | jq -e '.status == "done"' > /dev/null; }
require "the service read the two copies" wait_long dup_done
# A florist's statement, every row confirmed to an account of the starter chart; the
# florist's own account list then replaces the chart, without that account.
FLORIST_RUN=$(curl -sf "$API/api/runs" | jq -r '.runs[] | select(.first_file == "words-florist.pdf") | .run_id')
FLORIST=$(api POST /api/clients -d '{"name": "Words Florist", "province": "ON"}' | jq -r .id)
OFFICE=$(api POST "/api/clients/$FLORIST/chart/starter" -d '' |
  jq -r '[.accounts[] | select(.head | test("office"; "i"))][0].head')
api PUT "/api/runs/$FLORIST_RUN/client" -d "{\"client_id\": \"$FLORIST\"}" > /dev/null
curl -sf "$API/api/runs/$FLORIST_RUN" | jq --arg account "$OFFICE" '.statements[0] | {statement: .document_ref, clear: [],
    set: ([.rows[] | {key: (.row_index | tostring), value: {account: $account, tax_code: null, payee: null}}] | from_entries)}' \
  > "$WORK/florist-codes.json"
require "the florist's rows are coded" api PATCH "/api/runs/$FLORIST_RUN/codes" -d @"$WORK/florist-codes.json" -o /dev/null
FLORIST_ROWS=$(curl -sf "$API/api/runs/$FLORIST_RUN" | jq '.statements[0].rows | length')
require "the florist's chart is replaced by one without that account" api PUT "/api/clients/$FLORIST/chart" \
  -d '{"accounts": [{"name": "Visa", "qb_type": "CreditCard", "number": null}, {"name": "Repairs", "qb_type": "Expense", "number": null}]}' -o /dev/null
# The product as the statements print it, which the run list's own label lowers.
PRODUCT=$(curl -sf "$API/api/runs/$THREE" | jq -r '[.statements[].identity | select(.) | .product_type.value][0]')
kill -TERM "$SERVICE"
wait "$SERVICE"
# The last run's folder as a process killed in the middle of its reading leaves it.
jq '.status = "processing"' "$DATA/runs/$AGAIN/meta.json" > "$WORK/meta.json"
mv "$WORK/meta.json" "$DATA/runs/$AGAIN/meta.json"
rm -f "$DATA/runs/$AGAIN/result.json"

echo "== the window"
window_open
xdotool windowsize "$(window_of)" 1000 700
sleep 1

require "the run list names the runs by their first files" \
  page wait "Runs" "words-march.pdf" "words-tilted.pdf" "words-again.pdf" "words-restated.pdf"
# Each run's link names its first file and its account once, as printed, by the
# account's end.
run_label() { page tree | grep -F "link 'words-march.pdf · $PRODUCT …" | grep -qE "…[0-9]{2,4}'"; }
check "and each by its account as printed ($PRODUCT), the institution said once" wait_for run_label
check "never with the institution repeated in lower case" page unsaid "TD td "

echo "== a statement that does not print its currency"
require "its run is opened" page follow link "words-nocurrency.pdf"
check "the verdict says what is missing, and only that" page wait "Not identified: the currency is not printed on the statement."
check "the layout recognised is named by its bank and product" page wait "Recognised as" "TD Visa statement"
check "it never says the statement is not identified fact by fact" page unsaid "Read, but the statement is not identified"
check "nor that the bank, account or period could not be established" page unsaid "The bank, account or period"
screenshot window-no-currency-1000x700.png
check "and it fits the window" page fits
require "the currency is chosen" page choose "Currency of words-nocurrency.pdf" "CAD"
require "the file is read again in it" page press "push button" "Read the file again in CAD"
check "read again in Canadian dollars, the statement passes" page wait "Every printed figure agrees with the rows read."
require "the run list is opened after the currency" page press link "Runs"

echo "== a run the previous process never finished"
require "the unfinished run is opened" page follow link "words-again.pdf"
check "the window says the run was interrupted, once" page wait "Upload the files again."
check "and offers to read both its files again, the photo too, in the currency given at upload" \
  page wait "words-again.pdf, words-receipt.jpg: each in the currency given at upload."
screenshot window-read-again-1000x700.png
check "and it fits the window" page fits
require "it is read again" page press "push button" "Read its 2 files again"
check "read again with its currency, the statement passes" page line "words-again.pdf" "PASS"
check "the new run offers no reading again" page absent "push button" "Read its 2 files again"
require "the photo is chosen by its tab" page follow "page tab" "words-receipt.jpg"
check "the photo that gave no row is asked to be taken again, as a photo" \
  page wait "No row could be read from this photo." "Take it again in good light"
check "it is never asked to be scanned again" page unsaid "Scan it again"
check "it was read by OCR from the photo" page wait "read by OCR from the photo"
check "its currency is the one chosen at upload" page wait "CAD (chosen at upload)"

echo "== a statement a cent off, and the one after it"
require "the run list is opened" page press link "Runs"
require "the run of three statements is opened" page follow link "words-march.pdf"
require "the statement after the others is chosen by its tab" page follow "page tab" "words-april.pdf"
# The statement before is a link inside the chain line, named as its tab is: the
# March statement or its twin a cent off, which cover one period.
before_link() {
  page tree | grep -A1 "paragraph '' Chain across periods: " | grep -oE "link 'words-(march|off)\.pdf · [^']+'" | head -1
}
BEFORE=$(wait_for before_link && before_link)
check "its chain line names the statement before as its tab does" test -n "$BEFORE"
check "and never by its reference" page unsaid "after document_"
BEFORE_FILE=$(grep -oE "words-(march|off)\.pdf" <<< "$BEFORE")
require "the statement before is opened from the chain line" page follow link "${BEFORE_FILE:-words-march.pdf} · "
check "it is the statement named" page wait "${BEFORE_FILE:-words-march.pdf}, 3 pages, read from its text"
require "the statement a cent off is chosen by its tab" page follow "page tab" "words-off.pdf"
check "its failed check says it does not agree" page wait "Does not agree"
check "and no statement is named by its reference" page unsaid " document_"
screenshot window-words-off-1000x700.png
check "and it fits the window" page fits

echo "== the GST/HST paper names what it lists"
check "its rows for a PST review are named by date, description and amount and their statement" \
  page line "row 1 (" " of words-april.pdf · TD "
check "the statements left out are named as their tabs are" page wait "Left out, not reconciled:"
# Each a link in the paper's list, after its heading.
left_out_links() {
  page tree | grep -A8 "Left out, not reconciled:" | grep -cE "link 'words-(march|off)\.pdf · TD [^']+'"
}
check "and linked" test "$(left_out_links)" = 2
check "no reference is said bare" page unsaid "document_"
check "the window shows the paper at 1000x700" screenshot window-gst-paper-1000x700.png
check "and it fits the window" page fits

echo "== an invoice that does not add up"
require "the documents are opened" page press link "Documents"
require "the invoice's batch is opened" page follow link "Invoices and receipts · 1 file"
check "it says in words why it failed" page line "FAILED" "The subtotal and the tax do not add up to the printed total."
screenshot window-invoice-1000x700.png
check "and it fits the window" page fits

echo "== a possible duplicate"
require "the documents are opened for the two copies" page press link "Documents"
require "the two copies' batch is opened" page follow link "Invoices and receipts · 2 files"
check "the batch is titled by what it holds, never by its id" page wait "Invoices and receipts: words-dup" " and 1 more"
check "its id is not said" page unsaid "$DUP_BATCH"
require "the second copy is chosen" page press "toggle button" "words-dup-again.pdf"
check "the window asks whether it is a duplicate" page offers "push button" "This is the duplicate"
screenshot window-duplicate-1000x700.png
check "and it fits the window" page fits

echo "== a figure printed again a cent off, shown on its page"
require "the run list is opened for the figure printed again" page press link "Runs"
require "its run is opened" page follow link "words-restated.pdf"
check "the finding says the figure and where it was printed" \
  page wait "On page 2: the closing balance, printed 2480.43, where 2480.42 was expected."
require "the finding's page is asked for" page press "push button" "Show on page 2"
check "the page is turned to it" page wait "Page 2 of "
check "and the figure lit where the page prints it" page wait "Printed 2480.43 on page 2, lit where the page prints it."
screenshot window-show-on-page-1000x700.png
check "and it fits the window" page fits

echo "== a chart that leaves codes behind"
require "the run list is opened for the florist" page press link "Runs"
require "the florist's run is opened" page follow link "words-florist.pdf"
# Rows confirmed to an account the chart no longer holds are counted apart, alike by the
# grid and the GST/HST paper.
check "the grid counts the rows coded outside the chart, none of them confirmed" \
  page wait "0 of $FLORIST_ROWS rows confirmed · $FLORIST_ROWS rows coded to an account not in the chart: code them again"
check "and the paper counts the same rows" page wait "Coded to an account not in the chart: $FLORIST_ROWS rows"
screenshot window-chart-replaced-1000x700.png
check "and it fits the window" page fits

echo "== a run in a locked month"
require "the run list is opened for the locked run" page press link "Runs"
require "the locked run is opened" page follow link "words-march.pdf"
require "the statement ending in February is chosen" page follow "page tab" "words-march.pdf"
require "a row's code is cleared" page press "push button" "Clear row 1"
require "and the change saved" page press "push button" "Save codes"
check "the refusal names the locked month and the client" \
  page wait "Not saved: February 2024 is locked for Words Bakery."
require "it links to where the month is reopened" page press link "Reopen February 2024 on the Month-end screen"
check "which is the month's own screen" page gone "Reopen February 2024 on the Month-end screen"
check "offering to reopen it" page offers "push button" "Reopen February 2024"
check "the month screen fits the window" page fits
require "the run list is opened to delete the locked run" page press link "Runs"
require "the run of three statements is offered for deletion" page follow "push button" "Delete run words-march.pdf"
require "its deletion is confirmed" page press "push button" "Delete run"
check "the refusal says where a locked month is reopened" \
  page wait "A locked month is reopened, with a reason, from its client's row on the" "screen."
check "the run is kept" page press link "Runs"
check "it is still listed" page wait "words-march.pdf"

echo "== a scan that gives no row"
require "the run list is opened again" page press link "Runs"
require "the scans' run is opened" page follow link "words-tilted.pdf"
for scan in words-tilted.pdf words-coarse.pdf; do
  require "the scan $scan is chosen by its tab" page follow "page tab" "$scan"
  check "$scan: it says how it was read" page line "$scan, 3 pages, read by OCR from its scanned pages"
  check "$scan: the window says no row could be read and asks for a better scan" \
    page wait "No row could be read from this scan." "Scan it again at 200 to 300 dpi, straight and in focus"
  check "$scan: it does not blame the statement for what the scan lost" page unsaid "not printed on the statement"
  check "$scan: nor the layout" page unsaid "This layout is recognised"
  check "$scan: what was not read is said to be not read from the scan" page wait "Not read from the scan"
  check "$scan: its currency is the one chosen at upload" page wait "CAD (chosen at upload)"
  check "$scan: OCR is named in a sentence's words" page unsaid "read from the ocr"
  check "$scan: a page is counted in the singular" page unsaid "1 pages"
done
screenshot window-poor-scan-1000x700.png
check "and it fits the window" page fits

echo "== the question before a deletion"
require "the run list is opened once more" page press link "Runs"
require "the scan's run is offered for deletion" page follow "push button" "Delete run words-tilted.pdf"
require "the question is asked" page wait "Delete this run, its files and its exports"
check "the answer that changes nothing has the focus" page focused "push button" "Keep it"
wmctrl -i -a "$(window_of)"
xdotool key --clearmodifiers Escape
check "Escape closes the question" page gone "Delete this run, its files and its exports"
check "and keeps the run" page wait "words-tilted.pdf"

wmctrl -c Sheafwright
is_gone() { ! kill -0 "$APP" 2> /dev/null || [ "$(ps -o stat= -p "$APP")" = Z ]; }
wait_for is_gone || fail "closing the window ends the desktop process"
finish
