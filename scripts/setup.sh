#!/usr/bin/env bash
# Installs what building and testing need on Debian 12 (run as root).
set -euo pipefail
pkgs=(cmake g++ make ninja-build ccache qt6-base-dev zlib1g-dev libgtest-dev libgmock-dev
      libbenchmark-dev fonts-liberation2 clang libclang-rt-14-dev)
# The Debian package and its checks, and the installed program under a private X server.
pkgs+=(dpkg-dev lintian man-db desktop-file-utils appstream xvfb xauth xdotool x11-apps)
# The accessibility test: a private X server, D-Bus session and AT-SPI bus.
pkgs+=(dbus-daemon dbus-bin at-spi2-core)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
