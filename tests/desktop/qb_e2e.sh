#!/usr/bin/env bash
# Posting a statement to QuickBooks Desktop from the real window: the desktop
# executable in a virtual display, reaching the simulated QuickBooks (qbsimd over a
# temporary folder); its page driven through the accessibility tree and the
# keyboard as a person would: the status, a statement's dry run and its plan, the
# post behind its confirmation, then the proof. The simulated company file must
# hold each of the statement's rows exactly once, also after a second attempt.
# The client starts on the starter chart, whose card account's type is spelt "Credit
# Card" where QuickBooks writes "CreditCard": it is proposed for the card statement.
# With the company file closed, a plan on screen says it is from before and Post…
# says why it cannot post, asking nothing. With another company file open, the same,
# Post… naming the file open and the plan's, and the status line naming both, also
# once QuickBooks is asked again. Once the plan's file is open again, the
# plan is still from before and Post… asks for a new dry run, never for the old plan.
# With another company's file open, choosing it for the client asks first, naming
# both files and both companies, and changes the client's file only on a yes; the
# plan then names the client and the file's company, its dates each on one line, and
# Post…'s question says the company is not the client's: nothing is posted. With the
# client's own file chosen and another file, or another company at its path, open,
# the status line says the file open is not the client's and a dry run makes no plan.
# Proving against the register with the client's own file chosen and another file, or
# another company at its path, open refuses as the dry run does, naming both; the proof
# names the company file it read. "Check again" says anew every sentence that speaks of
# the file open. A post QuickBooks refuses at its third transaction says what it put in
# the file as part of its stop, listing the two with the ids QuickBooks gave them and the
# way on, as the next dry run does, which says nothing else of them; following a row's
# link and coming back finds the screen as it was left. Once they are removed in
# QuickBooks, the whole statement is posted, once.
# Screenshots of the posting screen at 1000x700, each fitting the window, stay in the
# output folder.
# Usage: qb_e2e.sh <sheafwright> <output folder>, with COBBLEWHISTLE, QBSIMD, QBSIM
# and MAKE_QB_FIXTURE naming the programs beside it. Exit 77: a tool is missing.
set -uo pipefail

BIN=$(readlink -f "${1:?the sheafwright executable}")
OUT=${2:?an output folder}
HERE=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/desktop/window_session.sh
source "$HERE/window_session.sh"
window_preflight xvfb-run dbus-run-session openbox wmctrl xdotool import curl jq npx
window_display QB_E2E_DISPLAY 140
window_workspace

require "the window manager started" start_window_manager
"$BUS_LAUNCHER" --launch-immediately > "$OUT/at-spi-bus.out" 2>&1 &
PIDS+=($!)

echo "== the statement, its codes and the company file"
"$MAKE_QB_FIXTURE" "$WORK/statement.pdf" "$WORK/company"
# The interface of frontend/, built here so the test needs no earlier step.
require "the interface was built" bash -c "cd '$FRONTEND' && npm_config_update_notifier=false \
  npx vite build --outDir '$WORK/built/frontend/dist' --emptyOutDir --logLevel error"

# The run is read and coded by the service alone over the desktop's data folder;
# the window does the posting.
PORT=$("$PY" -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
API=http://127.0.0.1:$PORT
QZ_PORT=$PORT QZ_DATA_DIR=$DATA "$COBBLEWHISTLE" serve > "$OUT/service.out" 2>&1 &
SERVICE=$!
PIDS+=("$SERVICE")
require "the service answers" wait_for curl -sf "$API/api/health"
api() {
  local method=$1 path=$2
  shift 2
  curl -sf -X "$method" -H "Origin: $API" "$@" "$API$path"
}
api POST /api/runs -F "files=@$WORK/statement.pdf" -F currency=CAD > /dev/null
run_done() { api GET /api/runs | jq -e '.runs[0].status == "done"'; }
require "the service read the statement" wait_for run_done
RUN_ID=$(api GET /api/runs | jq -r '.runs[0].run_id')
api GET "/api/runs/$RUN_ID" > "$WORK/run.json"
STATEMENT=$(jq -r '.statements[0].document_ref' "$WORK/run.json")
# The statement prints eleven rows, and they prove its printed totals.
rows_printed() { jq -e '.statements[0] | .disposition == "PASS" and (.rows | length == 11)' "$WORK/run.json" > /dev/null; }
require "the statement passes with its eleven rows" rows_printed
CLIENT=$(api POST /api/clients -H 'Content-Type: application/json' -d '{"name": "Maple Plumbing"}' | jq -r .id)
api PUT "/api/runs/$RUN_ID/client" -H 'Content-Type: application/json' -d "{\"client_id\": \"$CLIENT\"}" > /dev/null
# Charges go to office supplies, payments to sales.
jq --arg ref "$STATEMENT" '{statement: $ref, codes: (.statements[0].rows | map({key: (.row_index | tostring),
    value: {account: (if .direction.value == "credit" then "5100 \u00b7 Office Supplies" else "Sales" end)}}) | from_entries)}' \
  "$WORK/run.json" > "$WORK/codes.json"
