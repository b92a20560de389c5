#!/bin/sh
# Installs the Debian packages the build and the tests need; does nothing when all are present.
set -eu
PKGS="build-essential cmake ninja-build pkg-config python3 libsqlite3-dev sqlite3 nlohmann-json3-dev
libcurl4-openssl-dev libwebkit2gtk-4.1-dev libgtk-3-dev libegl-dev libgles-dev libsodium-dev libbrotli-dev libssl-dev
libicu-dev libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev woff2 poppler-utils xvfb xauth
chromium ffmpeg openssl curl minisign xdotool librsvg2-bin libjpeg-turbo-progs webp fonts-noto-color-emoji
libfreetype-dev clang-tidy clang-format flake8 desktop-file-utils appstream dpkg-dev lintian
gstreamer1.0-libav gstreamer1.0-plugins-good espeak-ng"
command -v node >/dev/null 2>&1 || PKGS="$PKGS nodejs npm"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends $missing
fi
