#!/usr/bin/env bash
# Writes the game's manual page (section 6) from its own --help text, so the two never
# disagree.  make_manpage.sh GAME_BINARY OUTPUT.6
set -euo pipefail
game=$1 out=$2
help=$("$game" --help 2>&1 || true)
[ -n "$help" ] || { echo "make_manpage: $game printed no --help" >&2; exit 2; }
esc() { sed -e 's/\\/\\e/g' -e 's/^\./\\\&./' -e "s/^'/\\\\\\&'/" -e 's/-/\\-/g'; }
{
    echo '.TH LASTBAR 6 "" "lastbar" "Games"'
    echo '.SH NAME'
    echo 'lastbar \- side\-scrolling platform game: plug in the phone before its battery runs out'
    echo '.SH SYNOPSIS'
    echo '.B lastbar'
    echo '[\fIflags\fR]'
    echo '.SH DESCRIPTION'
    echo 'In every level the hero must find the charger, carry it to the wall socket and plug it'
    echo 'in before the phone'"'"'s battery runs out. Without flags the game opens its window at the'
    echo 'main menu. With \fB\-\-headless\fR it runs without a window or sound, on a fixed frame'
    echo 'time, for tests, bots and benchmarks.'
    echo '.SH OPTIONS'
    # Every "  --flag ARG   text" line of --help becomes one tagged paragraph.
    printf '%s\n' "$help" | grep -E '^ +-' | while IFS= read -r line; do
        flag=$(printf '%s' "$line" | sed -E 's/^ +//; s/ {2,}.*$//')
        text=$(printf '%s' "$line" | sed -E 's/^ +[^ ].*[^ ] {2,}//; t; s/.*//')
        echo '.TP'
        echo "\\fB$(printf '%s' "$flag" | esc)\\fR"
        printf '%s\n' "$text" | esc
    done
    # Lines that are neither the usage line nor flags (environment notes and the like).
    rest=$(printf '%s\n' "$help" | grep -vE '^ +-|^usage:' | sed '/^ *$/d' || true)
    if [ -n "$rest" ]; then
        echo '.SH NOTES'
        printf '%s\n' "$rest" | sed -E 's/^ +//' | esc
    fi
    echo '.SH FILES'
    echo '.TP'
    echo '\fI$XDG_DATA_HOME/lastbar\fR (else \fI~/.local/share/lastbar\fR)'
    echo 'player profiles, preferences and the log.'
    echo '.TP'
    echo '\fI/usr/share/games/lastbar\fR'
    echo 'the game'"'"'s data.'
    echo '.SH EXIT STATUS'
    echo '0 when the game ends normally, 2 on a bad flag or unreadable content (a one\-line'
    echo 'message on standard error).'
} > "$out"