require "every row is coded" api PUT "/api/runs/$RUN_ID/codes" -H 'Content-Type: application/json' -d @"$WORK/codes.json" -o /dev/null
require "the client is on the starter chart" api POST "/api/clients/$CLIENT/chart/starter" -d "" -o /dev/null
kill -TERM "$SERVICE"
wait "$SERVICE"

# A socket's path must fit its 108-byte address, which a long TMPDIR leaves no room for.
SOCKETS=$(mktemp -d /tmp/cw-sock-XXXXXX)
trap 'cleanup; rm -rf "$SOCKETS"' EXIT
SOCKET=$SOCKETS/qb.sock
"$QBSIMD" "$WORK/company" "$SOCKET" > "$OUT/qbsimd.out" 2>&1 &
PIDS+=($!)
require "the simulated QuickBooks listens" wait_for "$QBSIM" "$SOCKET" dump
# Each row of the statement as "date amount", and each Visa transaction of the
# company file the same way: equal lists mean each row is there exactly once.
# On a card, a charge is below zero in the company file and a payment above.
jq -r '.statements[0].rows[] | .amount.value as $amount | "\(.txn_date.value) \(
    if $amount == "0.00" or .direction.value == "debit" then $amount else "-" + $amount end)"' \
  "$WORK/run.json" | sort > "$WORK/rows.txt"
books() {
  "$QBSIM" "$SOCKET" dump | jq -r '.transactions[] | select(.account == "Visa") | "\(.date) \(.amount)"' | sort
}
holds_each_row_once() { books > "$WORK/books.txt" && diff "$WORK/rows.txt" "$WORK/books.txt"; }
holds_nothing() { [ "$("$QBSIM" "$SOCKET" dump | jq '.transactions | length')" = 0 ]; }
check "the company file holds none of the rows yet" holds_nothing

echo "== the window"
window_open COBBLEWHISTLE_QB_SIM="$SOCKET"
# The smallest window the desktop opens.
xdotool windowsize "$(window_of)" 1000 700
wmctrl -i -a "$(window_of)"
# Typing goes to the window that has the keyboard.
type_into() {
  wmctrl -i -a "$(window_of)"
  page type "$@"
}

require "the navigation offers QuickBooks Desktop" page press link "QuickBooks Desktop"
require "the status says QuickBooks is available" page wait "QuickBooks Desktop is available."
wmctrl -i -a "$(window_of)"
require "the run is chosen" page choose "Run to post" "statement.pdf"
# Its statement comes once the run is read: the list, read before, offers it then too.
check "the run's statement is offered to post" page offers "menu item" "statement.pdf · TD Business Travel Visa …56"
# The starter chart's card account is a card account as QuickBooks's would be.
require "the accounts are the starter chart's" page wait "The accounts are those of this client's chart (not read from QuickBooks)."
check "the card statement is proposed the chart's card account" page chosen "Posting account" "2100 · Business Credit Card"
check "which is not said to be of the other kind" page unsaid "choose a credit card account"
require "the chart's bank account is chosen" page choose "Posting account" "1000"
check "it is said to be a bank account in the client's chart" \
  page wait "1000 · Chequing is a bank account in the client's chart, and this is a card statement: choose a credit card account."
screenshot quickbooks-wrong-kind.png
check "and it fits the window" page fits
require "the chart's card account is chosen again" page choose "Posting account" "2100"
check "and nothing is said against it" page gone "choose a credit card account"
# The file open in QuickBooks is offered, and taken only when asked.
require "the open company file is offered" page wait 'QuickBooks has Maple Plumbing open: C:\Books\Maple.QBW.'
require "the open company file is taken" page press "push button" "Use the open file"
# The accounts to post to are the company file's own, read from it into the client's chart.
require "the chart is imported from the company file" page press "push button" "Import the chart from QuickBooks"
check "the window says the chart is the client's now" page wait "C:\\Books\\Maple.QBW is now this client's: 7 accounts, 2 of them bank or card accounts."
# The card statement is proposed the chart's card account, not its first bank
# account: it is not chosen here, and the post below goes to the card.

