#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the programs need,
# skipping what is already there. Run as root (or with sudo available).
set -euo pipefail
packages=(
  g++ make cmake ninja-build ccache pkg-config
  libwxgtk3.2-dev libcurl4-openssl-dev libsdl2-mixer-dev libv4l-dev
  googletest libgtest-dev libgmock-dev
  clang libclang-rt-14-dev
  libx11-dev libgtk-3-dev fonts-wqy-microhei xvfb xauth xdg-utils python3 iproute2
  python3-pyftpdlib
  chromium chromium-driver nodejs
  espeak-ng libcairo2-dev
  libreoffice-writer-nogui
  libglu1-mesa-dev freeglut3-dev libgl1-mesa-dri
  openbox x11-utils
  locales wx3.2-i18n
  ffmpeg
)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The locales users run the suite in, which the tests run it in too.
locales=(zh_CN.UTF-8 zh_CN.GB18030 zh_CN.GBK en_US.UTF-8 de_DE.UTF-8)
need_gen=0
for l in "${locales[@]}"; do
  norm=$(echo "$l" | sed 's/\.UTF-8$/.utf8/; s/\.GB18030$/.gb18030/; s/\.GBK$/.gbk/')
  locale -a 2>/dev/null | grep -qx "$norm" && continue
  $sudo sed -i "s/^# *\($l .*\)/\1/" /etc/locale.gen
  grep -q "^$l " /etc/locale.gen || echo "$l ${l#*.}" | $sudo tee -a /etc/locale.gen >/dev/null
  need_gen=1
done
[ "$need_gen" -eq 1 ] && $sudo locale-gen >/dev/null
exit 0
