#!/usr/bin/env bash
# Runs a command the way a desktop with a screen reader runs a program: on a
# private X server (Xvfb), with a private D-Bus session bus from which the
# accessibility bus is started on demand, and with Qt's accessibility bridge
# switched on. Nothing of the machine's own desktop is used, so it works on a
# machine without a display and next to other runs.
#
# Usage: rvAtSpiSession.sh <command> [arguments...]
# The command's exit status is passed on; 1 when the session cannot start.
set -u

for Tool in Xvfb dbus-run-session; do
  if ! command -v "$Tool" >/dev/null 2>&1; then
    echo "rvAtSpiSession: $Tool is missing (scripts/setup.sh installs it)" >&2
    exit 1
  fi
done
if [ ! -f /usr/share/dbus-1/services/org.a11y.Bus.service ]; then
  echo "rvAtSpiSession: the accessibility bus service is missing (at-spi2-core; scripts/setup.sh installs it)" >&2
  exit 1
fi

Work="$(mktemp -d "${TMPDIR:-/tmp}/rv-atspi-XXXXXX")"
chmod 700 "$Work"
XPid=""
Cleanup() {
  if [ -n "$XPid" ]; then
    kill "$XPid" 2>/dev/null
    wait "$XPid" 2>/dev/null
  fi
  rm -rf "$Work"
}
trap Cleanup EXIT

# Xvfb picks a free display number itself and writes it to the descriptor.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$Work/display" >"$Work/xvfb.log" 2>&1 &
XPid=$!
for _ in $(seq 100); do
  [ -s "$Work/display" ] && break
  if ! kill -0 "$XPid" 2>/dev/null; then break; fi
  sleep 0.1
done
if [ ! -s "$Work/display" ]; then
  echo "rvAtSpiSession: Xvfb did not start" >&2
  cat "$Work/xvfb.log" >&2
  exit 1
fi

export DISPLAY=":$(head -n1 "$Work/display")"
export XDG_RUNTIME_DIR="$Work"
export QT_QPA_PLATFORM=xcb
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset AT_SPI_BUS_ADDRESS WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS

# Inside the session, the accessibility bus is started first, as a desktop
# session does; the bound keeps a stuck run from holding the caller.
timeout -k 5 "${RV_ATSPI_TIMEOUT:-280}" dbus-run-session -- bash -c '
  if ! dbus-send --session --print-reply --reply-timeout=20000 --dest=org.a11y.Bus /org/a11y/bus \
       org.a11y.Bus.GetAddress >/dev/null; then
    echo "rvAtSpiSession: the accessibility bus did not start" >&2
    exit 1
  fi
  exec "$@"' rvAtSpiSession "$@"