echo "== the dry run"
# The file's tax codes are offered; charges without its non-taxable code could have
# tax added on top: refused.
require "no tax code is chosen" page choose "Non-taxable tax code" "None"
require "the dry run is asked for" page press "push button" "Dry run"
check "without the non-taxable tax code the plan says it is needed" \
  page wait "Name the company file's non-taxable sales tax code."
check "and offers no post" page absent "push button" "Post…"
require "the non-taxable tax code is picked from the file's" page choose "Non-taxable tax code" "E"
require "the dry run is asked for again" page press "push button" "Dry run"
require "the plan shows eleven transactions for Maple Plumbing" \
  page wait "Plan for Maple Plumbing" "11 transactions, movement"
check "the plan lists the first and last rows by their place" page wait "Row 1" "Row 11"
check "and names each kind of transaction without the request's word" page unsaid "Charge Add"
check "the dry run wrote nothing" holds_nothing

echo "== QuickBooks out of reach: the company file closed"
"$QBSIM" "$SOCKET" close > /dev/null
require "Post is pressed while the file is closed" page press "push button" "Post…"
check "Post… says why it cannot post" page wait \
  "This plan cannot be posted now. QuickBooks Desktop is not reachable from this computer."
check "the plan stays, said to be from before" \
  page wait "Plan for Maple Plumbing" "This plan is from before QuickBooks Desktop could no longer be reached, so it is not current"
check "and no question is asked" page unsaid " to the company file C:\\Books\\Maple.QBW (Maple Plumbing)?"
screenshot quickbooks-out-of-reach.png
check "and it fits the window" page fits
check "nothing is written" holds_nothing
"$QBSIM" "$SOCKET" open '{"file": "C:\\Books\\Maple.QBW", "company": "Maple Plumbing"}' > /dev/null
require "QuickBooks is asked again once the file is open" page press "push button" "Check again"
check "the status says QuickBooks is available" page wait "QuickBooks Desktop is available."
check "the plan is still from before, asking for a new dry run" page wait \
  "This plan is from before QuickBooks Desktop could no longer be reached, so it is not current: the company file may have changed since. Make a new dry run before posting."
require "Post is pressed on the plan from before" page press "push button" "Post…"
check "Post… asks for a new dry run" page wait \
  "This plan is not current, so it is not posted: make a new dry run and review it first."
check "and asks no question" page unsaid " to the company file C:\\Books\\Maple.QBW (Maple Plumbing)?"
check "nothing is written yet" holds_nothing
require "a new dry run is asked for" page press "push button" "Dry run"
check "the new plan is not said to be from before" page gone "This plan is from before"

echo "== another company file open in QuickBooks"
"$QBSIM" "$SOCKET" open '{"file": "C:\\Books\\Côté Ltée.QBW", "company": "Côté Ltée"}' > /dev/null
require "Post is pressed while another file is open" page press "push button" "Post…"
check "Post… names the file open and the one the plan was made for" page wait \
  "This plan cannot be posted now. QuickBooks has Côté Ltée (C:\\Books\\Côté Ltée.QBW) open, not Maple Plumbing (C:\\Books\\Maple.QBW), which this plan was made for. Open that file in QuickBooks and make a new dry run."
check "the plan stays, said to be from before" page wait "Plan for Maple Plumbing" \
  "This plan is from before QuickBooks Desktop had another company file open, so it is not current: the company file may have changed since. Make a new dry run once Maple Plumbing (C:\\Books\\Maple.QBW) is open again."
check "and no question is asked" page unsaid " to the company file C:\\Books\\Maple.QBW (Maple Plumbing)?"
check "the status line names the file open, not the plan's" page wait \
  "QuickBooks Desktop is available, with Côté Ltée (C:\\Books\\Côté Ltée.QBW) open, not Maple Plumbing (C:\\Books\\Maple.QBW), which the plan was made for."
screenshot quickbooks-other-file.png
check "and it fits the window" page fits
check "nothing is written to either file" holds_nothing
require "QuickBooks is asked again with the other file open" page press "push button" "Check again"
check "the status line names both files again" page wait \
  "QuickBooks Desktop is available, with Côté Ltée (C:\\Books\\Côté Ltée.QBW) open, not Maple Plumbing (C:\\Books\\Maple.QBW), which the plan was made for."
