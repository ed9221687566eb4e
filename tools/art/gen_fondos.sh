#!/usr/bin/env bash
# Writes the parallax background layers (svg/Fondos/*.svg): a sky, a far skyline and a
# near street of buildings, by day and by night. Every layer is 1024x512 and tiles
# horizontally: the buildings of a row are sized to fill exactly 1024 px, and clouds,
# stars and the sun never cross the left or right edge. A fixed-seed generator places
# everything, so the layers are the same on every run.
set -euo pipefail
export LC_ALL=C
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
DIR=$HERE/svg/Fondos
mkdir -p "$DIR"

# sky NAME TOP BOTTOM NIGHT
sky() {
    awk -v top="$2" -v bot="$3" -v night="$4" 'function rnd() { seed = (seed * 1103515245 + 12345) % 2147483648; return seed / 2147483648 }
    function cloud(x, y, s) {
        printf "<g fill=\"#FFFFFF\" opacity=\"0.9\"><ellipse cx=\"%.1f\" cy=\"%.1f\" rx=\"%.1f\" ry=\"%.1f\"/><circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\"/><circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\"/></g>\n", x, y, 60 * s, 18 * s, x - 18 * s, y - 12 * s, 24 * s, x + 16 * s, y - 16 * s, 30 * s
    }
    BEGIN {
        seed = night ? 4242 : 1717
        printf "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1024\" height=\"512\" viewBox=\"0 0 1024 512\">\n"
        printf "<defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"%s\"/><stop offset=\"1\" stop-color=\"%s\"/></linearGradient></defs>\n", top, bot
        printf "<rect width=\"1024\" height=\"512\" fill=\"url(#g)\"/>\n"
        if (night) {
            for (i = 0; i < 90; i++) {
                x = 8 + rnd() * 1008; y = 6 + rnd() * 300; r = 0.8 + rnd() * 1.6
                printf "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" fill=\"#FFF6C8\" opacity=\"%.2f\"/>", x, y, r, 0.5 + rnd() * 0.5
            }
            # A crescent cut with a mask, so the sky gradient shows through the dark part.
            printf "\n<mask id=\"luna\"><rect width=\"1024\" height=\"512\" fill=\"#FFFFFF\"/><circle cx=\"782\" cy=\"96\" r=\"42\" fill=\"#000000\"/></mask>"
            printf "<circle cx=\"760\" cy=\"110\" r=\"46\" fill=\"#FFF6C8\" mask=\"url(#luna)\"/>\n"
        } else {
            printf "<circle cx=\"800\" cy=\"110\" r=\"70\" fill=\"#FFE27A\" opacity=\"0.35\"/><circle cx=\"800\" cy=\"110\" r=\"48\" fill=\"#FFE27A\"/>\n"
            cloud(150, 120, 1.1); cloud(420, 70, 0.8); cloud(610, 190, 1.0); cloud(930, 240, 0.7); cloud(300, 260, 0.6)
        }
        printf "</svg>\n"
    }' >"$DIR/$1.svg"
}

# street NAME SEED BODY WINDOW LIT MINH MAXH DETAIL
#   A row of buildings standing on the bottom edge. LIT is the colour of lit windows
#   (night) or "-" for plain ones; DETAIL 1 adds roofs, antennas and water tanks.
street() {
    awk -v seed="$2" -v body="$3" -v win="$4" -v lit="$5" -v minh="$6" -v maxh="$7" -v detail="$8" '
    function rnd() { seed = (seed * 1103515245 + 12345) % 2147483648; return seed / 2147483648 }
    BEGIN {
        printf "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1024\" height=\"512\" viewBox=\"0 0 1024 512\">\n"
        n = 0; total = 0
        while (total < 1024) { w[n] = 70 + int(rnd() * 80); g[n] = int(rnd() * 3) * 6; total += w[n] + g[n]; n++ }
        scale = 1024 / total
        x = 0
        for (i = 0; i < n; i++) {
            bw = (i == n - 1) ? 1024 - x - int(g[i] * scale) : int(w[i] * scale)
            h = minh + int(rnd() * (maxh - minh))
            top = 512 - h
            printf "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%s\"/>\n", x, top, bw, h + 1, body
            if (detail) {
                k = rnd()
                if (k < 0.3) printf "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"8\" fill=\"%s\"/>", x - 3, top - 6, bw + 6, body
                else if (k < 0.55) printf "<path d=\"M%d %d L%d %d M%d %d L%d %d\" stroke=\"%s\" stroke-width=\"3\"/><circle cx=\"%d\" cy=\"%d\" r=\"3\" fill=\"#FF4F4F\"/>", x + bw / 2, top, x + bw / 2, top - 40, x + bw / 2 - 10, top - 24, x + bw / 2 + 10, top - 24, body, x + bw / 2, top - 40
                else if (k < 0.75) printf "<rect x=\"%d\" y=\"%d\" width=\"26\" height=\"22\" rx=\"4\" fill=\"%s\"/><path d=\"M%d %d L%d %d M%d %d L%d %d\" stroke=\"%s\" stroke-width=\"3\"/>", x + 14, top - 30, body, x + 17, top - 8, x + 17, top, x + 37, top - 8, x + 37, top, body
                printf "\n"
            }
            # Windows in a grid, leaving a margin at the sides.
            cols = int((bw - 16) / 22)
            mx = x + (bw - (cols * 22 - 10)) / 2
            for (yy = top + 18; yy < 500; yy += 30) {
                for (c = 0; c < cols; c++) {
                    col = win
                    if (lit != "-" && rnd() < 0.35) col = lit
                    printf "<rect x=\"%.1f\" y=\"%d\" width=\"12\" height=\"16\" fill=\"%s\"/>", mx + c * 22, yy, col
                }
            }
            printf "\n"
            x += bw + int(g[i] * scale)
        }
        printf "</svg>\n"
    }' >"$DIR/$1.svg"
}

sky Dia_Cielo "#7FCBFA" "#D6F1FF" 0
street Dia_Lejos 31337 "#A9C4E0" "#BED3EA" - 180 340 0
street Dia_Cerca 8086 "#6F8FB8" "#DDEFFF" - 110 250 1
sky Noche_Cielo "#141B3A" "#2E3575" 1
street Noche_Lejos 31337 "#2B3566" "#34407A" - 180 340 0
street Noche_Cerca 8086 "#1E2548" "#2B3566" "#FFD23F" 110 250 1
