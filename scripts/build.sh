#!/usr/bin/env bash
# Configures and builds into build/ (or $RV_BUILD_DIR): the program, the
# three archives beside it, the tools and the tests.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="${RV_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="${RV_BUILD_TYPE:-RelWithDebInfo}" "$@" >/dev/null
cmake --build "$dir" -j"$(nproc)"