check "and never says only that QuickBooks is available" page unsaid "QuickBooks Desktop is available."
"$QBSIM" "$SOCKET" open '{"file": "C:\\Books\\Maple.QBW", "company": "Maple Plumbing"}' > /dev/null
require "Post is pressed once the plan's file is open again" page press "push button" "Post…"
check "Post… asks for a new dry run rather than posting the old plan" page wait \
  "This plan is not current, so it is not posted: make a new dry run and review it first."
check "the plan is still said to be from before" page wait \
  "This plan is from before QuickBooks Desktop had another company file open, so it is not current: the company file may have changed since. Make a new dry run before posting."
check "and still no question is asked" page unsaid " to the company file C:\\Books\\Maple.QBW (Maple Plumbing)?"
check "nothing is written still" holds_nothing
check "the status line no longer names another file" page gone "which the plan was made for."
require "the dry run is made anew" page press "push button" "Dry run"
check "the plan is current again" page gone "This plan is from before"
# Another file opened once the question is asked: the service refuses, in words, where
# the post was confirmed, and Post… is not offered again.
require "Post is pressed on the current plan" page press "push button" "Post…"
require "its question is asked" page wait " to the company file C:\\Books\\Maple.QBW (Maple Plumbing)?"
"$QBSIM" "$SOCKET" open '{"file": "C:\\Books\\Côté Ltée.QBW", "company": "Côté Ltée"}' > /dev/null
require "the post is confirmed with another file open" page press "push button" "Post to QuickBooks"
check "the service's refusal names the file open and the plan's" page wait \
  "QuickBooks has Côté Ltée (C:\\Books\\Côté Ltée.QBW) open, not C:\\Books\\Maple.QBW, which this plan was made for. Nothing is posted: open that file in QuickBooks and make a new dry run." \
  "This plan is from before QuickBooks Desktop had another company file open"
check "and Post… is not offered again" page absent "push button" "Post…"
screenshot quickbooks-other-file-refused.png
check "and it fits the window" page fits
check "nothing is written by the refused post" holds_nothing
"$QBSIM" "$SOCKET" open '{"file": "C:\\Books\\Maple.QBW", "company": "Maple Plumbing"}' > /dev/null
require "QuickBooks is asked again once the plan's file is open" page press "push button" "Check again"
check "the refusal naming the file open before is gone" page gone "Nothing is posted: open that file in QuickBooks"
require "Post is pressed on the plan refused before" page press "push button" "Post…"
check "Post… asks for a new dry run" page wait \
  "This plan is not current, so it is not posted: make a new dry run and review it first."
require "the dry run is made anew once more" page press "push button" "Dry run"
check "the plan is current once more" page gone "This plan is from before"
check "and the refusal is gone with the old plan" page gone "which this plan was made for"

echo "== the client's own file chosen, another company's file open"
# Compared with the client's own file, not with a plan: the status line names the file
# open as not the client's, and a dry run makes no plan into it, nor into another
# company at the client's own path, saying which file to open and where the other is.
"$QBSIM" "$SOCKET" open '{"file": "C:\\Books\\Côté Ltée.QBW", "company": "Côté Ltée"}' > /dev/null
require "the dry run is asked for with another company's file open" page press "push button" "Dry run"
check "it makes no plan, naming the file open and the client's, and the ways on" page wait \
  "QuickBooks has Côté Ltée (C:\\Books\\Côté Ltée.QBW) open, not Maple Plumbing's company file C:\\Books\\Maple.QBW (Maple Plumbing), so no plan is made. Open Maple Plumbing's company file in QuickBooks first, then make the dry run; to use the open file for Maple Plumbing instead, choose “Use the open file”, which asks first."
check "no plan is shown" page gone "Plan for Maple Plumbing"
check "the status line names the file open as not the client's" page wait \
  "QuickBooks Desktop is available, with Côté Ltée (C:\\Books\\Côté Ltée.QBW) open, not Maple Plumbing's company file C:\\Books\\Maple.QBW (Maple Plumbing)."
check "the open file is offered" page wait 'QuickBooks has Côté Ltée open: C:\Books\Côté Ltée.QBW.'
screenshot quickbooks-not-clients-file.png
check "and it fits the window" page fits
require "the proof is asked for with another company's file open" page press "push button" "Prove against the register"
check "it proves nothing, naming the file open and the client's, as the dry run does" page wait \
  "QuickBooks has Côté Ltée (C:\\Books\\Côté Ltée.QBW) open, not Maple Plumbing's company file C:\\Books\\Maple.QBW (Maple Plumbing), so its register is not proved against. Open Maple Plumbing's company file in QuickBooks first, then prove the statement against the register; to use the open file for Maple Plumbing instead, choose “Use the open file”, which asks first."
