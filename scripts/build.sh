#!/usr/bin/env bash
# Configures and builds into build/ (Ninja). Extra arguments go to the build.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DVELLO_BUILD_TESTS=ON -DVELLO_BUILD_BENCH=ON >/dev/null
cmake --build build "$@"
