#!/usr/bin/env bash
# Builds the caption sheets (menu titles, button and label captions) from their text: one
# SVG per sheet, rasterised with rsvg-convert, plus the sheet's JSON index. The English
# sheets are the dictionary's overlay; the Spanish ones, at the same indices, are the
# sprites the scenes carry. The output is committed, so the game's build never runs this;
# run it again after changing a caption:   tools/captions/make_captions.sh [OUTPUT_ROOT]
#
# Sprite i of a sheet is caption i below, and the game looks captions up by that index:
# never reorder or remove a caption, only append.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
OUT_ROOT=${1:-"$ROOT/assets/resources/Sprites/Textos"}

command -v rsvg-convert >/dev/null || {
    echo "make_captions: rsvg-convert not found (Debian package librsvg2-bin)" >&2
    exit 2
}
fc-list 2>/dev/null | grep -q "DejaVuSans-Bold.ttf" || {
    echo "make_captions: DejaVu Sans Bold not found (Debian package fonts-dejavu-core)" >&2
    exit 2
}

# Menu titles.
TITULOS=(
    "MAIN MENU"      # 0
    "CONTINUE GAME"  # 1
    "NEW GAME"       # 2
    "PAUSE"          # 3
    "SCORES"         # 4  also the title of the delete confirmation
    "GAME OVER"      # 5
    "THANK YOU"      # 6
    "ARE YOU SURE?"  # 7
)
TITULOS_2=(
    "ALL ITEMS COLLECTED!" # 0
)
# Button and label captions.
LETRAS=(
    "NEW GAME"       # 0
    "DELETE"         # 1
    "SAVED GAME"     # 2
    "ACCEPT"         # 3
    "SCORES"         # 4
    "CANCEL"         # 5
    "CREDITS"        # 6
    "LEVEL"          # 7
    "EXIT"           # 8
    "PLAYER"         # 9
    "NAME"           # 10
    "RESTART LEVEL"  # 11
    "BACK"           # 12
    "RESTART GAME"   # 13
    "PLAY"           # 14
    "MAIN MENU"      # 15
    "ACHIEVEMENTS"   # 16
    "EXIT GAME"      # 17
    "LEADERBOARDS"   # 18
    "RETRY"          # 19
    "YES"            # 20 spare captions: no key shows 20-23 yet, but they hold the
    "NO"             # 21 places of the captions after them
    "CONTINUE"       # 22
    "LOADING"        # 23
    "POINTS"         # 24
    "MUSIC OFF"      # 25
    "MUSIC ON"       # 26
)

# The same captions in Spanish, index for index.
TITULOS_ES=(
    "MENÚ PRINCIPAL" "CONTINUAR PARTIDA" "NUEVA PARTIDA" "PAUSA" "PUNTUACIONES" "FIN DEL JUEGO"
    "GRACIAS" "¿ESTÁS SEGURO?"
)
TITULOS_2_ES=(
    "¡TODOS LOS ITEMS RECOGIDOS!"
)
LETRAS_ES=(
    "NUEVA PARTIDA" "BORRAR" "PARTIDA GUARDADA" "ACEPTAR" "PUNTUACIONES" "CANCELAR" "CRÉDITOS"
    "NIVEL" "SALIR" "JUGADOR" "NOMBRE" "REINICIAR NIVEL" "ATRÁS" "REINICIAR JUEGO" "JUGAR"
    "MENÚ PRINCIPAL" "LOGROS" "SALIR DEL JUEGO" "MARCADORES" "REINTENTAR" "SÍ" "NO" "CONTINUAR"
    "CARGANDO" "PUNTOS" "MÚSICA NO" "MÚSICA SÍ"
)

# Advance widths of DejaVu Sans Bold in thousandths of an em, for the characters the
# captions use; they size each sprite to its caption.
declare -A ADVANCE=(
    [" "]=349 ["!"]=457 ["'"]=307 ["+"]=838 [","]=380 ["-"]=416 ["."]=380 [":"]=400 ["?"]=581
    [0]=696 [1]=696 [2]=696 [3]=696 [4]=696 [5]=696 [6]=696 [7]=696 [8]=696 [9]=696
    [A]=774 [B]=763 [C]=734 [D]=831 [E]=684 [F]=684 [G]=821 [H]=837 [I]=373 [J]=373
    [K]=775 [L]=638 [M]=996 [N]=837 [O]=851 [P]=733 [Q]=851 [R]=771 [S]=721 [T]=683
    [U]=813 [V]=774 [W]=1104 [X]=771 [Y]=725 [Z]=726
    [Á]=774 [É]=684 [Í]=373 [Ó]=851 [Ú]=813 [Ñ]=837 ["¿"]=581 ["¡"]=457
)
ASCENT=929   # thousandths of an em above the baseline
LINE=1165    # ascent + descent