check "and shows no proof" page unsaid "Proved for Maple Plumbing against the register"
"$QBSIM" "$SOCKET" open '{"file": "C:\\Books\\Maple.QBW", "company": "Intrus Inc."}' > /dev/null
require "QuickBooks is asked again with another company at the client's path" page press "push button" "Check again"
check "the refusal now names the company open, not the file open before" page wait \
  "QuickBooks has Intrus Inc. (C:\\Books\\Maple.QBW) open, not Maple Plumbing's company file C:\\Books\\Maple.QBW (Maple Plumbing), so its register is not proved against."
check "and no longer the file open before" page gone "QuickBooks has Côté Ltée (C:\\Books\\Côté Ltée.QBW) open, not Maple Plumbing's company file"
require "the proof is asked for with another company at the client's path" page press "push button" "Prove against the register"
check "it proves nothing of that company either" page wait \
  "QuickBooks has Intrus Inc. (C:\\Books\\Maple.QBW) open, not Maple Plumbing's company file C:\\Books\\Maple.QBW (Maple Plumbing), so its register is not proved against."
check "and shows no proof of it" page unsaid "Proved for Maple Plumbing against the register"
screenshot quickbooks-proof-not-clients-file.png
check "and it fits the window" page fits
check "the status line names that company as not the client's" page wait \
  "QuickBooks Desktop is available, with Intrus Inc. (C:\\Books\\Maple.QBW) open, not Maple Plumbing's company file C:\\Books\\Maple.QBW (Maple Plumbing)."
check "the file open is offered although its path is the client's" page wait 'QuickBooks has Intrus Inc. open: C:\Books\Maple.QBW.'
require "the dry run is asked for with it open" page press "push button" "Dry run"
check "it makes no plan into it either" page wait \
  "QuickBooks has Intrus Inc. (C:\\Books\\Maple.QBW) open, not Maple Plumbing's company file C:\\Books\\Maple.QBW (Maple Plumbing), so no plan is made."
check "no plan is shown" page gone "Plan for Maple Plumbing"
check "nothing is written to it" holds_nothing
"$QBSIM" "$SOCKET" open '{"file": "C:\\Books\\Maple.QBW", "company": "Maple Plumbing"}' > /dev/null
require "the dry run is asked for with the client's file open" page press "push button" "Dry run"
check "the plan is made into it" page wait "Plan for Maple Plumbing, into the company file of Maple Plumbing (C:\\Books\\Maple.QBW)"
check "and the refusal is gone" page gone "so no plan is made"
require "the proof is asked for with the client's file open" page press "push button" "Prove against the register"
check "it names the company file whose register it read" page wait \
  "Proved for Maple Plumbing against the register of the company file of Maple Plumbing (C:\\Books\\Maple.QBW)." \
  "The register does not agree with the statement."

echo "== another company's file chosen for the client"
# QuickBooks holds Autre Ltée's file: offered, but made the client's only once the
# question naming both files and both companies is answered yes; the plan then names
# the client and the file's company, and Post… says the company is not the client's.
kept_file() { find "$DATA" -name quickbooks.json -path "*$CLIENT*" -exec cat {} + 2> /dev/null; }
keeps() { kept_file | jq -e --arg file "$1" --arg name "$2" '.company_file == $file and .company_name == $name' > /dev/null; }
check "the client's own file is kept with its company" keeps 'C:\Books\Maple.QBW' "Maple Plumbing"
"$QBSIM" "$SOCKET" open '{"file": "C:\\Autre\\Autre Ltée.QBW", "company": "Autre Ltée"}' > /dev/null
require "QuickBooks is asked again with Autre Ltée's file open" page press "push button" "Check again"
check "the status line names the file open and says when it was asked" page line \
  "QuickBooks Desktop is available, with Autre Ltée (C:\\Autre\\Autre Ltée.QBW) open, not Maple Plumbing (C:\\Books\\Maple.QBW), which the plan was made for." \
  "Last checked "
