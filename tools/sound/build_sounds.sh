#!/usr/bin/env bash
# Synthesises every sound of the game with sox: effects, the night ambience and two
# music loops. Nothing is recorded or downloaded.
#
#   tools/sound/build_sounds.sh     writes assets/resources/Sounds/*.wav
#
# Output: 16-bit PCM WAV, 22050 Hz, mono. sox runs with -R (fixed random seed for the
# noise generator and dither), so the same script gives the same bytes.
set -euo pipefail
export LC_ALL=C

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
OUT=${OUT:-$ROOT/assets/resources/Sounds}
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
command -v sox >/dev/null || { echo "build_sounds: sox not found (apt-get install sox)" >&2; exit 2; }
mkdir -p "$OUT"

RATE=22050
FMT=(-r $RATE -c 1 -b 16 -e signed-integer)
# sox with a fixed seed; every output in the game's format.
sx() { sox -R "$@"; }
# The null input gets the same rate, so synth lengths in samples ("5500s") are output samples.
gen() { local out=$1; shift; sx -r $RATE -n "${FMT[@]}" "$out" "$@"; }

# Frequency of a note name (C4, F#5, Bb3) in Hz.
freq() {
    awk -v n="$1" 'BEGIN {
        split("C C# D D# E F F# G G# A A# B", names, " ")
        for (i = 1; i <= 12; i++) idx[names[i]] = i - 1
        idx["Db"] = 1; idx["Eb"] = 3; idx["Gb"] = 6; idx["Ab"] = 8; idx["Bb"] = 10
        oct = substr(n, length(n)); name = substr(n, 1, length(n) - 1)
        printf "%.3f", 440 * 2 ^ ((idx[name] + 12 * (oct + 1) - 69) / 12)
    }'
}

# tone OUT WAVE NOTE SECONDS VOLUME: one clean note with soft edges (no clicks).
tone() {
    local f; f=$(freq "$3")
    gen "$1" synth "$4" "$2" "$f" fade 0.004 "$4" 0.03 vol "$5"
}

