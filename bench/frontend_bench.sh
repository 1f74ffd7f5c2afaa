#!/usr/bin/env bash
# The interface's benchmarks: the statement screen of a 2,000-row statement in
# Chromium (goal: under 300 ms), and the bundle without pdf.js (goal: under
# 250 KB gzipped). Builds the interface into a temporary folder first.
# Measured here (16 cores, Chromium 156): the screen's median 84-88 ms on a quiet
# machine, 214-254 ms while seven other builds ran; the bundle 21.8 KB gzipped
# (pdf.js, loaded with the first page, is 121 KB more, its worker apart).
set -euo pipefail
export npm_config_update_notifier=false
here=$(cd "$(dirname "$0")/.." && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cd "$here/frontend"
[ -d node_modules ] || npm ci --no-audit --no-fund --loglevel=error
npx vite build --outDir "$out/dist" --emptyOutDir --logLevel error
build=${BUILD_DIR:-$here/build}
export COBBLEWHISTLE=${COBBLEWHISTLE:-$build/app/cobblewhistle}
export SAMPLE_STATEMENT=${SAMPLE_STATEMENT:-$build/tests/app/cli/make_sample_statement}
FRONTEND_DIST="$out/dist" E2E_ARTIFACTS="$out" E2E_DIR=bench npx playwright test "$@"