require "the open file is offered" page wait 'QuickBooks has Autre Ltée open: C:\Autre\Autre Ltée.QBW.'
ASKED="Use C:\\Autre\\Autre Ltée.QBW (Autre Ltée) for Maple Plumbing instead of its company file C:\\Books\\Maple.QBW (Maple Plumbing)? Autre Ltée is not Maple Plumbing: this client's statement would go into another company's books."
require "the open file is asked for" page press "push button" "Use the open file"
check "the question names both files and both companies" page wait "$ASKED"
screenshot quickbooks-other-company-asked.png
check "and it fits the window" page fits
require "the client's own file is kept" page press "push button" "Keep its file"
check "the question is gone" page gone "Autre Ltée is not Maple Plumbing"
check "the client's file is unchanged" keeps 'C:\Books\Maple.QBW' "Maple Plumbing"
require "the open file is asked for again" page press "push button" "Use the open file"
require "the question is asked again" page wait "$ASKED"
require "the other company's file is agreed to" page press "push button" "Use this file"
check "and is the client's only now, with its company" wait_for keeps 'C:\Autre\Autre Ltée.QBW' "Autre Ltée"
require "the dry run is asked for into Autre Ltée's file" page press "push button" "Dry run"
check "the plan names the client and the file's company, and says they differ" page wait \
  "Plan for Maple Plumbing, into the company file of Autre Ltée (C:\\Autre\\Autre Ltée.QBW)" \
  "Autre Ltée is not Maple Plumbing: this client's statement would go into another company's books."
check "its dates are each on one line" page unwrapped '[0-9]{4}-[0-9]{2}-[0-9]{2}'
# Agreed to, the other company is said once, beside the first plan after the yes.
require "the dry run into Autre Ltée's file is made again" page press "push button" "Dry run"
check "the next plan no longer says it" page gone "this client's statement would go into another company's books."
check "the plan is shown" page wait "Plan for Maple Plumbing, into the company file of Autre Ltée (C:\\Autre\\Autre Ltée.QBW)"
require "Post is pressed on the plan into Autre Ltée's file" page press "push button" "Post…"
check "the question says the company is not the client's" page wait \
  " for Maple Plumbing to the company file C:\\Autre\\Autre Ltée.QBW (Autre Ltée)? Autre Ltée is not Maple Plumbing: this client's statement would go into another company's books."
screenshot quickbooks-other-company-post.png
check "and it fits the window" page fits
require "the post is not confirmed" page press "push button" "Not now"
check "nothing is posted into Autre Ltée's file" holds_nothing
# The client's own file again, once more behind the question.
"$QBSIM" "$SOCKET" open '{"file": "C:\\Books\\Maple.QBW", "company": "Maple Plumbing"}' > /dev/null
require "QuickBooks is asked again with the client's file open" page press "push button" "Check again"
require "the client's own file is asked for" page press "push button" "Use the open file"
check "the question names the file agreed to last" page wait \
  "Use C:\\Books\\Maple.QBW (Maple Plumbing) for Maple Plumbing instead of its company file C:\\Autre\\Autre Ltée.QBW (Autre Ltée)?"
require "the client's own file is agreed to" page press "push button" "Use this file"
check "and is the client's again" wait_for keeps 'C:\Books\Maple.QBW' "Maple Plumbing"
require "the dry run is made into the client's own file" page press "push button" "Dry run"
check "the plan is for the client into its own company's file" page wait \
  "Plan for Maple Plumbing, into the company file of Maple Plumbing (C:\\Books\\Maple.QBW)"
check "and says nothing of another company" page gone "is not Maple Plumbing"
check "nothing is written yet" holds_nothing

echo "== a post that stops part way"
# QuickBooks refuses the third transaction: the two before it stay in the company
# file, listed with the ids QuickBooks gave them and the one way on, which the next dry
# run says again. Removed in QuickBooks, the whole statement is posted below, once.
require "QuickBooks will refuse the third transaction" \
  "$QBSIM" "$SOCKET" fault '{"spec": {"fault": "error_status", "on": "add", "nth": 3}}'
require "Post is pressed" page press "push button" "Post…"
require "the post is confirmed" page press "push button" "Post to QuickBooks"
require "the window says where it stopped and, as part of the stop, that two went in" page line \
  "Posting stopped at " "QuickBooks refused it with status 3180. It had put 2 transactions into the company file:"
