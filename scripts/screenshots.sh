#!/usr/bin/env bash
# Takes the README's screenshots (docs/screenshots/*.png) from the real
# program, offscreen, over the shipped catalogue of the build.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="${RV_BUILD_DIR:-$root/build}"
bash "$root/scripts/build.sh" >/dev/null
cmake --build "$dir" --target rvshots rvcatalogue
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
HOME="$home" XDG_RUNTIME_DIR="$home" QT_QPA_PLATFORM=offscreen \
  "$dir/bin/rvshots" "$root/docs/screenshots"
ls "$root/docs/screenshots"
