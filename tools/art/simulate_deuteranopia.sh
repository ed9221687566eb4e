#!/usr/bin/env bash
# Shows a screenshot as a player with deuteranopia (no green cones) sees it, to check that
# nothing on screen is told apart by red and green alone.
#   tools/art/simulate_deuteranopia.sh IN.png OUT.png
# The matrix is the standard full-severity deuteranopia simulation, applied in linear RGB.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 IN.png OUT.png" >&2; exit 2; }
command -v convert >/dev/null || { echo "simulate_deuteranopia: needs ImageMagick (apt-get install imagemagick)" >&2; exit 2; }
convert "$1" -colorspace RGB \
    -color-matrix "0.367322 0.860646 -0.227968 0.280085 0.672501 0.047413 -0.011820 0.042940 0.968881" \
    -colorspace sRGB "$2"
