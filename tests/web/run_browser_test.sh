#!/usr/bin/env bash
# ctest's entry to the browser test (browser_test.mjs): runs it on the browser build in WEB_DIR,
# and skips (exit 77) only when there is none, so the suite still runs on a machine without
# emscripten. Its pictures go to the render tests' output folder, TIDY_RENDER_TEST_OUTPUT, else
# OUTPUT_DIR.
#   tests/web/run_browser_test.sh WEB_DIR OUTPUT_DIR
set -euo pipefail
web="$1"
out="${TIDY_RENDER_TEST_OUTPUT:-$2}"
if [ ! -f "$web/tidyplot.wasm" ] || [ ! -f "$web/tidyplot.js" ] || [ ! -f "$web/index.html" ]; then
  echo "browser test skipped: no browser build in $web (scripts/web build makes one; scripts/test web too)"
  exit 77
fi
if ! command -v node >/dev/null; then
  echo "browser test: the browser build is there but node is not (scripts/install-deps web)" >&2
  exit 1
fi
exec node "$(dirname "$0")/browser_test.mjs" "$web" "$out"