check "and says nothing of them as a success" page unsaid "now in the company file"
in_file() { "$QBSIM" "$SOCKET" dump | jq -r ".transactions[$1] | $2"; }
holds_two() { [ "$("$QBSIM" "$SOCKET" dump | jq '.transactions | length')" = 2 ]; }
check "the company file holds the two" holds_two
FIRST_ID=$(in_file 0 .id)
SECOND_ID=$(in_file 1 .id)
# A card charge is below zero in the file; the plan shows it as the statement prints it.
shown_as() { echo "$(in_file "$1" .date) $(in_file "$1" '.amount | ltrimstr("-")')"; }
WAY_ON="To post the whole statement, remove these 2 transactions from the company file in QuickBooks, then make a new dry run."
lists_both() {
  page wait "$FIRST_ID" "$SECOND_ID" $(shown_as 0) $(shown_as 1) "$WAY_ON"
}
check "the screen lists them, dated, with their amounts and the ids QuickBooks gave them, and the way on" lists_both
screenshot quickbooks-stopped.png
check "and it fits the window" page fits
require "a new dry run is asked for" page press "push button" "Dry run"
check "it says the two are in the company file and nothing is posted while they are there" page wait \
  "2 of 11 rows are already in the company file (rows 1 and 2), so nothing of this statement is posted while they are there:"
check "it lists them again with their ids and the way on" lists_both
check "and no sentence says the statement can never be posted" page unsaid "never posted"
check "nor that it is never posted again" page unsaid "The company file already holds rows of this statement"
check "and offers no post" page absent "push button" "Post…"
screenshot quickbooks-stopped-again.png
check "and it fits the window" page fits
# A row of the list followed, and the screen left: coming back finds it as it was left.
require "the first row in the company file is followed to the statement" page press link "Row 1"
check "the QuickBooks screen is left" page gone "Plan for Maple Plumbing"
check "and the row is in the window's sight, its amount chosen" page inview "push button" \
  "$(jq -r '.statements[0].rows[0].amount.value' "$WORK/run.json")"
require "the QuickBooks screen is come back to" page press link "QuickBooks Desktop"
check "the run is still chosen" page chosen "Run to post" "statement.pdf"
check "and its statement" page chosen "Statement to post" "statement.pdf · TD Business Travel Visa …56"
check "and the card account" page chosen "Posting account" "2100"
check "and the tax code" page chosen "Non-taxable tax code" "E"
check "the last dry run lists the two again with their ids and the way on" lists_both
check "and says the two are in the company file" page wait \
  "2 of 11 rows are already in the company file (rows 1 and 2), so nothing of this statement is posted while they are there:"
screenshot quickbooks-come-back.png
check "and it fits the window" page fits
# Removed by hand in QuickBooks, as the screen says.
require "the first is removed in QuickBooks" "$QBSIM" "$SOCKET" delete "{\"id\": \"$FIRST_ID\"}"
require "the second is removed in QuickBooks" "$QBSIM" "$SOCKET" delete "{\"id\": \"$SECOND_ID\"}"
require "QuickBooks takes every transaction again" "$QBSIM" "$SOCKET" clear_faults
check "the company file holds none of the rows again" holds_nothing
require "a new dry run is asked for once they are removed" page press "push button" "Dry run"
check "the plan is the whole statement" page wait "Plan for Maple Plumbing" "11 transactions, movement"
check "and nothing of it is said to be in the company file" page gone "already in the company file"

echo "== the post, behind its confirmation"
require "Post is offered" page press "push button" "Post…"
# The statement is named as its tab names it, never by its reference.
require "the confirmation names the count, the statement and the company file" \
  page wait "Post 11 transactions from statement statement.pdf · " " for Maple Plumbing to the company file C:\\Books\\Maple.QBW (Maple Plumbing)?"
screenshot quickbooks-confirm.png
check "and it fits the window" page fits
check "nothing is written before it is confirmed" holds_nothing
# Closed unanswered, the question gives the keyboard back to the button that asked it.
wmctrl -i -a "$(window_of)"
xdotool key Escape
check "Escape closes the question" page gone " to the company file C:\\Books\\Maple.QBW (Maple Plumbing)?"
check "and the focus is back on Post…" page focused "push button" "Post…"
require "Post is asked again" page press "push button" "Post…"
require "the question is asked again" page wait " to the company file C:\\Books\\Maple.QBW (Maple Plumbing)?"
require "the post is confirmed" page press "push button" "Post to QuickBooks"
require "the window says the eleven transactions are in the company file" \
  page wait "11 transactions are now in the company file."
