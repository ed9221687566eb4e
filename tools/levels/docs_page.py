#!/usr/bin/env python3
"""Writes docs/levels/README.md for the outlined levels from the table solve_all.sh prints.

    tools/levels/solve_all.sh > /tmp/table.txt && tools/levels/docs_page.py /tmp/table.txt
"""
import glob
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
FEATURED = {"17": 'the virus "Virus T4"', "18N": "virus-ball sources", "20": 'the drone "Dron"',
            "24": 'the cactus "Cactus"', "25": 'the old phone "Telefono"',
            "26": 'the computer "Ordenador"', "28": "nothing new (no featured object)"}
LINE = re.compile(r"(\S+)\s+plug-in frame (\d+) \(([\d.]+) s\), battery ([\d.]+), health ([\d.]+), "
                  r"lives (\d+), items (\d+)/(\d+), enemies (\d+)")

HEAD = """# Levels 16 to 30

The second half of the game: scenes 16 to 30 of `assets/build.json`, after level 15 and before
the tutorial. Each level is a Tiled map built from its hand-written outline
(`tools/levels/outlines/<scene>.lvl`, by `tools/levels/mklevel.py`: ground heights, slopes,
girders, lifts and where each object stands) and won by its solution
(`assets/replays/<scene>.solution`), which `build/lastbar-solve` writes by playing the level's
plan (`tools/levels/plans/<scene>.plan`: what the player does, and where) in the game itself.
`tools/levels/solve_all.sh` rebuilds every map and solution and prints the figures below;
`tools/levels/docs_pictures.sh` makes the pictures: the whole map drawn small by Tiled's own
`tmxrasterizer`, and a frame in play from the solution, part of the way out.

Night levels end in N. Each level's battery is tuned (`battery` in its outline: seconds per
step of the bar, 1 by default, so a full bar lasts 100 steps) so that the solution plugs the
charger in with 10 to 50 % left. The figures are those of the solutions, at the plug-in.

| Level | Introduces | Plug-in | Battery left | Lives | Items | Enemies |
|---|---|---|---|---|---|---|
"""


def main():
    table = {}
    for line in open(sys.argv[1], encoding="utf-8"):
        m = LINE.match(line)
        if m:
            table[m.group(1)] = m.groups()
    # The numbered levels only: the tutorial's outline has no number and no row here.
    numbered = [p for p in glob.glob(os.path.join(ROOT, "tools/levels/outlines/*.lvl"))
                if re.search(r"_(\d+)", os.path.basename(p))]
    outlines = sorted(numbered, key=lambda p: int(re.search(r"_(\d+)", os.path.basename(p)).group(1)))
    rows, sections = [], []
    for path in outlines:
        name = os.path.basename(path)[:-4]
        number = name.split("_")[1]
        lines = open(path, encoding="utf-8").read().splitlines()
        idea = next(l[5:].strip() for l in lines if l.startswith("idea "))
        battery = next((l.split()[1] for l in lines if l.startswith("battery ")), "1")
        t = table[name]
        rows.append(f"| [{name}](#{name.lower()}) | {FEATURED.get(number, 'the charger')} | "
                    f"{float(t[2]):.1f} s (frame {t[1]}) | {round(float(t[3]) * 100)} % | {t[5]} | "
                    f"{t[6]}/{t[7]} | {t[8]} |")
        low = name.lower()
        sections += [f"## {name}", "", idea, "", f"![{name}, the whole map]({low}_mapa.png)", "",
                     f"![{name} in play]({low}.png)", "", f"Battery: {battery} s per step.", ""]
    text = HEAD + "\n".join(rows) + "\n\n" + "\n".join(sections)
    with open(os.path.join(ROOT, "docs/levels/README.md"), "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
