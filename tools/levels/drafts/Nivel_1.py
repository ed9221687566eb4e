"""Level 1: the road. Up three steps by the start onto a deck of girders high over the
street, out along the deck to its end, down to the charger lying on the street by the end
wall, then back along the street under the deck to the socket, which the player saw below
on the way out. Wide girders, short hops, a checkpoint at each third."""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from mapgen import Level

L = Level("Nivel_1", 480, "The road: out over the girders above the street, down to the charger "
          "by the end wall, back along the street beneath them to the socket")
L.wall(0, 2)
L.ground(2, 451, 5)
L.obj("PuntoInicio", 28, 5, name="Inicio")
L.obj("PersonajeBrizno", 28, 5)
L.message(32, 5)
L.fence(6, 5, 10)
L.grass(18, 5, 4)
L.wifi(34, 5)

# Three steps up from the street to the deck.
L.ground(38, 46, 8)
L.ground(46, 54, 12)
L.ground(54, 60, 16)
L.wifi(42, 8, up=1)
L.wifi(50, 12, up=1)

# The socket on the street under the start of the deck: seen from above on the way out.
L.obj("Enchufe", 66, 5)
L.reminder(74, 5)

# The deck: girders at 15 to 17 tiles, hops of 8 to 10 tiles between them. The street under
# each gap is where its obstacles are, so a jump on the street never meets a girder.
deck = [(60, 80, 16), (86, 104, 16), (110, 130, 17), (136, 156, 16), (162, 172, 16),
        (186, 204, 16), (210, 230, 16), (236, 254, 17), (260, 278, 16), (284, 298, 16),
        (312, 330, 16), (336, 354, 16), (360, 380, 17), (386, 408, 16)]
for c0, c1, h in deck:
    L.girder(c0, c1, h)
L.wifi(70, 16)
L.wifi(96, 16)
L.wifi(123, 17, up=1)
L.obj("CheckPoint", 146, 16, name="CheckPoint_1")
L.wifi(179, 16, up=3)
L.wifi(206, 16)
L.wifi(234, 16)
# A battery a little above the deck: a detour of one jump.
L.girder(240, 248, 22)
L.obj("Pila", 244, 22, name="Pila_1")
L.wifi(305, 16, up=3)
L.obj("CheckPoint", 320, 16, name="CheckPoint_2")
L.wifi(345, 16)
L.wifi(372, 16)
L.wifi(399, 16, up=1)

# The end of the street: the charger by the wall.
L.obj("CheckPoint", 414, 5, name="CheckPoint_3")
L.obj("Cargador", 440, 5, name="Cargadorr")
L.wifi(430, 5, up=1)
L.grass(420, 5, 6)
L.wall(448, 451)
L.ground(451, 480, 5)

# The street back: crates to hop where the deck leaves its two wide gaps, a battery.
L.crates(392, 5, n=1, wide=2)
L.crates(178, 5)
L.crates(305, 5, n=2)
L.wifi(331, 5)
L.wifi(249, 5)
L.obj("Pila", 223, 5, name="Pila_2")
L.wifi(137, 5)
L.wifi(84, 5)
L.fence(120, 5, 6)
L.fence(290, 5, 8)
L.grass(230, 5, 5)

L.write()
