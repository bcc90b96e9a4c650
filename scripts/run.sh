#!/usr/bin/env bash
# Installs, builds and starts Repvane Lite on the shipped catalogue.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
program="${RV_BUILD_DIR:-$root/build}/bin/repvane-lite"

# Without a screen Qt cannot open the window; say so plainly instead.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Repvane Lite is built: $program" >&2
  echo "No display was found (neither DISPLAY nor WAYLAND_DISPLAY is set), so the window cannot be shown." >&2
  echo "Run this script again from a desktop session (or over 'ssh -X'), or start the program" >&2
  echo "on a virtual screen with:  xvfb-run -a \"$program\"" >&2
  exit 1
fi
exec "$program"
