"""Level 10 by night: the docks. Quays with dark water between them, the gaps growing from a
hop to a leap that takes the air jump; hackers guard the quays, one of them shooting; the
charger on the deck of the moored freighter at the end."""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from mapgen import Level

L = Level("Nivel_10N", 480, "The docks by night: quay to quay over ever wider water, past the guards, "
          "to the charger on the freighter", night=True)
L.wall(0, 2)
L.ground(2, 80, 6)
L.obj("PuntoInicio", 28, 6, name="Inicio")
L.obj("PersonajeBrizno", 28, 6)
L.message(34, 6)
L.obj("Enchufe", 44, 6)
L.reminder(52, 6)
L.fence(6, 6, 12)
L.wifi(62, 6)
L.obj("CheckPoint", 72, 6, name="CheckPoint_1")
# The quays: (first column, last column, height), then the water to the next.
quays = [(84, 120, 6), (126, 160, 7), (167, 200, 6), (208, 246, 8), (255, 286, 6),
         (296, 330, 7), (341, 372, 6), (384, 412, 8)]
for c0, c1, h in quays:
    L.ground(c0, c1, h)
L.wifi(82, 6, up=3)
L.wifi(100, 6)
L.hacker(112, 6)
L.wifi(123, 7, up=4)
L.crates(140, 7, n=2)
L.wifi(163, 7, up=5)
L.obj("Pila", 184, 6, name="Pila_1", dy=96 + 224)
L.wifi(204, 6, up=5)
L.hacker(230, 8, prefab="Hacker_2")
L.obj("CheckPoint", 262, 6, name="CheckPoint_2")
L.wifi(270, 6)
L.wifi(291, 6, up=6)
L.obj("Altavoz", 312, 7, name="Altavoz_1")
L.wifi(336, 7, up=6)
L.hacker(358, 6, velMovimiento=5)
L.wifi(378, 6, up=7)
L.wifi(398, 8)
# The freighter: its hull out of the water, the deck a step higher (low enough by the end wall).
L.ground(420, 452, 9)
L.wifi(416, 8, up=6)
L.obj("Cargador", 444, 9, name="Cargadorr")
L.wall(452, 455)
L.ground(455, 480, 6)
L.write()
