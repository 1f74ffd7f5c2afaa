#!/usr/bin/env bash
# Installs what is missing, builds, and runs the main job: with arguments, the
# command line over them; without, a run over a generated sample statement.
set -euo pipefail
caller=$(pwd)
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
bash scripts/install-deps.sh
bash scripts/build.sh
# With arguments: the command line itself (cobblewhistle run ..., cobblewhistle serve).
if [ "$#" -gt 0 ]; then
  cd "$caller"
  exec "$here/build/app/cobblewhistle" "$@"
fi
# Without: the main job as a new user meets it, on a generated TD Visa statement
# that holds no client's data.
sample=${TMPDIR:-/tmp}/cobblewhistle-sample
rm -rf "$sample"
mkdir -p "$sample"
build/tests/app/cli/make_sample_statement "$sample/td-visa-sample.pdf"
echo "\$ cobblewhistle run td-visa-sample.pdf --out exports --format xlsx,csv,certificate --currency CAD"
status=0
(cd "$sample" && "$here/build/app/cobblewhistle" run td-visa-sample.pdf --out exports --format xlsx,csv,certificate --currency CAD) \
  || status=$?
echo "exports written to $sample/exports:"
ls -1 "$sample/exports" 2>/dev/null || true
exit "$status"
