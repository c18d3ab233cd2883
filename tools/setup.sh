#!/usr/bin/env bash
# Installs the Debian packages that the build, the game and its tests need.
# xfonts-base gives SDL's own X11 message box the core fonts it draws with;
# openbox is the window manager the second end-to-end run uses; the X.Org
# server with its dummy video driver and xrandr change a screen's mode under
# the running game (Xvfb's screen cannot change its size); python3 runs the
# end-to-end test's X display that resets a first connection.
# Does nothing when every one is already installed.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libsdl2-dev libx11-dev libxau-dev libxrandr-dev libfluidsynth-dev timgm6mb-soundfont libfreetype-dev libfontconfig-dev
  fonts-ipafont-gothic fonts-ipafont-mincho xvfb xauth xdotool
  libgtest-dev libbenchmark-dev clang libclang-rt-14-dev
  imagemagick x11-utils
  xfonts-base openbox
  xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils
  python3
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ "${#missing[@]}" -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
