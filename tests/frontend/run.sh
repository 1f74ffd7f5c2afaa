#!/usr/bin/env bash
# The interface's tests, from frontend/:
#   run.sh packages|unit|flow <frontend folder> <artifacts folder>
# packages installs the pinned packages when they are missing; unit runs Vitest;
# flow builds the interface into the artifacts and walks it with Playwright over
# the real service. Exit 77: a tool is missing.
set -euo pipefail
mode=${1:?packages, unit or flow}
frontend=${2:?the frontend folder}
out=${3:?an artifacts folder}

export npm_config_update_notifier=false
if ! command -v npm > /dev/null; then
  echo "SKIP: npm is not installed (scripts/install-deps.sh installs it)"
  exit 77
fi
cd "$frontend"
mkdir -p "$out"
case $mode in
  packages)
    [ -d node_modules ] || npm ci --no-audit --no-fund --loglevel=error
    ;;
  unit)
    exec npx vitest run
    ;;
  flow)
    if [ -z "${CHROMIUM_PATH:-}" ] && ! command -v chromium > /dev/null; then
      echo "SKIP: chromium is not installed (scripts/install-deps.sh installs it)"
      exit 77
    fi
    # Its own build, so that nothing else reading frontend/dist sees it change.
    npx vite build --outDir "$out/dist" --emptyOutDir --logLevel error
    FRONTEND_DIST="$out/dist" E2E_ARTIFACTS="$out" exec npx playwright test
    ;;
  *)
    echo "unknown mode $mode" >&2
    exit 2
    ;;
esac
