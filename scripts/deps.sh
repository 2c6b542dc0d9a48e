#!/usr/bin/env bash
# Installs the Debian packages the build needs, when missing; with the
# argument "test" also those only the tests use, with "package" those that
# make and check the Debian package.
set -euo pipefail
pkgs=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-private-dev qt6-serialport-dev libgl-dev
      libsqlite3-dev libgtest-dev libgmock-dev libbenchmark-dev qt6-translations-l10n
      fonts-liberation2)
if [ "${1:-}" = "test" ]; then
  pkgs+=(libmodbus-dev xvfb xauth xdotool x11-utils openbox sqlite3 poppler-utils file desktop-file-utils appstream)
fi
if [ "${1:-}" = "package" ]; then
  pkgs+=(dpkg-dev file lintian)
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
