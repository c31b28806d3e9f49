#!/usr/bin/env bash
# Runs the page's browser tests (page.test.mjs; users.test.mjs, which needs root) against the built
# page, varnelctl and varnel-vups.
# Exits 77 (skipped) when this machine lacks what they need: Chromium, cockpit-ws, the npm
# packages.
# Usage: run.sh PAGE_DIR VARNELCTL VARNEL_VUPS
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
page=$1 varnelctl=$2 vups=$3

skip() { echo "SKIPPED: $1"; exit 77; }
[ -x "${VARNEL_CHROMIUM:-/usr/bin/chromium}" ] || skip "chromium is not installed (scripts/setup installs it)"
[ -x "${VARNEL_COCKPIT_WS:-/usr/lib/cockpit/cockpit-ws}" ] || skip "cockpit-ws is not installed (scripts/setup installs it)"
[ -d "$here/../node_modules/puppeteer-core" ] || skip "the npm packages are missing: run scripts/setup"
[ -f "$page/index.js" ] || { echo "the page is not built: $page" >&2; exit 1; }

export VARNEL_PAGE=$page VARNEL_BIN=$(dirname "$varnelctl") VARNEL_VUPS=$vups
cd "$here"
exec node --test --test-reporter=spec page.test.mjs users.test.mjs
