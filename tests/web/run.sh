#!/usr/bin/env bash
# Runs the browser tests on build/web (scripts/build-web): installs puppeteer-core from npm
# into build/web-test when missing (it drives Debian's chromium; it never downloads a
# browser). Screenshots land in build/web-test/. --install-only stops after the install.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/install-web-deps.sh
modules=build/web-test
mkdir -p "$modules"
if [ ! -d "$modules/node_modules/puppeteer-core" ] || ! cmp -s tests/web/package.json "$modules/package.json"; then
  cp tests/web/package.json "$modules/package.json"
  (cd "$modules" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund --silent)
fi
export NODE_PATH="$PWD/$modules/node_modules"
# Node resolves ES module imports next to the importing file, not through NODE_PATH.
ln -sfn "$PWD/$modules/node_modules" tests/web/node_modules
[ "${1:-}" = --install-only ] && exit 0
node --test --test-concurrency=1 tests/web/play.test.mjs
