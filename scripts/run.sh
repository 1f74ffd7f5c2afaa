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
# Until the command line is built, the main job is a short smoke run of the engine records.
exec build/tests/engine/model/engine_model_tests --gtest_brief=1
