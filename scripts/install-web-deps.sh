#!/usr/bin/env bash
# Installs what the web build and its browser tests need: Debian's emscripten, chromium,
# tcl (SQLite's amalgamation) and the Debian sources of Bullet and SQLite, fetched once
# into build/web-deps/src. Skips whatever is already there.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(emscripten chromium tcl dpkg-dev xz-utils gzip brotli python3)
# node and npm may come from elsewhere (nodesource's nodejs carries its own npm).
command -v npm >/dev/null || packages+=(nodejs npm)

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# apt-get source needs a deb-src entry; a fresh machine only has binary ones.
deb_src=/etc/apt/sources.list.d/copperdrake-deb-src.sources
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | "${sudo_cmd[@]}" tee "$deb_src" >/dev/null
  "${sudo_cmd[@]}" apt-get update -qq
fi

src_dir=build/web-deps/src
mkdir -p "$src_dir"
for pkg in bullet sqlite3; do
  if ! ls -d "$src_dir/$pkg"-*/ >/dev/null 2>&1; then
    (cd "$src_dir" && apt-get source -qq "$pkg")
  fi
done
