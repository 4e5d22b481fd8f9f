#!/usr/bin/env bash
# Installs what is missing, builds and starts the browser.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh --target vellobr
exec ./build/vellobr "$@"
