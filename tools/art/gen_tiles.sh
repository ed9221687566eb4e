#!/usr/bin/env bash
# Writes the ground tiles' SVG sources (tools/art/svg/Tiles/*.svg). The ground pieces
# share one brick pattern and one pavement strip, so they are generated from a few
# numbers instead of drawn by hand: that keeps every seam between neighbouring tiles
# exact. The decorative tiles in svg/Tiles/ that are not listed here are hand-written.
#
# Tiles are 64x64 px (2x2 world units at 32 px per unit). Bricks are 32x16 with rows
# alternating their joints, so any stack of ground tiles continues the same wall.
set -euo pipefail
export LC_ALL=C
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
DIR=$HERE/svg/Tiles
mkdir -p "$DIR"

BRICK="#C66B4E" MORTAR="#9C4E38" PAVE="#C9D3DD" CURB="#9AA8B6" INK="#1E2233"
STRIP=14 # pavement thickness, measured vertically so slopes meet flat tiles exactly

# ground NAME YL YR EDGES
#   The surface runs from (0, YL) to (64, YR) in tile pixels (y down); ground lies below it.
#   Values outside 0..64 put the surface in a neighbouring tile (the pieces under a slope's
#   foot carry the rest of its pavement strip). EDGES: any of L R B for outer sides, or -.
ground() {
    local name=$1 yl=$2 yr=$3 edges=$4
    awk -v yl="$yl" -v yr="$yr" -v edges="$edges" -v S="$STRIP" \
        -v BRICK="$BRICK" -v MORTAR="$MORTAR" -v PAVE="$PAVE" -v CURB="$CURB" -v INK="$INK" '
    function sy(x) { return yl + (yr - yl) * x / 64 }
    function below(dy,   a, b) { # polygon of the area below the surface shifted by dy, within the box
        a = sy(x0) + dy; b = sy(x1) + dy
        return sprintf("%g,%g %g,%g %g,%g %g,%g", x0, a, x1, b, x1, y1 + 40, x0, y1 + 40)
    }
    BEGIN {
        L = index(edges, "L") > 0; R = index(edges, "R") > 0; B = index(edges, "B") > 0
        # Inner sides paint 1 px past the cell so filtering never shows a seam.
        x0 = L ? 0 : -1; x1 = R ? 64 : 65; y0 = -1; y1 = B ? 64 : 65
        printf "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">\n"
        printf "<defs><clipPath id=\"box\"><rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\"/></clipPath>\n", x0, y0, x1 - x0, y1 - y0
        printf "<clipPath id=\"solid\"><polygon points=\"%s\"/></clipPath>\n", below(0)
        printf "<clipPath id=\"brick\"><polygon points=\"%s\"/></clipPath></defs>\n", below(S)
        printf "<g clip-path=\"url(#box)\"><g clip-path=\"url(#solid)\">\n"
        # Bricks.
        printf "<g clip-path=\"url(#brick)\"><rect x=\"-2\" y=\"-2\" width=\"68\" height=\"68\" fill=\"%s\"/>\n", BRICK
        printf "<g stroke=\"%s\" stroke-width=\"2\">", MORTAR
        for (r = 0; r <= 4; r++) printf "<line x1=\"-2\" y1=\"%d\" x2=\"66\" y2=\"%d\"/>", r * 16, r * 16
        for (r = 0; r < 4; r++) {
            off = (r % 2 == 0) ? 16 : 0
            for (x = off; x <= 64; x += 32) printf "<line x1=\"%d\" y1=\"%d\" x2=\"%d\" y2=\"%d\"/>", x, r * 16, x, r * 16 + 16
        }
        printf "</g>"
        # A little light on the top of each brick, for depth.
        printf "<g stroke=\"#D9876B\" stroke-width=\"2\">"
        for (r = 0; r < 4; r++) {
            off = (r % 2 == 0) ? 16 : 0
            for (x = off - 32; x < 64; x += 32) printf "<line x1=\"%d\" y1=\"%d\" x2=\"%d\" y2=\"%d\"/>", x + 4, r * 16 + 3, x + 20, r * 16 + 3
        }
        printf "</g></g>\n"
        # Pavement strip and its curb line.
        printf "<polygon points=\"%g,%g %g,%g %g,%g %g,%g\" fill=\"%s\"/>\n", x0, sy(x0), x1, sy(x1), x1, sy(x1) + S, x0, sy(x0) + S, PAVE
        printf "<line x1=\"%g\" y1=\"%g\" x2=\"%g\" y2=\"%g\" stroke=\"%s\" stroke-width=\"3\"/>\n", x0, sy(x0) + S - 1.5, x1, sy(x1) + S - 1.5, CURB
        for (x = 0; x <= 64; x += 32) printf "<line x1=\"%d\" y1=\"%g\" x2=\"%d\" y2=\"%g\" stroke=\"%s\" stroke-width=\"2\"/>", x, sy(x) + 3, x, sy(x) + S - 4, CURB
        # The surface outline lies just inside the ground, so a tile never needs its empty
        # neighbour to paint half of it.
        printf "<polygon points=\"%g,%g %g,%g %g,%g %g,%g\" fill=\"%s\"/>", x0, sy(x0), x1, sy(x1), x1, sy(x1) + 4, x0, sy(x0) + 4, INK
        printf "\n</g>\n"
        # Outlines of the outer sides.
        printf "<g stroke=\"%s\" stroke-width=\"4\" fill=\"none\">\n", INK
        if (L) printf "<line x1=\"2\" y1=\"%g\" x2=\"2\" y2=\"66\"/>\n", (sy(0) > -2 ? sy(0) : -2)
        if (R) printf "<line x1=\"62\" y1=\"%g\" x2=\"62\" y2=\"66\"/>\n", (sy(64) > -2 ? sy(64) : -2)
        if (B) printf "<line x1=\"-2\" y1=\"62\" x2=\"66\" y2=\"62\"/>\n"
        printf "</g></g>\n</svg>\n"
    }' >"$DIR/$name.svg"
}

