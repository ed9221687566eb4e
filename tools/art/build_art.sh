#!/usr/bin/env bash
# Rebuilds every sprite sheet of the game from the SVG sources in tools/art/svg/.
#
#   tools/art/build_art.sh            write assets/resources/<path>.png + .json for every sheet
#   tools/art/build_art.sh SHEET...   only the named manifests (e.g. Personaje Tiles)
#   CONTACT=dir tools/art/build_art.sh   also write a labelled contact sheet per atlas there
#
# Needs only bash, awk, sed and rsvg-convert (librsvg2-bin). Same sources -> same bytes:
# packing is a deterministic shelf packer, numbers are printed with fixed precision and
# nothing time- or locale-dependent enters the output.
#
# A manifest (tools/art/sheets/NAME.sheet) lists one sheet:
#   path Sprites/Personaje     resource path (assets/resources/<path>.png/.json)
#   ppu 32                     pixels per world unit
#   width 1024                 atlas width for packed sheets
#   pad 2                      transparent gap between packed sprites
#   grid CW CH COLS MARGIN SPACING   optional: place sprites on a regular grid in list order
#                              (tilesets); each cell may paint up to SPACING/2 px past its
#                              edge, which extrudes the tile against filtering seams
#   tsx FILE                   optional: also write a Tiled tileset assets/resources/<FILE>.tsx
#   tileoffset X Y             optional: the tileset's drawing offset in pixels (y down)
#   sprite NAME FILE PX PY [key=value...]
#       FILE is relative to tools/art/svg/, PX PY the pivot in the SVG's own pixels (y down).
#       keys: border=L,B,R,T (nine-slice hint, pixels), shape=... (tiles: collision shape)
# The JSON keeps the manifest's order, so a sprite's index never changes unless the
# manifest is edited.
set -euo pipefail
export LC_ALL=C

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
OUT=${OUT:-$ROOT/assets/resources}
SVG=$HERE/svg
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

command -v rsvg-convert >/dev/null || { echo "build_art: rsvg-convert not found (apt-get install librsvg2-bin)" >&2; exit 2; }

die() { echo "build_art: $*" >&2; exit 2; }

# svg_size FILE -> "W H" from the root element's integer width/height.
svg_size() {
    local head
    head=$(head -n 1 "$1")
    [[ $head == "<svg "* ]] || die "$1: the first line must be the <svg ...> root element"
    local w h
    w=$(sed -nE 's/.* width="([0-9]+)".*/\1/p' <<<"$head")
    h=$(sed -nE 's/.* height="([0-9]+)".*/\1/p' <<<"$head")
    [[ -n $w && -n $h ]] || die "$1: root element needs integer width and height"
    echo "$w $h"
}

# svg_inner FILE PREFIX -> the body of the SVG with its ids made unique inside the atlas.
svg_inner() {
    local last
    last=$(tail -n 1 "$1")
    [[ $last == "</svg>" ]] || die "$1: the last line must be </svg>"
    sed -e '1d' -e '$d' "$1" | sed -E \
        -e "s/id=\"([^\"]+)\"/id=\"$2\1\"/g" \
        -e "s/url\(#([^)]+)\)/url(#$2\1)/g" \
        -e "s/href=\"#([^\"]+)\"/href=\"#$2\1\"/g"
}

# shape_polygon SHAPE CW CH -> Tiled polygon points (pixels, y down), or "rect", or "".
shape_polygon() {
    local w=$2 h=$3 hh=$(($3 / 2))
    case $1 in
        full) echo rect ;;
        up45) echo "0,$h $w,0 $w,$h" ;;
        down45) echo "0,0 $w,$h 0,$h" ;;
        up26a) echo "0,$h $w,$hh $w,$h" ;;
        up26b) echo "0,$hh $w,0 $w,$h 0,$h" ;;
        down26a) echo "0,0 $w,$hh $w,$h 0,$h" ;;
        down26b) echo "0,$hh $w,$h 0,$h" ;;
        top) echo "top" ;;
        none | "") echo "" ;;
        *) die "unknown tile shape '$1'" ;;
    esac
}

