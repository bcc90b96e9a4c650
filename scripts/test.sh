#!/usr/bin/env bash
# Installs, builds and runs every test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="${RV_BUILD_DIR:-$root/build}"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
# Short fuzzing of the store (clang build in build-fuzz/): replays the seed
# corpora and fuzzes every target for a few seconds; fails on any finding.
bash "$root/scripts/fuzz-smoke.sh"
