#!/usr/bin/env bash
# Installs what building and testing need on Debian 12 (as root). Skips apt when all is there.
# The reader tests also load two General MIDI SoundFonts (about 10 MB together), the sound-check
# WAV files of the distribution and WAV files that sox writes in each encoding. groff (with perl for
# its PDF device) typesets the user manual; img2pdf makes its panel picture a PDF image. xdotool
# drives the standalone program from outside in its test.
set -euo pipefail
packages=(
    g++ cmake ninja-build pkg-config ccache
    juce-modules-source
    libasound2-dev libfreetype-dev libfontconfig1-dev libx11-dev libxrandr-dev libxinerama-dev
    libxcursor-dev libxext-dev libcurl4-openssl-dev libgl-dev
    libflac-dev libvorbis-dev libogg-dev libpng-dev libjpeg-dev zlib1g-dev
    libgtest-dev libbenchmark-dev libfftw3-dev
    xvfb xauth xdotool fonts-liberation libxml2-utils locales
    groff perl img2pdf
    clang libclang-rt-14-dev
    timgm6mb-soundfont csound-soundfont alsa-utils sox
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