# Height of a slope tile's surface at its left and right edges, as fractions of the tile.
shape_heights() {
    case $1 in
        up45) echo "0 1" ;; down45) echo "1 0" ;;
        up26a) echo "0 0.5" ;; up26b) echo "0.5 1" ;;
        down26a) echo "1 0.5" ;; down26b) echo "0.5 0" ;;
        *) echo "" ;;
    esac
}

build_sheet() {
    local manifest=$1 name
    name=$(basename "$manifest" .sheet)
    local path="" ppu=32 width=1024 pad=2 grid="" tsx="" tileoffset=""
    local -a names=() files=() pxs=() pys=() extras=() ws=() hs=()
    local kw a b c d rest
    while read -r kw a b c d rest || [[ -n ${kw:-} ]]; do
        [[ -z ${kw:-} || $kw == \#* ]] && continue
        case $kw in
            path) path=$a ;;
            ppu) ppu=$a ;;
            width) width=$a ;;
            pad) pad=$a ;;
            grid) grid="$a $b $c $d $rest" ;;
            tsx) tsx=$a ;;
            tileoffset) tileoffset="$a $b" ;;
            sprite)
                [[ -f $SVG/$b ]] || die "$manifest: sprite $a: no file $SVG/$b"
                names+=("$a"); files+=("$SVG/$b"); pxs+=("$c"); pys+=("$d"); extras+=("${rest:-}")
                local wh; wh=$(svg_size "$SVG/$b"); ws+=("${wh% *}"); hs+=("${wh#* }")
                ;;
            *) die "$manifest: unknown keyword '$kw'" ;;
        esac
    done <"$manifest"
    [[ -n $path ]] || die "$manifest: no path"
    local n=${#names[@]}
    [[ $n -gt 0 ]] || die "$manifest: no sprites"
    local i j
    for ((i = 0; i < n; i++)); do
        for ((j = i + 1; j < n; j++)); do
            [[ ${names[i]} != "${names[j]}" ]] || die "$manifest: sprite name ${names[i]} used twice"
        done
    done

    # Placement.
    local -a xs=() ys=()
    local W H
    if [[ -n $grid ]]; then
        local cw ch cols margin spacing
        read -r cw ch cols margin spacing <<<"$grid"
        for ((i = 0; i < n; i++)); do
            [[ ${ws[i]} -eq $cw && ${hs[i]} -eq $ch ]] || die "$manifest: ${names[i]} is ${ws[i]}x${hs[i]}, the grid cell is ${cw}x${ch}"
            xs[i]=$((margin + (i % cols) * (cw + spacing)))
            ys[i]=$((margin + (i / cols) * (ch + spacing)))
        done
        local rows=$(((n + cols - 1) / cols))
        W=$((2 * margin + cols * cw + (cols - 1) * spacing))
        H=$((2 * margin + rows * ch + (rows - 1) * spacing))
    else
        # Shelf packing, tallest first; ties keep manifest order so the result is stable.
        local order
        order=$(for ((i = 0; i < n; i++)); do echo "${hs[i]} $i"; done | sort -s -k1,1nr -k2,2n | awk '{print $2}')
        local cx=$pad cy=$pad shelf=0
        for i in $order; do
            [[ $((pad + ws[i] + pad)) -le $width ]] || die "$manifest: ${names[i]} is wider than the atlas"
            if ((cx + ws[i] + pad > width)); then
                cy=$((cy + shelf + pad)); cx=$pad; shelf=0
            fi
            xs[i]=$cx; ys[i]=$cy
            cx=$((cx + ws[i] + pad))
            ((hs[i] > shelf)) && shelf=${hs[i]}
        done
        W=$width
        H=$((cy + shelf + pad))
        H=$(((H + 3) / 4 * 4))
    fi

    # Atlas SVG, then one rsvg-convert call.
    local atlas=$TMP/$name.svg overflow=hidden
    [[ -n $grid ]] && overflow=visible
    {
        echo "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"$W\" height=\"$H\" viewBox=\"0 0 $W $H\">"
        for ((i = 0; i < n; i++)); do
            echo "<svg x=\"${xs[i]}\" y=\"${ys[i]}\" width=\"${ws[i]}\" height=\"${hs[i]}\" viewBox=\"0 0 ${ws[i]} ${hs[i]}\" overflow=\"$overflow\">"
            svg_inner "${files[i]}" "s${i}_"
            echo "</svg>"
        done
        echo "</svg>"
    } >"$atlas"
    mkdir -p "$(dirname "$OUT/$path")"
    rsvg-convert -w "$W" -h "$H" "$atlas" -o "$OUT/$path.png"

    # Sidecar JSON, in manifest order.
    {
        printf '{\n  "pixelsPerUnit": %s,\n' "$ppu"
        if [[ -n $grid ]]; then
            local cw ch cols margin spacing
            read -r cw ch cols margin spacing <<<"$grid"
            printf '  "grid": {"tileWidth": %s, "tileHeight": %s, "columns": %s, "margin": %s, "spacing": %s},\n' "$cw" "$ch" "$cols" "$margin" "$spacing"
        fi
        printf '  "sprites": [\n'
        for ((i = 0; i < n; i++)); do
            local extra="" kv
            for kv in ${extras[i]}; do
                case $kv in
                    border=*) extra+=", \"border\": [${kv#border=}]" ;;
                    shape=*) extra+=", \"shape\": \"${kv#shape=}\"" ;;
                    *) die "$manifest: ${names[i]}: unknown option '$kv'" ;;
                esac
            done
            awk -v n="${names[i]}" -v x="${xs[i]}" -v y="${ys[i]}" -v w="${ws[i]}" -v h="${hs[i]}" \
                -v px="${pxs[i]}" -v py="${pys[i]}" -v extra="$extra" -v comma="$([[ $i -lt $((n - 1)) ]] && echo , || true)" \
                'BEGIN { printf "    {\"name\": \"%s\", \"x\": %d, \"y\": %d, \"w\": %d, \"h\": %d, \"pivot\": [%.4f, %.4f]%s}%s\n", n, x, y, w, h, px / w, 1 - py / h, extra, comma }'
        done
        printf '  ]\n}\n'
    } >"$OUT/$path.json"

    if [[ -n $tsx ]]; then
        local cw ch cols margin spacing
        read -r cw ch cols margin spacing <<<"$grid"
        {
            echo '<?xml version="1.0" encoding="UTF-8"?>'
            echo "<tileset version=\"1.10\" name=\"$name\" tilewidth=\"$cw\" tileheight=\"$ch\" spacing=\"$spacing\" margin=\"$margin\" tilecount=\"$n\" columns=\"$cols\">"
            [[ -n $tileoffset ]] && echo " <tileoffset x=\"${tileoffset% *}\" y=\"${tileoffset#* }\"/>"
            echo " <properties><property name=\"pixelsPerUnit\" type=\"float\" value=\"$ppu\"/></properties>"
            echo " <image source=\"$(basename "$path").png\" width=\"$W\" height=\"$H\"/>"
            for ((i = 0; i < n; i++)); do
                local shape="" kv
                for kv in ${extras[i]}; do [[ $kv == shape=* ]] && shape=${kv#shape=}; done
                local poly heights
                poly=$(shape_polygon "$shape" "$cw" "$ch")
                heights=$(shape_heights "$shape")
                echo " <tile id=\"$i\">"
                echo "  <properties>"
                echo "   <property name=\"name\" value=\"${names[i]}\"/>"
                echo "   <property name=\"solid\" type=\"bool\" value=\"$([[ -n $poly ]] && echo true || echo false)\"/>"
                if [[ -n $heights ]]; then
                    echo "   <property name=\"slope\" value=\"$(awk -v h="$heights" 'BEGIN{split(h,a," "); print (a[2]>a[1])?"up":"down"}')\"/>"
                    echo "   <property name=\"yLeft\" type=\"float\" value=\"${heights% *}\"/>"
                    echo "   <property name=\"yRight\" type=\"float\" value=\"${heights#* }\"/>"
                fi
                [[ $shape == top ]] && echo "   <property name=\"oneWay\" type=\"bool\" value=\"true\"/>"
                echo "  </properties>"
                case $poly in
                    "") ;;
                    rect) echo "  <objectgroup draworder=\"index\"><object id=\"1\" x=\"0\" y=\"0\" width=\"$cw\" height=\"$ch\"/></objectgroup>" ;;
                    top) echo "  <objectgroup draworder=\"index\"><object id=\"1\" x=\"0\" y=\"0\" width=\"$cw\" height=\"$((ch * 3 / 8))\"/></objectgroup>" ;;
                    *) echo "  <objectgroup draworder=\"index\"><object id=\"1\" x=\"0\" y=\"0\"><polygon points=\"$poly\"/></object></objectgroup>" ;;
                esac
                echo " </tile>"
            done
            echo "</tileset>"
        } >"$OUT/$tsx.tsx"
    fi

    if [[ -n ${CONTACT:-} ]]; then
        mkdir -p "$CONTACT"
        contact_sheet "$name" "$W" "$H" "$n"
    fi
    echo "$path: $n sprites, ${W}x${H}"
}