text_width() { # text_width TEXT SIZE -> pixels
    local text=$1 size=$2 sum=0 i c
    for ((i = 0; i < ${#text}; i++)); do
        c=${text:i:1}
        [[ -n ${ADVANCE[$c]+x} ]] || {
            echo "make_captions: no width for character '$c' in \"$text\"" >&2
            exit 2
        }
        sum=$((sum + ADVANCE[$c]))
    done
    echo $(((sum * size + 999) / 1000))
}

xml_escape() {
    local s=${1//&/&amp;}
    s=${s//</&lt;}
    s=${s//>/&gt;}
    echo "$s"
}

# make_sheet NAME SIZE OUTLINE FILL_TOP FILL_BOTTOM OUTLINE_COLOUR CAPTION...
# Captions are stacked one per row, each sprite as wide as its caption; a gap between
# rows keeps filtering from bleeding one caption into the next.
make_sheet() {
    local name=$1 size=$2 outline=$3 top=$4 bottom=$5 edge=$6
    shift 6
    local captions=("$@")
    local pad=$((outline + size / 8)) gap=4
    local rowh=$(((LINE * size + 999) / 1000 + 2 * pad))
    local widths=() sheetw=0 i w
    for i in "${!captions[@]}"; do
        w=$(($(text_width "${captions[i]}" "$size") + 2 * pad))
        widths+=("$w")
        ((w > sheetw)) && sheetw=$w
    done
    local sheeth=$((${#captions[@]} * (rowh + gap) - gap))
    local svg json
    svg=$(mktemp --suffix=.svg)
    {
        printf '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">\n' "$sheetw" "$sheeth"
        printf '<defs><linearGradient id="fill" x1="0" y1="0" x2="0" y2="1">'
        printf '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient></defs>\n' "$top" "$bottom"
        printf '<g font-family="DejaVu Sans" font-weight="bold" font-size="%d" text-anchor="middle" ' "$size"
        printf 'stroke="%s" stroke-width="%d" stroke-linejoin="round" paint-order="stroke">\n' "$edge" $((2 * outline))
        for i in "${!captions[@]}"; do
            local y=$((i * (rowh + gap)))
            local base=$((y + pad + (ASCENT * size + 500) / 1000))
            local cx=$((widths[i] / 2)) text
            text=$(xml_escape "${captions[i]}")
            # A soft shadow under the caption lifts it off busy backgrounds.
            printf '<text x="%d" y="%d" fill="%s" fill-opacity="0.45" stroke-opacity="0.45">%s</text>\n' \
                "$cx" $((base + outline / 2 + 1)) "$edge" "$text"
            printf '<text x="%d" y="%d" fill="url(#fill)">%s</text>\n' "$cx" "$base" "$text"
        done
        printf '</g>\n</svg>\n'
    } >"$svg"
    mkdir -p "$OUT"
    rsvg-convert -f png -o "$OUT/$name.png" "$svg"
    rm -f "$svg"

    json="$OUT/$name.json"
    {
        printf '{\n  "pixelsPerUnit": 100,\n  "sprites": [\n'
        for i in "${!captions[@]}"; do
            printf '    {"name": "%s_%d", "caption": "%s", "x": 0, "y": %d, "w": %d, "h": %d, "pivot": [0.5, 0.5]}%s\n' \
                "$name" "$i" "${captions[i]}" $((i * (rowh + gap))) "${widths[i]}" "$rowh" \
                "$([[ $i -lt $((${#captions[@]} - 1)) ]] && echo ,)"
        done
        printf '  ]\n}\n'
    } >"$json"
    echo "$OUT/$name.png: ${#captions[@]} captions, ${sheetw}x${sheeth}"
}

# Titles: warm gold; buttons and labels: white to ice blue. Both with a dark outline.
OUT="$OUT_ROOT/Inglés"
make_sheet Titulos_Menus_Eng 72 5 "#FFF6B8" "#FFB81C" "#2A1240" "${TITULOS[@]}"
make_sheet Titulos_Menus_2_Eng 72 5 "#FFF6B8" "#FFB81C" "#2A1240" "${TITULOS_2[@]}"
make_sheet Letras_Menus_Eng 44 4 "#FFFFFF" "#A8E6FF" "#0E2340" "${LETRAS[@]}"
OUT="$OUT_ROOT/Español"
make_sheet Titulos_Menus 72 5 "#FFF6B8" "#FFB81C" "#2A1240" "${TITULOS_ES[@]}"
make_sheet Titulos_Menus_2 72 5 "#FFF6B8" "#FFB81C" "#2A1240" "${TITULOS_2_ES[@]}"
make_sheet Letras_Menus 44 4 "#FFFFFF" "#A8E6FF" "#0E2340" "${LETRAS_ES[@]}"
