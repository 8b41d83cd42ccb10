#!/usr/bin/env bash
# Installs the Debian packages Quorvel needs to build and test, skipping those already present.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins
  libgtest-dev libgmock-dev
  libinih-dev
  fonts-dejavu-core
  desktop-file-utils appstream shared-mime-info
  at-spi2-core python3-pyatspi dbus xvfb xauth
)
case "${1:-}" in
  --desktop) PACKAGES+=(adwaita-icon-theme) ;;       # the file dialog's icons
  --fuzz) PACKAGES+=(clang-14 libclang-rt-14-dev) ;;  # libFuzzer and the sanitizers' runtimes
esac

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
