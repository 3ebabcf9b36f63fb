#!/usr/bin/env bash
# Installs every Debian 12 package Kestrix needs to build, run and test.
# Both README commands (run and test) call this script; CI calls it through .ci/run.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libqt6svg6-dev qt6-svg-dev
  qt6-charts-dev libqt6opengl6-dev libxlsxwriter-dev zlib1g-dev libzip-dev
  libgl1-mesa-dev libxkbcommon-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev llvm-14
  fonts-liberation fonts-dejavu-core
  poppler-utils xvfb xauth openbox x11-utils
  at-spi2-core dbus python3-pyatspi xdotool
  lintian desktop-file-utils
  pybind11-dev python3-dev python3-pytest python3-numpy
  python3-venv python3-pip python3-setuptools python3-wheel python3-pandas python3-matplotlib
  python3-nbconvert python3-nbformat python3-ipykernel
)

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
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
