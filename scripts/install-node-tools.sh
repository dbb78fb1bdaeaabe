#!/usr/bin/env bash
# Installs puppeteer-core (from npm, at the version the lock file names) into
# tests/browser/node_modules for the tests that drive Debian's chromium. It never fetches
# a browser: the tests point it at the system's chromium.
set -euo pipefail
cd "$(dirname "$0")/../tests/browser"
[ -d node_modules/puppeteer-core ] && exit 0
PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
