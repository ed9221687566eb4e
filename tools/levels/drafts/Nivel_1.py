"""Level 1: the road. Up three steps by the start onto a deck of girders high over the
street, out along the deck to its end, down to the charger lying on the street by the end
wall, then back along the street under the deck to the socket, which the player saw below
on the way out. Wide girders, short hops, a checkpoint at each third."""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from mapgen import Level

L = Level("Nivel_1", 508, "The road: out over the girders above the street, down to the charger "
          "by the end wall, back along the street beneath them to the socket")
L.wall(0, 2)
L.ground(2, 40, 5)
# A short ramp up to a terrace by the start, then back down to the street.
c = L.ramp_up(40, 5, 7)
L.ground(c, 62, 7)
L.ground(62, 479, 5)
L.obj("PuntoInicio", 28, 5, name="Inicio")
L.obj("PersonajeBrizno", 28, 5)
L.message(32, 5)
L.fence(6, 5, 10)
L.grass(18, 5, 4)
L.grass(50, 7, 5)

# Three steps up from the street to the deck.
L.ground(66, 74, 8)
L.ground(74, 82, 12)
L.ground(82, 88, 16)  # the deck is two higher: a jump from the street never reaches it
L.wifi(70, 8, up=1)
L.wifi(78, 12, up=1)

# The socket on the street under the start of the deck: seen from above on the way out.
L.obj("Enchufe", 94, 5)
L.reminder(100, 5)

# The deck: girders at 18 and 19 tiles, hops of 8 to 10 tiles between them. The street under
# each gap is where its obstacles are, so a jump on the street never meets a girder.
deck = [(88, 108, 18), (114, 132, 18), (138, 158, 19), (164, 184, 18), (190, 200, 18),
        (214, 232, 18), (238, 258, 18), (264, 282, 19), (288, 306, 18), (312, 326, 18),
        (340, 358, 18), (364, 382, 18), (388, 408, 19), (414, 436, 18)]
for c0, c1, h in deck:
    L.girder(c0, c1, h)
L.wifi(98, 18)
L.wifi(151, 19, up=1)
L.obj("CheckPoint", 174, 18, name="CheckPoint_1")
L.wifi(207, 18, up=3)
L.wifi(234, 18)
L.wifi(262, 18)
# A battery a little above the deck: a detour of one jump.
L.girder(268, 276, 24)
L.obj("Pila", 272, 24, name="Pila_1")
L.wifi(333, 18, up=3)
L.obj("CheckPoint", 348, 18, name="CheckPoint_2")
L.wifi(373, 18)
L.wifi(427, 18, up=1)

# The end of the street: the charger by the wall.
L.obj("CheckPoint", 442, 5, name="CheckPoint_3")
L.obj("Cargador", 468, 5, name="Cargadorr")
L.wifi(458, 5, up=1)
L.grass(448, 5, 6)
L.wall(476, 479)
L.ground(479, 508, 5)

# The street back: crates to hop where the deck leaves its two wide gaps, a battery.
L.crates(420, 5, n=1, wide=2)
L.crates(206, 5)
L.crates(333, 5, n=2)
L.wifi(359, 5)
L.wifi(277, 5)
L.obj("Pila", 251, 5, name="Pila_2")
L.wifi(165, 5)
L.wifi(112, 5)
L.fence(148, 5, 6)
L.fence(318, 5, 8)
L.grass(258, 5, 5)

L.write()
