#!/usr/bin/env bash
# Pictures of the outlined levels for docs/levels/: the whole map drawn small by Tiled's own
# renderer (tmxrasterizer, Debian package "tiled"), and a frame in play taken headless from
# the level's solution part of the way out (ImageMagick's convert makes it smaller).
#   tools/levels/docs_pictures.sh [NAME ...]     (default: every outline)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
    for f in tools/levels/outlines/*.lvl; do names+=("$(basename "$f" .lvl)"); done
fi
out=docs/levels
mkdir -p "$out"
for n in "${names[@]}"; do
    lower=$(echo "$n" | tr 'A-Z' 'a-z')
    QT_QPA_PLATFORM=offscreen tmxrasterizer --scale 0.05 "assets/maps/$n.tmx" "$out/${lower}_mapa.png" 2>/dev/null
    # A frame a little before half of the way to the plug-in: out on the level's road.
    plug=$(grep -o 'plug-in frame [0-9]*' "assets/replays/$n.solution" | awk '{print $3}')
    frame=$(( ${SHOT_PERCENT:-40} * plug / 100 ))
    build/lastbar --headless --scene-file "assets/maps/$n.tmx" --replay "assets/replays/$n.solution" \
        --frames "$frame" --screenshot "/tmp/lastbar-doc-$n.png" --data-dir "$(mktemp -d)" >/dev/null
    convert "/tmp/lastbar-doc-$n.png" -resize 50% "$out/${lower}.png"
    rm -f "/tmp/lastbar-doc-$n.png"
    echo "$out/${lower}.png"
done
