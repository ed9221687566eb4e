#!/usr/bin/env python3
"""Builds a level's Tiled map from its hand-written outline.

    tools/levels/mklevel.py tools/levels/outlines/Nivel_16.lvl [more.lvl ...]

writes assets/maps/<name>.tmx for each. The outline says what a designer would sketch on
paper: the ground's height column by column, its slopes, girders and crates, and where each
object stands; the tool picks the right tile for every edge, slope foot and fill, and puts
objects on the surface below them with each prefab's own offset, so moving a ledge moves
what stands on it. The map stays an ordinary Tiled map: open it in Tiled to look at it;
edit the outline and rebuild to change it.

Outline lines ("#" starts a comment; x in world units, 2 per tile; heights in tiles from the
bottom of the 30-tile map, 2 units each):

    name Nivel_16                 the scene name (file name)
    idea One line: what this level is about.
    night                         a night level (night camera in the cast)
    battery SECONDS               seconds per battery step (default 1: a full bar lasts 100 s)
    width 300                     tiles
    ground FROM TO H              columns FROM..TO-1 are solid up to height H (0: a gap)
    up26 COL H | down26 COL H     a 26-degree slope over COL, COL+1 from H to H+1 (H+1 to H)
    up45 COL H | down45 COL H     a 45-degree slope on COL from H to H+1 (H+1 to H)
    girder FROM TO H              a one-way girder whose top is at height H
    crates FROM TO H1 H2          crates filling heights H1+1..H2 (on ground of height H1)
    bricks FROM TO H1 H2          solid blocks, the same way
    obj TYPE NAME X [Y] [k=v ...] a prefab on the surface below (X, Y) (Y: world units; by
                                  a '+' in TYPE or NAME stands for a space;
                                  default the ground or crates, never a girder; @Y: at
                                  exactly Y, in the air); k=v are object properties
    lift TYPE NAME X TOX Y SPEED [TOY]  a lift flush with a ledge at world height Y, shuttling
                                  to TOX (and to height TOY: a lift that climbs)
    wifi X [Y]                    a wifi signal, Y world units (default 4.5 over the surface)
    wifis X1 X2 N [DY]            N wifi signals from X1 to X2, DY (4.5) over the surface
"""
import os
import re
import sys
import xml.sax.saxutils as xs

H = 30  # map height in tiles
PPU = 32  # pixels per world unit
TILE = 64
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# Tile ids of assets/resources/Sprites/Tiles.tsx (gid = id + 1).
T = {
    "Suelo_Izq": 0, "Suelo": 1, "Suelo_Der": 2, "Suelo_Solo": 3, "Bloque": 4, "Caja": 5,
    "Hierba": 6, "Valla": 7, "Relleno_Izq": 8, "Relleno": 9, "Relleno_Der": 10, "Relleno_Solo": 11,
    "Cuesta45_Sube": 16, "Cuesta45_Baja": 17, "Cuesta45_Sube_Pie": 18, "Cuesta45_Baja_Pie": 19,
    "Plataforma_Izq": 20, "Plataforma_Centro": 21, "Plataforma_Der": 22, "Plataforma_Sola": 23,
    "Cuesta26_Sube_1": 24, "Cuesta26_Sube_2": 25, "Cuesta26_Baja_1": 26, "Cuesta26_Baja_2": 27,
    "Cuesta26_Sube_Pie": 28, "Cuesta26_Baja_Pie": 29,
}

# Where each prefab's pivot stands over the surface it is placed on (world units).
OFFSET = {
    "PuntoInicio": 2.875, "PersonajeBrizno": 2.875, "Pila": 3.0, "Enchufe": 3.0,
    "Plataforma": -0.55, "Plataforma_med": -0.55, "Destino": -0.55,
    "Hacker_1": 2.85, "Hacker_1_Nuevo": 2.85, "Hacker_2": 2.85, "Virus T4": 1.08, "Telefono": 1.9,
}

CAST_DAY = "LevelManager, MainCamera, CanvasInfo, CanvasControl, CanvasGameOver, CanvasFinNivel, CanvasItemCompleted, Pausa"


