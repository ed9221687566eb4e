#!/usr/bin/env bash
# Writes the SVG sources of the two frame-animated electric hazards:
#   svg/Rayo_prueba/Rayo_prueba_NN.svg    11 frames of the switching neon ray
#   svg/binario_nuevo/binario_nuevo_N.svg  5 frames of scrolling binary code
# The zigzags and digits come from a fixed-seed generator, so the frames never change
# between runs.
set -euo pipefail
export LC_ALL=C
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

mkdir -p "$HERE/svg/Rayo_prueba" "$HERE/svg/binario_nuevo"

# Neon ray: a vertical beam 48x320 px (1.5 x 10 units at 32 px per unit). The first frames
# build up the beam, the rest flicker between thick and thin so the hum reads on screen.
for f in $(seq 0 10); do
    awk -v f="$f" 'function rnd() { seed = (seed * 1103515245 + 12345) % 2147483648; return seed / 2147483648 }
    BEGIN {
        seed = 7919 + f * 104729
        split("0.35 0.55 0.8 1 0.9 1 0.7 1 0.85 0.6 0.95", power, " ")
        p = power[f + 1]
        amp = 4 + 10 * p
        printf "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"48\" height=\"320\" viewBox=\"0 0 48 320\">\n"
        path = "M24 0"
        for (y = 16; y < 320; y += 16) path = path sprintf(" L%.1f %d", 24 + (rnd() * 2 - 1) * amp, y)
        path = path " L24 320"
        printf "<rect x=\"%.1f\" y=\"0\" width=\"%.1f\" height=\"320\" fill=\"#B04CFF\" opacity=\"%.2f\"/>\n", 24 - 12 * p, 24 * p, 0.18 * p
        printf "<path d=\"%s\" fill=\"none\" stroke=\"#B04CFF\" stroke-width=\"%.1f\" stroke-opacity=\"0.45\" stroke-linejoin=\"round\"/>\n", path, 8 + 10 * p
        printf "<path d=\"%s\" fill=\"none\" stroke=\"#E38BFF\" stroke-width=\"%.1f\" stroke-linejoin=\"round\"/>\n", path, 3 + 4 * p
        printf "<path d=\"%s\" fill=\"none\" stroke=\"#FFFFFF\" stroke-width=\"%.1f\" stroke-linejoin=\"round\"/>\n", path, 1 + 1.5 * p
        printf "</svg>\n"
    }' >"$HERE/svg/Rayo_prueba/Rayo_prueba_$(printf %02d "$f").svg"
done

# Binary code: 90x64 px, the inside of the code screen. Nine columns of digits; each frame
# moves every column one row down, the bright digit at each column's head leading.
for f in $(seq 0 4); do
    awk -v f="$f" 'function digit(c, r) { return ((c * 7 + r * 13 + int(c * r / 3)) * 2654435761) % 7 < 3 }
    BEGIN {
        printf "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"90\" height=\"64\" viewBox=\"0 0 90 64\">\n"
        for (c = 0; c < 9; c++) {
            head = (c * 3 + f) % 5 + 1 # the row of the column head
            for (r = 0; r < 6; r++) {
                src = r - f          # digits scroll down: row r shows what row r - f held
                x = 3 + c * 10; y = 2 + r * 10.4
                d = r - head; col = "#2E9E45"; op = 0.55
                if (d == 0) { col = "#D9FFE0"; op = 1 } else if (d == -1) { col = "#4CD964"; op = 0.95 } else if (d < -1) { op = 0.7 }
                if (digit(c, src + 40)) printf "<rect x=\"%.1f\" y=\"%.1f\" width=\"2.5\" height=\"8\" fill=\"%s\" opacity=\"%.2f\"/>", x + 2.5, y, col, op
                else printf "<rect x=\"%.1f\" y=\"%.1f\" width=\"5.5\" height=\"8\" rx=\"2.5\" fill=\"none\" stroke=\"%s\" stroke-width=\"1.6\" opacity=\"%.2f\"/>", x + 1, y, col, op
            }
            printf "\n"
        }
        printf "</svg>\n"
    }' >"$HERE/svg/binario_nuevo/binario_nuevo_$f.svg"
done
