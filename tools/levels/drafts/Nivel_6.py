"""Level 6: rooftops by day. From roof to roof over the alleys of a block of flats, roofs
rising and falling; a hacker on one roof and the first hacker who shoots on another; the
charger on the water-tank roof at the end, and back over the same roofs."""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from mapgen import Level

L = Level("Nivel_6", 534, "Rooftops by day: roof to roof over the alleys past a shooting hacker to "
          "the charger on the water-tank roof")
L.wall(0, 2)
L.ground(2, 60, 5)
L.obj("PuntoInicio", 28, 5, name="Inicio")
L.obj("PersonajeBrizno", 28, 5)
L.message(34, 5)
L.obj("Enchufe", 44, 5)
L.reminder(50, 5)
L.fence(6, 5, 12)
L.wifi(40, 5)
# Up the fire escape onto the first roof.
L.ground(60, 66, 8)
L.ground(66, 72, 11)
L.wifi(63, 8, up=2)
# The roofs: (first column, last column, height); the alleys between them fall to the kill zone.
roofs = [(72, 110, 14), (116, 150, 16), (156, 182, 13), (188, 232, 15), (238, 262, 18),
         (268, 310, 15), (316, 344, 17), (350, 392, 14), (398, 432, 16)]
for c0, c1, h in roofs:
    L.building(c0, c1, h)
L.wifi(90, 14)
L.obj("CheckPoint", 100, 14, name="CheckPoint_1")
L.wifi(113, 14, up=4)
L.hacker(134, 16)
L.wifi(168, 13, up=2)
L.obj("Pila", 176, 13, name="Pila_1", dy=96 + 192)
L.wifi(200, 15)
L.hacker(218, 15, prefab="Hacker_2")
L.wifi(250, 18, up=1)
L.obj("CheckPoint", 280, 15, name="CheckPoint_2")
L.wifi(290, 15, up=5)
L.wifi(330, 17)
L.wifi(347, 17, up=4)
L.wifi(366, 14)
# The water-tank roof.
L.wifi(410, 16)
L.wifi(424, 16, up=5)
L.building(438, 480, 19)
L.wifi(435, 16, up=6)
L.obj("Cargador", 472, 19, name="Cargadorr")
L.wifi(456, 19, up=3)
L.ground(480, 504, 5)  # a strip of street by the end wall: no jump from the roof clears it
L.wall(504, 507)
L.ground(507, 534, 5)
L.write()