# seq OUT WAVE VOLUME NOTE:SECONDS...: notes played one after another (R is a rest).
seq_notes() {
    local out=$1 wave=$2 vol=$3; shift 3
    local parts=() i=0 n d
    for nd in "$@"; do
        n=${nd%%:*}; d=${nd#*:}
        if [[ $n == R ]]; then gen "$TMP/s$i.wav" trim 0 "$d"; else tone "$TMP/s$i.wav" "$wave" "$n" "$d" "$vol"; fi
        parts+=("$TMP/s$i.wav"); i=$((i + 1))
    done
    sx "${parts[@]}" "$out"
    rm -f "${parts[@]}"
}

# ---- Effects -----------------------------------------------------------------------

# Jump: a quick upward chirp. Double jump: the same, twice and higher.
gen "$OUT/Salto.wav" synth 0.16 square 300:780 fade 0 0.16 0.08 vol 0.35
gen "$TMP/a.wav" synth 0.09 square 500:900 fade 0 0.09 0.03 vol 0.3
gen "$TMP/b.wav" synth 0.14 square 700:1400 fade 0 0.14 0.08 vol 0.3
sx "$TMP/a.wav" "$TMP/b.wav" "$OUT/DobleSalto.wav"

# The hero's shot: a falling "pew".
gen "$OUT/Disparo.wav" synth 0.15 square 1500:260 fade 0 0.15 0.1 vol 0.3

# Hurt: a thud under a short burst of noise.
gen "$TMP/a.wav" synth 0.25 square 220:70 fade 0 0.25 0.15 vol 0.45
gen "$TMP/b.wav" synth 0.12 whitenoise lowpass 2500 fade 0 0.12 0.1 vol 0.35
sx -m "$TMP/a.wav" "$TMP/b.wav" "$OUT/Golpe.wav"

# Wifi signal collected: a bright two-note bling.
seq_notes "$OUT/Wifi.wav" square 0.25 B5:0.07 E6:0.2

# Battery collected: a rising arpeggio, like a charge filling up.
seq_notes "$OUT/Pila.wav" triangle 0.5 C6:0.06 E6:0.06 G6:0.06 C7:0.2

# Checkpoint reached: a longer, warmer arpeggio.
seq_notes "$OUT/CheckPoint.wav" triangle 0.5 G5:0.09 C6:0.09 E6:0.09 G6:0.09 C7:0.35

# Spring: a wobbling rise.
gen "$OUT/Muelle.wav" synth 0.42 sine 180:700 tremolo 16 70 fade 0 0.42 0.25 vol 0.6

# Charger plugged in: a click, a charging sweep, then a chime.
gen "$TMP/a.wav" synth 0.03 whitenoise vol 0.5 highpass 1500 fade 0 0.03 0.02 vol 0.5
gen "$TMP/b.wav" synth 1.0 square 180:1200 tremolo 12 40 fade 0.05 1.0 0.1 vol 0.18
seq_notes "$TMP/c.wav" triangle 0.5 C6:0.1 G6:0.1 C7:0.4
sx "$TMP/a.wav" "$TMP/b.wav" "$TMP/c.wav" "$OUT/Enchufe.wav"

# The socket's sparks: crackling noise.
gen "$OUT/Chispa.wav" synth 0.45 whitenoise vol 0.5 highpass 2000 tremolo 37 90 fade 0 0.45 0.3 vol 0.4

# Low battery warning: two short beeps.
seq_notes "$OUT/AvisoBateria.wav" square 0.22 A5:0.1 R:0.08 A5:0.1 R:0.32

# Enemy struck by a shot, and an enemy defeated.
gen "$OUT/EnemigoGolpe.wav" synth 0.1 square 640:220 fade 0 0.1 0.05 vol 0.35
gen "$OUT/EnemigoMuerte.wav" synth 0.5 square 800:90 tremolo 22 60 fade 0 0.5 0.3 vol 0.35

# A computer throws a disk: a short whoosh.
gen "$OUT/Lanzar.wav" synth 0.25 pinknoise bandpass 1200 600 fade 0.05 0.25 0.15 vol 0.6

# UI button.
gen "$OUT/Click.wav" synth 0.035 sine 1800 fade 0 0.035 0.03 vol 0.5

# Game over: a slow fall of four notes.
seq_notes "$OUT/GameOver.wav" triangle 0.55 G4:0.3 F#4:0.3 F4:0.3 E4:0.9

# Level complete: a short fanfare over a held chord.
seq_notes "$TMP/a.wav" square 0.22 C5:0.12 E5:0.12 G5:0.12 C6:0.5 G5:0.12 C6:0.6
seq_notes "$TMP/b.wav" triangle 0.4 C4:0.36 G4:0.62 C4:0.74
sx -m "$TMP/a.wav" "$TMP/b.wav" "$OUT/NivelCompletado.wav"

# Loops whose lengths hold a whole number of cycles of every tone, so they repeat cleanly.
# Neon ray hum (100 and 200 Hz, 1 s) and drone rotors (180 Hz with a 30 Hz flutter, 1 s).
gen "$TMP/a.wav" synth 1 sawtooth 100 vol 0.18
gen "$TMP/b.wav" synth 1 sine 200 vol 0.12
sx -m "$TMP/a.wav" "$TMP/b.wav" "$OUT/Zumbido.wav"
gen "$OUT/Dron_Vuelo.wav" synth 1 sawtooth 180 tremolo 30 50 lowpass 1500 vol 0.3
# Drone start-up: the rotors spin up from 60 to 180 Hz before the flight loop takes over.
gen "$OUT/Dron_Arranque.wav" synth 0.9 sawtooth 60:180 tremolo 30 50 lowpass 1500 fade 0.05 0.9 0.15 vol 0.3

# Night ambience: two crickets chirping at their own pace over 4 s (loops).
cricket() { # OUT FREQ PATTERN: pattern of chirp (c) and silence (.) slots of 0.125 s
    local out=$1 f=$2 pat=$3 parts=() i
    for ((i = 0; i < ${#pat}; i++)); do
        if [[ ${pat:i:1} == c ]]; then
            gen "$TMP/k$i.wav" synth 0.125 sine "$f" tremolo 32 100 fade 0.01 0.125 0.04 vol 0.25
        else
            gen "$TMP/k$i.wav" trim 0 0.125
        fi
        parts+=("$TMP/k$i.wav")
    done
    sx "${parts[@]}" "$out"
    rm -f "${parts[@]}"
}
cricket "$TMP/a.wav" 4400 "cc..cc....cc..cc..........cc..cc"
cricket "$TMP/b.wav" 3900 "......c..c......c..c..........c."
sx -m "$TMP/a.wav" "$TMP/b.wav" "$OUT/Grillos.wav"

# ---- Music -------------------------------------------------------------------------
# Notes are written in eighths. An eighth is a whole number of samples so that every voice
# of a piece lands on the same sample at every bar and the loop closes exactly.

# voice OUT WAVE VOLUME EIGHTH_SAMPLES "NOTE:EIGHTHS ...": one melodic line.
voice() {
    local out=$1 wave=$2 vol=$3 eighth=$4 parts=() i=0 n k s f
    for nk in $5; do
        n=${nk%%:*}; k=${nk#*:}; s=$((k * eighth))
        if [[ $n == R ]]; then
            gen "$TMP/v$i.wav" trim 0 "${s}s"
        else
            f=$(freq "$n")
            gen "$TMP/v$i.wav" synth "${s}s" "$wave" "$f" fade 0.004 "${s}s" 0.04 vol "$vol"
        fi
        parts+=("$TMP/v$i.wav"); i=$((i + 1))
    done
    sx "${parts[@]}" "$out"
    rm -f "${parts[@]}"
}

# drums OUT EIGHTH_SAMPLES PATTERN: k kick, s snare, h hat, . rest; one slot per eighth.
drums() {
    local out=$1 eighth=$2 pat=$3 parts=() i
    gen "$TMP/kick.wav" synth "${eighth}s" sine 160:40 fade 0 0.12 0.08 vol 0.7
    gen "$TMP/snare.wav" synth "${eighth}s" whitenoise vol 0.5 highpass 1200 fade 0 0.1 0.08 vol 0.5
    gen "$TMP/hat.wav" synth "${eighth}s" whitenoise vol 0.5 highpass 6000 fade 0 0.03 0.025 vol 0.3
    gen "$TMP/rest.wav" trim 0 "${eighth}s"
    for ((i = 0; i < ${#pat}; i++)); do
        case ${pat:i:1} in k) parts+=("$TMP/kick.wav") ;; s) parts+=("$TMP/snare.wav") ;; h) parts+=("$TMP/hat.wav") ;; *) parts+=("$TMP/rest.wav") ;; esac
    done
    sx "${parts[@]}" "$out"
}

# Level loop: 12 bars at about 120 bpm (24 s), C G Am F three times; an arpeggiated lead,
# then a singing one, then the arpeggios again.
E=5500
ARP="E5:1 G5:1 C6:1 G5:1 E5:1 G5:1 C6:1 D6:1 B5:1 G5:1 D5:1 G5:1 B5:1 D6:1 B5:1 G5:1 C6:1 A5:1 E5:1 A5:1 C6:1 E6:1 D6:1 C6:1 A5:1 F5:1 C5:1 F5:1 A5:1 C6:1 A5:1 G5:1"
SING="E5:2 G5:2 C6:3 R:1 D6:2 B5:2 G5:4 A5:2 C6:2 E6:3 D6:1 C6:2 A5:2 F5:2 G5:2"
voice "$TMP/lead.wav" square 0.16 $E "$ARP $SING $ARP"
BASSBAR() { echo "$1:1 $2:1 $1:1 $2:1 $1:1 $2:1 $1:1 $2:1"; }
BASS="$(BASSBAR C3 C4) $(BASSBAR G2 G3) $(BASSBAR A2 A3) $(BASSBAR F2 F3)"
voice "$TMP/bass.wav" triangle 0.5 $E "$BASS $BASS $BASS"
BEAT="khshkhsh"
drums "$TMP/drums.wav" $E "$(for i in $(seq 12); do echo -n "$BEAT"; done)"
sx -m -v 0.7 "$TMP/lead.wav" -v 0.7 "$TMP/bass.wav" -v 0.6 "$TMP/drums.wav" "$OUT/Musica_Nivel.wav"

# Menu loop: 10 bars at about 96 bpm (25 s), a calmer Am F C G with a soft triangle lead.
E=6890
MLEAD="A4:2 C5:2 E5:4 F5:2 E5:2 C5:4 E5:2 G5:2 C6:4 B5:2 A5:2 G5:4 A5:2 C5:2 E5:3 D5:1 C5:2 A4:2 F4:4 G4:2 C5:2 E5:4 D5:4 B4:4 A4:8 R:8"
voice "$TMP/lead.wav" triangle 0.45 $E "$MLEAD"
MB() { echo "$1:2 $2:2 $1:2 $2:2"; }
MBASS="$(MB A2 E3) $(MB F2 C3) $(MB C3 G3) $(MB G2 D3) $(MB A2 E3) $(MB F2 C3) $(MB C3 G3) $(MB G2 D3) $(MB A2 E3) $(MB A2 E3)"
voice "$TMP/bass.wav" sine 0.5 $E "$MBASS"
drums "$TMP/drums.wav" $E "$(for i in $(seq 10); do echo -n "h...h.h."; done)"
sx -m -v 0.7 "$TMP/lead.wav" -v 0.7 "$TMP/bass.wav" -v 0.5 "$TMP/drums.wav" "$OUT/Musica_Menu.wav"

for f in "$OUT"/*.wav; do
    printf '%-22s %6.2f s\n' "$(basename "$f")" "$(soxi -D "$f")"
done
du -ch "$OUT"/*.wav | tail -n 1