class Level:
    def __init__(self):
        self.name = None
        self.idea = ""
        self.night = False
        self.width = 0
        self.height = []  # per column
        self.top = []  # per column: "flat", "u26a", "u26b", "d26a", "d26b", "u45", "d45"
        self.extra = {}  # (col, row) -> tile id: girders, crates, blocks
        self.objects = []  # (type, name, xpx, ypx, props)
        self.counts = {}
        self.battery = None


def fail(where, msg):
    sys.exit(f"{where}: {msg}")


def surface(lv, x, below=None):
    """World height of the walkable top at world x (the highest, or the highest under `below`)."""
    c = int(x // 2)
    if c < 0 or c >= lv.width:
        return 0.0
    tops = []
    h = lv.height[c]
    if h > 0:
        f = (x - 2 * c) / 2.0
        kind = lv.top[c]
        base = 2 * (h - 1)
        tops.append({
            "flat": 2 * h, "u26a": base + f, "u26b": base + 1 + f, "d26a": base + 2 - f,
            "d26b": base + 1 - f, "u45": base + 2 * f, "d45": base + 2 - 2 * f,
        }[kind])
    for (cc, row), tid in lv.extra.items():
        # Girders only when asked for by height: by default things stand on the ground.
        if cc == c and (below is not None or tid in (T["Caja"], T["Bloque"])):
            tops.append(2.0 * (H - row))
    if below is not None:
        tops = [t for t in tops if t <= below + 0.01]
    return max(tops) if tops else 0.0


def px(x, y):
    return round(x * PPU, 2), round((H * 2 - y) * PPU, 2)


def parse(path):
    lv = Level()
    for n, raw in enumerate(open(path, encoding="utf-8"), 1):
        where = f"{path}:{n}"
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        w = line.split()
        k, a = w[0], w[1:]
        try:
            if k == "name":
                lv.name = a[0]
            elif k == "idea":
                lv.idea = line[len("idea"):].strip()
            elif k == "night":
                lv.night = True
            elif k == "battery":
                lv.battery = a[0]
                float(a[0])
            elif k == "width":
                lv.width = int(a[0])
                lv.height = [0] * lv.width
                lv.top = ["flat"] * lv.width
            elif k == "ground":
                f, t, h = map(int, a)
                for c in range(f, t):
                    lv.height[c] = h
                    lv.top[c] = "flat"
            elif k in ("up26", "down26"):
                c, h = map(int, a)
                if k == "up26":
                    lv.height[c] = lv.height[c + 1] = h + 1
                    lv.top[c], lv.top[c + 1] = "u26a", "u26b"
                else:
                    lv.height[c] = lv.height[c + 1] = h
                    lv.top[c], lv.top[c + 1] = "d26a", "d26b"
            elif k in ("up45", "down45"):
                c, h = map(int, a)
                lv.height[c] = h + 1 if k == "up45" else h
                lv.top[c] = "u45" if k == "up45" else "d45"
            elif k == "girder":
                f, t, h = map(int, a)
                row = H - h
                for c in range(f, t):
                    name = "Plataforma_Centro"
                    if t - f == 1:
                        name = "Plataforma_Sola"
                    elif c == f:
                        name = "Plataforma_Izq"
                    elif c == t - 1:
                        name = "Plataforma_Der"
                    lv.extra[(c, row)] = T[name]
            elif k in ("crates", "bricks"):
                f, t, h1, h2 = map(int, a)
                for c in range(f, t):
                    for h in range(h1 + 1, h2 + 1):
                        lv.extra[(c, H - h)] = T["Caja" if k == "crates" else "Bloque"]
            elif k == "obj":
                # A '+' in a type or name stands for a space ("Virus+T4").
                typ, name, x = a[0].replace("+", " "), a[1].replace("+", " "), float(a[2])
                rest = a[3:]
                y = None
                exact = False
                if rest and "=" not in rest[0]:
                    exact = rest[0].startswith("@")
                    y = float(rest[0].lstrip("@"))
                    rest = rest[1:]
                props = dict(r.split("=", 1) for r in rest)
                if exact:  # in the air: a drone, a battery over a roof
                    lv.objects.append((typ, name, x, y, props))
                else:
                    s = surface(lv, x, y)
                    lv.objects.append((typ, name, x, s + OFFSET.get(typ, 0.0), props))
            elif k == "lift":
                typ, name, x, tox, y, speed = a[0], a[1], float(a[2]), float(a[3]), float(a[4]), a[5]
                dest = "Destino_" + name.split("_")[-1]
                toy = float(a[6]) if len(a) > 6 else y
                lv.objects.append(("Destino", dest, tox, toy - 0.55, {}))
                lv.objects.append((typ, name, x, y - 0.55, {"destino": "@" + dest, "velocidad": speed}))
            elif k == "wifi":
                x = float(a[0])
                y = float(a[1]) if len(a) > 1 else surface(lv, x) + 4.5
                lv.counts["wifi"] = lv.counts.get("wifi", 0) + 1
                lv.objects.append(("Wifi", f"Wifi_{lv.counts['wifi']}", x, y, {}))
            elif k == "wifis":
                x1, x2, cnt = float(a[0]), float(a[1]), int(a[2])
                dy = float(a[3]) if len(a) > 3 else 4.5
                for i in range(cnt):
                    x = x1 + (x2 - x1) * (i / (cnt - 1) if cnt > 1 else 0)
                    lv.counts["wifi"] = lv.counts.get("wifi", 0) + 1
                    lv.objects.append(("Wifi", f"Wifi_{lv.counts['wifi']}", x, surface(lv, x) + dy, {}))
            else:
                fail(where, f"unknown line \"{k}\"")
        except (ValueError, IndexError) as e:
            fail(where, f"cannot read \"{line}\" ({e})")
    if not lv.name or not lv.width:
        fail(path, "needs a name and a width")
    return lv


def ground_tiles(lv):
    grid = [[0] * lv.width for _ in range(H)]
    # Walls the whole map's height at both ends keep the hero in.
    for c in (0, lv.width - 1):
        lv.height[c] = H
        lv.top[c] = "flat"
    hgt = lv.height
    for c in range(lv.width):
        h = hgt[c]
        if h <= 0:
            continue
        left = hgt[c - 1] if c > 0 else h
        right = hgt[c + 1] if c + 1 < lv.width else h
        for level in range(1, h + 1):
            row = H - level
            lo, ro = left < level, right < level
            if level == h:
                kind = lv.top[c]
                if kind != "flat":
                    grid[row][c] = T[{"u26a": "Cuesta26_Sube_1", "u26b": "Cuesta26_Sube_2",
                                      "d26a": "Cuesta26_Baja_1", "d26b": "Cuesta26_Baja_2",
                                      "u45": "Cuesta45_Sube", "d45": "Cuesta45_Baja"}[kind]] + 1
                    continue
                name = "Suelo_Solo" if lo and ro else "Suelo_Izq" if lo else "Suelo_Der" if ro else "Suelo"
            else:
                name = "Relleno_Solo" if lo and ro else "Relleno_Izq" if lo else "Relleno_Der" if ro else "Relleno"
            grid[row][c] = T[name] + 1
        # The foot of a slope where it meets flat ground.
        kind = lv.top[c]
        if h >= 2:
            below = H - (h - 1)
            if kind in ("u26a", "u45") and c > 0 and lv.top[c - 1] == "flat" and hgt[c - 1] == h - 1:
                grid[below][c] = T["Cuesta26_Sube_Pie" if kind == "u26a" else "Cuesta45_Sube_Pie"] + 1
            if kind in ("d26b", "d45") and c + 1 < lv.width and lv.top[c + 1] == "flat" and hgt[c + 1] == h - 1:
                grid[below][c] = T["Cuesta26_Baja_Pie" if kind == "d26b" else "Cuesta45_Baja_Pie"] + 1
    for (c, row), tid in lv.extra.items():
        if 0 <= c < lv.width and 0 <= row < H:
            grid[row][c] = tid + 1
    return grid


def deco_tiles(lv, grid):
    """Grass and fences on long flat stretches, never where objects stand."""
    deco = [[0] * lv.width for _ in range(H)]
    busy = set()
    for typ, _, x, _, _ in lv.objects:
        if typ not in ("Wifi", "Destino"):
            busy.update({int(x // 2) - 1, int(x // 2), int(x // 2) + 1})
    for c in range(1, lv.width - 1):
        h = lv.height[c]
        if h <= 0 or h >= H or c in busy:
            continue
        if not all(lv.top[k] == "flat" and lv.height[k] == h for k in (c - 1, c, c + 1)):
            continue
        row = H - h - 1
        if grid[row][c]:
            continue
        r = (c * 7919 + len(lv.name) * 31) % 23
        if r in (0, 5, 11):
            deco[row][c] = T["Hierba"] + 1
        elif r == 17:
            deco[row][c] = T["Valla"] + 1
    return deco


def csv(grid):
    return ",\n".join(",".join(str(v) for v in row) for row in grid)


def write(lv):
    grid = ground_tiles(lv)
    deco = deco_tiles(lv, grid)
    cast = CAST_DAY.replace("MainCamera", "MainCameraNoche") if lv.night else CAST_DAY
    out = []
    ids = {}
    next_id = 101
    objs = [("Destructor", "Destructor", lv.width, -8.0,
             {"BoxCollider2D.size": f"[{lv.width * 2 + 40}, 4]"})] + lv.objects
    if lv.battery:
        # A level-tuned battery: the level controller is placed with its value instead of
        # coming from the cast.
        cast = cast.replace("LevelManager, ", "")
        objs.insert(0, ("LevelManager", "LevelManager", 0.0, 0.0, {"LevelManager.tiempoBateria": lv.battery}))
    for typ, name, *_ in objs:
        ids[name] = next_id
        next_id += 1
    for typ, name, x, y, props in objs:
        xp, yp = px(x, y)
        p = ""
        if props:
            items = []
            for k, v in props.items():
                if v.startswith("@"):
                    if v[1:] not in ids:
                        sys.exit(f"{lv.name}: {name}.{k} names no object \"{v[1:]}\"")
                    items.append(f'<property name="{xs.escape(k)}" type="object" value="{ids[v[1:]]}"/>')
                elif re.fullmatch(r"-?[0-9]+(\.[0-9]+)?", v):
                    # A plain number is a number (speeds, damage, lives), never a text.
                    items.append(f'<property name="{xs.escape(k)}" type="float" value="{v}"/>')
                else:
                    items.append(f'<property name="{xs.escape(k)}" value="{xs.escape(v)}"/>')
            p = "<properties>" + "".join(items) + "</properties>"
        out.append(f'  <object id="{ids[name]}" name="{xs.escape(name)}" type="{typ}" x="{xp}" y="{yp}">{p}<point/></object>')
    w = lv.width
    text = f'''<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" tiledversion="1.10.2" orientation="orthogonal" renderorder="right-down" width="{w}" height="{H}" tilewidth="{TILE}" tileheight="{TILE}" infinite="0" nextlayerid="4" nextobjectid="{next_id}">
 <properties>
  <property name="cast" value="{cast}"/>
  <property name="idea" value="{xs.escape(lv.idea, {'"': '&quot;'})}"/>
  <property name="pixelsPerUnit" type="float" value="32"/>
 </properties>
 <tileset firstgid="1" source="../resources/Sprites/Tiles.tsx"/>
 <layer id="1" name="Decoracion" width="{w}" height="{H}">
  <properties>
   <property name="collision" type="bool" value="false"/>
  </properties>
  <data encoding="csv">
{csv(deco)}
</data>
 </layer>
 <layer id="2" name="Suelo" width="{w}" height="{H}">
  <data encoding="csv">
{csv(grid)}
</data>
 </layer>
 <objectgroup id="3" name="Objetos">
{chr(10).join(out)}
 </objectgroup>
</map>
'''
    path = os.path.join(ROOT, "assets", "maps", lv.name + ".tmx")
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return path


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    for p in sys.argv[1:]:
        print(write(parse(p)))


if __name__ == "__main__":
    main()
