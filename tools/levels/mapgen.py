"""Drafting aid for level maps: a level is written as a short list of hand-placed pieces
(ground runs, slopes, girders, crates, lifts, objects) in tile coordinates, and this module
writes the Tiled map (assets/maps/NAME.tmx) with the right edge, fill and slope-foot tiles.

Coordinates: `c` is a tile column from the left (64 px, 2 world units each); `h` is a height
in tiles above the bottom of the 30-row map, so a ground run at h=5 has its collision top at
y = 10 world units. Objects stand on a height: the module knows, per prefab, how far above
the ground's collision top its root goes (the checkpoint's foot on it, a battery 3 above).

The .tmx is the level of record: open it in Tiled to touch it up. Run a draft again only to
start over from it (python3 tools/levels/drafts/Nivel_4.py).
"""
import os
import xml.sax.saxutils as sx

ROWS = 30
TILE = 64
PPU = 32  # pixels per world unit

# Tile gids (tileset id + 1) of assets/resources/Sprites/Tiles.tsx.
SUELO_IZQ, SUELO, SUELO_DER, SUELO_SOLO = 1, 2, 3, 4
BLOQUE, CAJA, HIERBA, VALLA = 5, 6, 7, 8
RELLENO_IZQ, RELLENO, RELLENO_DER, RELLENO_SOLO = 9, 10, 11, 12
TECHO_IZQ, TECHO, TECHO_DER, LADRILLO = 13, 14, 15, 16
C45_SUBE, C45_BAJA, C45_SUBE_PIE, C45_BAJA_PIE = 17, 18, 19, 20
PLAT_IZQ, PLAT, PLAT_DER, PLAT_SOLA = 21, 22, 23, 24
C26_SUBE_1, C26_SUBE_2, C26_BAJA_1, C26_BAJA_2 = 25, 26, 27, 28
C26_SUBE_PIE, C26_BAJA_PIE = 29, 30

# Height of a placed object's root above the ground's collision top, in pixels.
LIFT = {"Plataforma": 17.6, "Plataforma_med": 17.6}
ABOVE = {
    "PuntoInicio": 92, "PersonajeBrizno": 92, "Pila": 96, "Enchufe": 96, "Cargador": 96,
    "Wifi": 128, "CheckPoint": 0, "Pinchos": 0, "Cristales": 0, "Altavoz": 0, "Muelle": 0,
}

CAST_DAY = ("LevelManager, MainCamera, CanvasInfo, CanvasControl, CanvasGameOver, "
            "CanvasFinNivel, CanvasItemCompleted, Pausa")


