#!/usr/bin/env bash
# Installs what is missing, builds, and runs the main job: the command line over the
# given files (with no arguments, its help).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
bash scripts/install-deps.sh
bash scripts/build.sh
if [ -x build/app/cobblewhistle ]; then
  exec build/app/cobblewhistle "$@"
fi
exec build/engine/core/cw_smoke
