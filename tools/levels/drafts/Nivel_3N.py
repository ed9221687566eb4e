"""Level 3, by night: the hacker. Out along the night street, where the first hacker waits
on a long safe stretch after its message, past the arcades of a row of houses, up the steps of
the corner block to the charger on its roof; back over the roofs of the houses, high above the
street and its pits, and down to the socket by the start."""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from mapgen import Level

L = Level("Nivel_3N", 490, "The hacker by night: out along the street past the first hacker to "
          "the charger on the corner block, back over the roofs of the houses", night=True)
L.wall(0, 2)
L.ground(2, 194, 5)
L.crates(132, 5, n=1, wide=2)
L.wifi(150, 5, up=2)
L.obj("PuntoInicio", 28, 5, name="Inicio")
L.obj("PersonajeBrizno", 28, 5)
L.obj("Enchufe", 42, 5)
L.reminder(48, 5)
L.fence(4, 5, 12)
L.wifi(36, 5)
L.message(56, 5)
L.wifi(62, 5)
# The hacker's stretch: long, flat and open, nothing else to mind.
L.ground(74, 114, 7)  # a low terrace: the hacker turns at its edges and never leaves it
L.hacker(104, 7, prefab="Hacker_1_Nuevo")
L.wifi(84, 7)
L.wifi(178, 5)
L.obj("CheckPoint", 188, 5, name="CheckPoint_1")
L.grass(90, 7, 4)

# The row of houses: roofs at 18 to 20, out of a jump's reach from the street, over open
# arcades; the street's pits and crates lie in the gaps between the houses, where a jump
# meets no roof.
houses = [(198, 220, 18), (230, 252, 19), (262, 284, 18), (294, 316, 20), (326, 350, 18),
          (360, 382, 19), (392, 404, 18)]
for c0, c1, h in houses:
    L.slab(c0, c1, h, facade=5)
# Each pit starts and each crate stands just past a house, so the jump over it rises in the
# open between two houses.
L.ground(194, 221, 5)
L.ground(224, 285, 5)   # a pit past the first house
L.crates(254, 5)
L.ground(288, 351, 5)   # a pit past the third
L.crates(318, 5, n=2)
L.ground(354, 406, 5)   # and a last one past the fifth
L.crates(384, 5)
L.obj("Pila", 306, 5, name="Pila_1")
L.wifi(240, 5)
L.wifi(273, 5)
L.wifi(338, 5)
L.wifi(370, 5)
L.obj("CheckPoint", 384, 5, name="CheckPoint_2")

# The corner block and its steps; the charger on the roof.
L.ground(406, 412, 9)
L.ground(412, 418, 13)
L.ground(418, 424, 17)
L.building(424, 450, 21)
L.wifi(409, 9, up=1)
L.obj("Cargador", 444, 21, name="Cargadorr")
L.wifi(432, 21)
L.wall(450, 453)
L.ground(453, 490, 5)

# On the roofs, the way back.
L.wifi(398, 18, up=1)
L.wifi(338, 18, up=2)
L.obj("Pila", 305, 20, name="Pila_2")
L.wifi(273, 18, up=1)
L.wifi(209, 18)

L.write()