screenshot quickbooks-posted.png
check "and it fits the window" page fits
check "the company file holds each row of the statement exactly once" holds_each_row_once
# The posting logs: the run, the statement and each row's QuickBooks id, never a
# description, a name or an amount; one for the post that stopped, one for the whole.
POSTING_LOG=$DATA/qb_logs
two_posting_logs() { [ "$(find "$POSTING_LOG" -name "${RUN_ID}_*.json" | wc -l)" = 2 ]; }
# Each log is one JSON object; read together as a list.
logs() { find "$POSTING_LOG" -name "${RUN_ID}_*.json" -exec cat {} + | jq -s -e --arg ref "$STATEMENT" "$1" > /dev/null; }
check "two posting logs were written" two_posting_logs
check "the stopped post's names the two rows posted and the third, refused" \
  logs '[.[] | select(.stopped_at != null)] | length == 1 and .[0].statement == $ref
    and ([.[0].posted[].source] == ["\($ref)#0", "\($ref)#1"]) and .[0].stopped_at == ["\($ref)#2", "3180"]'
check "the whole post's names the eleven rows posted and no stop" \
  logs '[.[] | select(.stopped_at == null)] | length == 1 and .[0].statement == $ref
    and ([.[0].posted[].source] == [range(11) | "\($ref)#\(.)"])'
check "they hold no description, name or amount" \
  bash -c '! grep -Eq "OFFICE DEPOT|Visa|Office Supplies|84\.12" "$@"' _ "$POSTING_LOG"/"$RUN_ID"_*.json

echo "== the proof"
require "the proof is asked for" page press "push button" "Prove against the register"
check "posted but not yet cleared: every row is in the register, matched, not yet cleared" \
  page wait "Every row is in the register: matched, not yet cleared (11 of 11)." "matched not cleared: 11"
"$QBSIM" "$SOCKET" clear > /dev/null
require "the proof is asked for again after the bank cleared them" page press "push button" "Prove against the register"
check "every row matched a cleared transaction" page wait "The register agrees with the statement." "matched: 11"
screenshot quickbooks-proof.png
check "and it fits the window" page fits
require "the books check is asked for" page press "push button" "Check the books"
# A card register's sign is not confirmed for the books check: it says so rather
# than compare.
check "the books check says why a card statement is not compared" \
  page wait "Books check: not run" "How QuickBooks Desktop signs a credit card register is not confirmed yet"

echo "== posting the same statement again"
require "the dry run is asked for once more" page press "push button" "Dry run"
require "the new plan is shown" page wait "Plan for Maple Plumbing"
# The statement's row of 0.00 reads in the register as a voided one does and moves no
# money, so it is not counted as held; the statement is posted all the same, nothing
# to take out.
check "the plan says the rows are already there, in words, beside the service's sentence" \
  page wait "Every row of this statement is already in the company file (10 of 11; 1 row at 0.00 moves no money)" \
  "The company file already holds rows of this statement"
check "and asks nothing to be removed" page unsaid "To post the whole statement, remove"
check "and offers no post" page absent "push button" "Post…"
screenshot quickbooks-again.png
check "and it fits the window" page fits
check "the company file still holds each row exactly once" holds_each_row_once
check "the refused attempt wrote no third posting log" two_posting_logs

page tree > "$OUT/last-page.txt"
wmctrl -c Sheafwright
no_window() { ! has_window; }
require "the window closed" wait_for no_window
# Its service and its hold on the data folder end with it.
wait "$APP"

echo "== the window again: the client's company file is kept"
COBBLEWHISTLE_QB_SIM=$SOCKET CW_SOURCE_DIR=$WORK/built "$BIN" > "$OUT/sheafwright-again.out" 2>&1 &
APP=$!
PIDS+=("$APP")
require "the window opened again" wait_for has_window
xdotool windowsize "$(window_of)" 1000 700
wmctrl -i -a "$(window_of)"
require "the navigation offers QuickBooks Desktop again" page press link "QuickBooks Desktop"
require "the status says QuickBooks is available again" page wait "QuickBooks Desktop is available."
wmctrl -i -a "$(window_of)"
require "the run is chosen again" page choose "Run to post" "statement.pdf"
require "the client's chart is read" page wait "The accounts are those of this client's chart (read from QuickBooks)."
check "the company file posted to before is filled in, the open file not offered over it" \
  page absent "push button" "Use the open file"
check "it is the file posted to" page wait 'C:\Books\Maple.QBW'
screenshot quickbooks-window-again.png
check "and it fits the window" page fits
page tree > "$OUT/last-page-again.txt"
wmctrl -c Sheafwright
is_gone() { ! kill -0 "$APP" 2> /dev/null || [ "$(ps -o stat= -p "$APP")" = Z ]; }
if wait_for is_gone; then
  wait "$APP"
  check "closing the window ends the desktop process with 0" [ $? = 0 ]
else
  fail "closing the window ends the desktop process"
fi
finish