# A contact sheet for looking at the work: the atlas over a checkerboard, every sprite's
# rectangle outlined, its pivot marked and its index and name written beside it.
contact_sheet() {
    local name=$1 W=$2 H=$3 n=$4 i
    local CW=$((W + 260))
    cp "$OUT/$path.png" "$TMP/contact_$name.png" # librsvg only reads images beside the SVG
    {
        echo "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"$CW\" height=\"$((H > n * 14 + 20 ? H : n * 14 + 20))\">"
        echo '<defs><pattern id="chk" width="16" height="16" patternUnits="userSpaceOnUse"><rect width="16" height="16" fill="#d8d8d8"/><rect width="8" height="8" fill="#f4f4f4"/><rect x="8" y="8" width="8" height="8" fill="#f4f4f4"/></pattern></defs>'
        echo "<rect width=\"$W\" height=\"$H\" fill=\"url(#chk)\"/><rect x=\"$W\" width=\"260\" height=\"100%\" fill=\"#ffffff\"/>"
        echo "<image x=\"0\" y=\"0\" width=\"$W\" height=\"$H\" xlink:href=\"contact_$name.png\"/>"
        for ((i = 0; i < ${#names[@]}; i++)); do
            awk -v i="$i" -v n="${names[i]}" -v x="${xs[i]}" -v y="${ys[i]}" -v w="${ws[i]}" -v h="${hs[i]}" -v px="${pxs[i]}" -v py="${pys[i]}" -v W="$W" 'BEGIN {
                printf "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"none\" stroke=\"#ff00ff\" stroke-width=\"1\"/>", x, y, w, h
                printf "<circle cx=\"%g\" cy=\"%g\" r=\"3\" fill=\"#ff00ff\"/>", x + px, y + py
                printf "<text x=\"%d\" y=\"%d\" font-family=\"DejaVu Sans\" font-size=\"10\" fill=\"#ff00ff\">%d</text>", x + 2, y + 10, i
                printf "<text x=\"%d\" y=\"%d\" font-family=\"DejaVu Sans\" font-size=\"11\">%d %s (%dx%d)</text>\n", W + 6, 14 + i * 14, i, n, w, h }'
        done
        echo "</svg>"
    } >"$TMP/contact_$name.svg"
    rsvg-convert "$TMP/contact_$name.svg" -o "$CONTACT/$name.png"
}

# Generated sources first (they are committed too, so a diff shows what changed).
bash "$HERE/gen_tiles.sh"
bash "$HERE/gen_fx.sh"
bash "$HERE/gen_fondos.sh"

if [[ $# -gt 0 ]]; then
    for s in "$@"; do build_sheet "$HERE/sheets/$s.sheet"; done
else
    for s in "$HERE"/sheets/*.sheet; do build_sheet "$s"; done
fi
