"""Level 7 by night: the railway cutting. Two quick lifts carry the hero across a deep
cutting by way of a pillar in its middle; beyond it, up the steps of the signal box to the
charger on its roof. The way back is the high road: girders strung over the far bank and the
cutting, taken with air jumps, the lifts left running below."""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from mapgen import Level

L = Level("Nivel_7N", 464, "The railway cutting by night: across on two quick lifts, back over the "
          "girders strung high above it", night=True)
L.wall(0, 2)
L.ground(2, 210, 5)
L.obj("PuntoInicio", 28, 5, name="Inicio")
L.obj("PersonajeBrizno", 28, 5)
L.message(34, 5)
L.obj("Enchufe", 44, 5)
L.reminder(52, 5)
L.fence(6, 5, 12)
L.wifi(60, 5)
L.ground(84, 118, 7)   # a terrace with a hacker on it
L.hacker(104, 7)
L.wifi(96, 7, up=3)
L.ground(124, 150, 8)   # a second terrace, a second hacker
L.hacker(140, 8, name="Hacker_1_b")
L.crates(170, 5, n=2)
L.wifi(160, 8, up=3)
L.obj("CheckPoint", 188, 5, name="CheckPoint_1")
L.wifi(200, 5)

# The cutting: a lift to the pillar, a lift on to the far bank.
L.lift(210, 246, 5, 18)
L.wifi(228, 5, up=2)
L.ground(246, 260, 5)
L.lift(260, 296, 5, 18)
L.wifi(278, 5, up=2)
L.ground(296, 360, 5)
# Stairs that rise towards the cutting: over them on the way out, up them on the way back to
# the girders strung over the cutting.
L.ground(306, 312, 14)
L.ground(312, 318, 11)
L.ground(318, 324, 8)
L.obj("CheckPoint", 330, 5, name="CheckPoint_2")
L.wifi(340, 5)
L.wifi(315, 11, up=3)
L.grass(344, 5, 8)

# The signal box and its steps.
L.ground(360, 366, 9)
L.ground(366, 372, 13)
L.ground(372, 378, 17)
L.building(378, 408, 21)
L.wifi(369, 13, up=2)
L.obj("Cargador", 402, 21, name="Cargadorr")
L.wifi(390, 21, up=2)
L.ground(408, 432, 5)  # a strip of street by the end wall: no jump from the roof clears it
L.wall(432, 435)
L.ground(435, 464, 5)

# The high road back: girders over the cutting, from the top of the stairs.
L.girder(286, 303, 15)
L.wifi(294, 15, up=1)
L.obj("Pila", 270, 15, name="Pila_2")
L.girder(262, 280, 15)
L.girder(238, 256, 15)
L.wifi(247, 15, up=1)
L.girder(214, 232, 15)
L.wifi(223, 15, up=2)
L.write()