NONE=-200 # a surface far above the tile: plain wall
ground Suelo_Izq 0 0 L
ground Suelo 0 0 -
ground Suelo_Der 0 0 R
ground Suelo_Solo 0 0 LR
ground Relleno_Izq $NONE $NONE L
ground Relleno $NONE $NONE -
ground Relleno_Der $NONE $NONE R
ground Relleno_Solo $NONE $NONE LR
ground Techo_Izq $NONE $NONE LB
ground Techo $NONE $NONE B
ground Techo_Der $NONE $NONE RB
ground Bloque 0 0 LRB
ground Cuesta45_Sube 64 0 -
ground Cuesta45_Baja 0 64 -
ground Cuesta45_Sube_Pie 0 -64 -
ground Cuesta45_Baja_Pie -64 0 -
ground Cuesta26_Sube_1 64 32 -
ground Cuesta26_Sube_2 32 0 -
ground Cuesta26_Baja_1 0 32 -
ground Cuesta26_Baja_2 32 64 -
ground Cuesta26_Sube_Pie 0 -32 -
ground Cuesta26_Baja_Pie -32 0 -

# girder NAME ENDS: a one-way steel platform piece, 24 px thick from the top of the cell.
# ENDS: L, R, LR or - (which ends are capped).
girder() {
    local name=$1 ends=$2
    awk -v ends="$ends" -v INK="$INK" 'BEGIN {
        L = index(ends, "L") > 0; R = index(ends, "R") > 0
        x0 = L ? 3 : -1; x1 = R ? 61 : 65
        printf "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">\n"
        printf "<defs><clipPath id=\"box\"><rect x=\"%g\" y=\"0\" width=\"%g\" height=\"26\"/></clipPath></defs><g clip-path=\"url(#box)\">\n", L ? 0 : -1, (L ? 0 : 1) + (R ? 64 : 65)
        printf "<rect x=\"%g\" y=\"2\" width=\"%g\" height=\"20\" rx=\"%g\" fill=\"#7D8CA3\"/>\n", x0, x1 - x0, (L || R) ? 4 : 0
        printf "<g stroke=\"#5E6B80\" stroke-width=\"3\" fill=\"none\"><polyline points=\""
        for (x = -16; x <= 80; x += 16) printf "%d,%d ", x, ((x / 16) % 2 == 0) ? 9 : 20
        printf "\"/></g>\n"
        printf "<rect x=\"%g\" y=\"2\" width=\"%g\" height=\"7\" fill=\"#AEB9C8\"/>\n", x0, x1 - x0
        printf "<rect x=\"%g\" y=\"19\" width=\"%g\" height=\"4\" fill=\"#5E6B80\"/>\n", x0, x1 - x0
        # Hazard stripes on the capped ends make the platform edge readable.
        if (L) printf "<rect x=\"3\" y=\"2\" width=\"10\" height=\"21\" fill=\"#FFD23F\"/><path d=\"M3 12 L13 2 M3 22 L13 12\" stroke=\"#1E2233\" stroke-width=\"3\"/>\n"
        if (R) printf "<rect x=\"51\" y=\"2\" width=\"10\" height=\"21\" fill=\"#FFD23F\"/><path d=\"M51 12 L61 2 M51 22 L61 12\" stroke=\"#1E2233\" stroke-width=\"3\"/>\n"
        printf "<g stroke=\"%s\" stroke-width=\"3\" fill=\"none\" stroke-linejoin=\"round\">", INK
        printf "<line x1=\"%g\" y1=\"1.5\" x2=\"%g\" y2=\"1.5\"/><line x1=\"%g\" y1=\"23.5\" x2=\"%g\" y2=\"23.5\"/>", x0 - 1, x1 + 1, x0 - 1, x1 + 1
        if (L) printf "<path d=\"M7 1.5 Q1.5 1.5 1.5 7 L1.5 18 Q1.5 23.5 7 23.5\"/>"
        if (R) printf "<path d=\"M57 1.5 Q62.5 1.5 62.5 7 L62.5 18 Q62.5 23.5 57 23.5\"/>"
        printf "</g>\n"
        printf "<g fill=\"#F4F1EA\">"
        for (x = 24; x <= 40; x += 16) printf "<circle cx=\"%d\" cy=\"5.5\" r=\"1.6\"/>", x
        printf "</g></g>\n</svg>\n"
    }' >"$DIR/$name.svg"
}
girder Plataforma_Izq L
girder Plataforma_Centro -
girder Plataforma_Der R
girder Plataforma_Sola LR