class Level:
    def __init__(self, name, width, idea, night=False, cast=None):
        self.name, self.width, self.idea = name, width, idea
        self.cast = cast or (CAST_DAY.replace("MainCamera", "MainCameraNoche") if night else CAST_DAY)
        self.solid = [[False] * width for _ in range(ROWS)]   # ground cells, tiled later
        self.roof = [[False] * width for _ in range(ROWS)]    # solid cells drawn as rooftop
        self.fixed = {}                                       # (row, col) -> gid, kept as is
        self.cover = set()                                    # slope cells: the ground under them is fill
        self.deco = {}
        self.objects = []
        self.props = {}
        self.next_id = 101

    # ---- ground ---------------------------------------------------------------------------
    @staticmethod
    def row(h):
        return ROWS - h

    def ground(self, c0, c1, h, roof=False):
        """Solid ground over columns c0..c1-1 with its top at height h."""
        for c in range(c0, c1):
            for r in range(self.row(h), ROWS):
                self.solid[r][c] = True
                if roof and r == self.row(h):
                    self.roof[r][c] = True
        return self

    def wall(self, c0, c1):
        """A wall from the bottom to the top of the map (the level's ends)."""
        return self.ground(c0, c1, ROWS)

    def slab(self, c0, c1, h, facade=None):
        """A roof slab one tile thick over columns c0..c1-1 with its top at height h, on a
        brick facade drawn from height `facade` up (no collision: the street runs through
        its ground floor)."""
        r = self.row(h)
        for c in range(c0, c1):
            self.solid[r][c] = True
            self.roof[r][c] = True
        if facade is not None:
            for c in range(c0, c1):
                for rr in range(r + 1, self.row(facade)):
                    self.deco[(rr, c)] = LADRILLO
        return self

    def building(self, c0, c1, h):
        """A rooftop: a solid block from the street up to height h, a roof on top and
        brick wall drawn behind nothing (the block itself is the wall)."""
        return self.ground(c0, c1, h, roof=True)

    def _slope(self, r, cols, gids):
        for cc, g in zip(cols, gids):
            self.fixed[(r, cc)] = g
            self.cover.add((r, cc))
            for rr in range(r + 1, ROWS):
                self.solid[rr][cc] = True

    def slope26_up(self, c, h, foot=True):
        """Up to the right from height h to h+1 over columns c, c+1 (walkable going right)."""
        r = self.row(h) - 1
        self._slope(r, (c, c + 1), (C26_SUBE_1, C26_SUBE_2))
        if foot:
            self.fixed[(r + 1, c)] = C26_SUBE_PIE
        return self

    def slope26_down(self, c, h, foot=True):
        """Down to the right from height h to h-1 over columns c, c+1 (its top at h)."""
        r = self.row(h)
        self._slope(r, (c, c + 1), (C26_BAJA_1, C26_BAJA_2))
        if foot:
            self.fixed[(r + 1, c + 1)] = C26_BAJA_PIE
        return self

    def ramp_up(self, c, h0, h1):
        """A 26-degree ramp from h0 up to h1 starting at column c; returns the column after,
        where ground at h1 should start."""
        for i in range(h1 - h0):
            self.slope26_up(c + 2 * i, h0 + i, foot=i == 0)
        return c + 2 * (h1 - h0)

    def ramp_down(self, c, h0, h1):
        """A 26-degree ramp from h0 (ground ending at column c) down to h1; returns the
        column after, where ground at h1 should start."""
        n = h0 - h1
        for i in range(n):
            self.slope26_down(c + 2 * i, h0 - i, foot=i == n - 1)
        return c + 2 * n

    def girder(self, c0, c1, h):
        """A one-way girder over columns c0..c1-1 standing at height h (its top)."""
        r = self.row(h)
        if c1 - c0 == 1:
            self.fixed[(r, c0)] = PLAT_SOLA
            return self
        for c in range(c0, c1):
            self.fixed[(r, c)] = PLAT_IZQ if c == c0 else PLAT_DER if c == c1 - 1 else PLAT
        return self

    def crates(self, c, h, n=1, wide=1):
        """A stack of n crates (wide columns) standing on height h."""
        for i in range(n):
            for w in range(wide):
                self.fixed[(self.row(h) - 1 - i, c + w)] = CAJA
        return self

    def block(self, c, h):
        self.fixed[(self.row(h) - 1, c)] = BLOQUE
        return self

    def decor(self, c, h, gid, n=1):
        for i in range(n):
            self.deco[(self.row(h) - 1, c + i)] = gid
        return self

    def grass(self, c, h, n=1):
        return self.decor(c, h, HIERBA, n)

    def fence(self, c, h, n=1):
        return self.decor(c, h, VALLA, n)

    # ---- objects --------------------------------------------------------------------------
    def obj(self, kind, c, h, name=None, dy=None, dx=0.0, props=None):
        """Places prefab `kind` at column c (its middle) standing on height h."""
        x = c * TILE + TILE / 2 + dx
        above = ABOVE.get(kind, 0) if dy is None else dy
        y = self.row(h) * TILE - above
        oid = self.next_id
        self.next_id += 1
        self.objects.append((oid, name or kind, kind, x, y, props or {}))
        return oid

    def wifi(self, c, h, up=0):
        """A wifi signal `up` tiles higher than the walk-through height."""
        n = sum(1 for o in self.objects if o[2] == "Wifi") + 1
        return self.obj("Wifi", c, h, name="Wifi_%d" % n, dy=ABOVE["Wifi"] + up * TILE)

    def lift(self, c_from, c_to, h, speed, kind="Plataforma", name=None):
        """A lift leaving from the ledge that ends at column c_from (its left edge there) to
        the ledge that starts at column c_to, its top flush with ledges at height h."""
        half = 2.5 * PPU if kind == "Plataforma" else 2.44 * PPU
        full = 5 * PPU if kind == "Plataforma" else 7 * PPU
        n = sum(1 for o in self.objects if o[2] in LIFT) + 1
        y = self.row(h) * TILE + LIFT[kind]
        did = self.next_id
        self.next_id += 1
        self.objects.append((did, "Destino_%d" % n, "Destino", c_to * TILE - (full - half), y, {}))
        oid = self.next_id
        self.next_id += 1
        self.objects.append((oid, name or "%s_%d" % (kind, n), kind, c_from * TILE + half, y,
                             {"destino": ("object", did), "velocidad": ("float", speed)}))
        return oid

    def message(self, c, h, **props):
        """The level message trigger (its foot on the ground): before the featured object."""
        return self.obj("Mensaje", c, h, props={k: ("string", v) for k, v in props.items()})

    def reminder(self, c, h):
        """The charger reminder near the socket, on the way out."""
        return self.obj("MensajeCargador", c, h)

    def hacker(self, c, h, prefab="Hacker_1", name=None, **props):
        """A hacker standing on height h (its centre 2.85 above the ground's top); props are
        its Hackers fields (velMovimiento > 0 starts it walking right)."""
        return self.obj(prefab, c, h, name=name or prefab, dy=2.85 * PPU,
                        props={"Hackers." + k: ("float", v) for k, v in props.items()})

    def note(self, c, h, text):
        """A note for the designer (an object without a class)."""
        oid = self.next_id
        self.next_id += 1
        self.objects.append((oid, text, None, c * TILE, self.row(h) * TILE, {}))

    # ---- output ---------------------------------------------------------------------------
    def _tiles(self):
        grid = [[0] * self.width for _ in range(ROWS)]
        S = self.solid
        for r in range(ROWS):
            for c in range(self.width):
                if not S[r][c]:
                    continue
                top = r == 0 or (not S[r - 1][c] and (r - 1, c) not in self.cover)
                left = c > 0 and S[r][c - 1]
                right = c < self.width - 1 and S[r][c + 1]
                if top:
                    if self.roof[r][c]:
                        fam = (TECHO_IZQ, TECHO, TECHO_DER, TECHO)
                    else:
                        fam = (SUELO_IZQ, SUELO, SUELO_DER, SUELO_SOLO)
                else:
                    fam = (RELLENO_IZQ, RELLENO, RELLENO_DER, RELLENO_SOLO)
                if left and right:
                    g = fam[1]
                elif right:
                    g = fam[0]
                elif left:
                    g = fam[2]
                else:
                    g = fam[3]
                # The map's own ends read as ground that goes on.
                if c == 0 and right:
                    g = fam[1]
                if c == self.width - 1 and left:
                    g = fam[1]
                grid[r][c] = g
        for (r, c), g in self.fixed.items():
            grid[r][c] = g
        return grid

    def _layer(self, lid, name, grid, collision):
        out = [' <layer id="%d" name="%s" width="%d" height="%d">' % (lid, name, self.width, ROWS)]
        if not collision:
            out.append('  <properties>\n   <property name="collision" type="bool" value="false"/>\n  </properties>')
        out.append('  <data encoding="csv">')
        lines = [",".join(str(v) for v in row) for row in grid]
        out.append(",\n".join(lines))
        out.append('</data>\n </layer>')
        return "\n".join(out)

    def write(self, path=None):
        root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
        path = path or os.path.join(root, "assets", "maps", self.name + ".tmx")
        # The kill zone across the whole bottom, below the view.
        w_units = self.width * 2
        self.objects.append((self.next_id, "Destructor", "Destructor", self.width * TILE / 2, 34 * TILE,
                             {"BoxCollider2D.size": ("string", "[%d, 4]" % w_units)}))
        self.next_id += 1
        deco = [[0] * self.width for _ in range(ROWS)]
        for (r, c), g in self.deco.items():
            deco[r][c] = g
        q = sx.quoteattr
        head = ('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<map version="1.10" tiledversion="1.10.2" orientation="orthogonal" renderorder="right-down" '
                'width="%d" height="%d" tilewidth="64" tileheight="64" infinite="0" nextlayerid="4" '
                'nextobjectid="%d">\n' % (self.width, ROWS, self.next_id))
        props = [' <properties>',
                 '  <property name="cast" value=%s/>' % q(self.cast),
                 '  <property name="idea" value=%s/>' % q(self.idea),
                 '  <property name="pixelsPerUnit" type="float" value="32"/>']
        for k, v in self.props.items():
            props.append('  <property name=%s value=%s/>' % (q(k), q(str(v))))
        props.append(' </properties>')
        parts = [head, "\n".join(props), '\n <tileset firstgid="1" source="../resources/Sprites/Tiles.tsx"/>\n',
                 self._layer(1, "Decoracion", deco, False), "\n",
                 self._layer(2, "Suelo", self._tiles(), True), "\n",
                 ' <objectgroup id="3" name="Objetos">\n']
        for oid, name, kind, x, y, oprops in self.objects:
            attrs = 'id="%d" name=%s' % (oid, q(name))
            if kind:
                attrs += ' type=%s' % q(kind)
            attrs += ' x="%s" y="%s"' % (_num(x), _num(y))
            body = ""
            if oprops:
                body = "<properties>"
                for k, (t, v) in oprops.items():
                    tattr = '' if t == "string" else ' type="%s"' % t
                    body += '<property name=%s%s value=%s/>' % (q(k), tattr, q(_num(v) if t != "string" else v))
                body += "</properties>"
            parts.append('  <object %s>%s<point/></object>\n' % (attrs, body))
        parts.append(' </objectgroup>\n</map>\n')
        with open(path, "w") as f:
            f.write("".join(parts))
        return path


def _num(v):
    if isinstance(v, float):
        s = ("%.2f" % v).rstrip("0").rstrip(".")
        return s
    return str(v)
