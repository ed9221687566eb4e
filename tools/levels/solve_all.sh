#!/usr/bin/env bash
# Rebuilds the maps of the levels outlined in tools/levels/outlines/ and their solutions:
# each plan in tools/levels/plans/ is played by build/lastbar-solve, and the input script it
# writes becomes assets/replays/<scene>.solution. Prints one line per level: the plug-in
# frame and time, the battery left, lives, items and enemies at the plug-in.
#   tools/levels/solve_all.sh [NAME ...]     (default: every outline)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
    for f in tools/levels/outlines/*.lvl; do names+=("$(basename "$f" .lvl)"); done
fi
status=0
for n in "${names[@]}"; do
    python3 tools/levels/mklevel.py "tools/levels/outlines/$n.lvl" >/dev/null
    if out=$(build/lastbar-solve --scene-file "assets/maps/$n.tmx" "tools/levels/plans/$n.plan" \
                                 "assets/replays/$n.solution" 2>&1); then
        printf '%-10s %s\n' "$n" "$(printf '%s\n' "$out" | tail -1)"
    else
        printf '%-10s FAILED: %s\n' "$n" "$(printf '%s\n' "$out" | tail -1)"
        status=1
    fi
done
exit $status
