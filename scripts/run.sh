#!/usr/bin/env bash
# Installs, builds and starts Repvane Lite on the shipped catalogue.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
exec "${RV_BUILD_DIR:-$root/build}/bin/repvane-lite"
