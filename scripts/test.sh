#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
bash scripts/install-deps.sh
bash scripts/check-system-files.sh
bash scripts/build.sh
# The timeout stops a hang: the longest scan tests, about three minutes alone, took over
# eight under a whole run's load.
ctest --test-dir build --output-on-failure -j "${CW_JOBS:-$(nproc)}" --timeout 900
