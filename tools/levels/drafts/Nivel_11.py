"""Level 11: the market hall. Springs up to the gallery of girders high under the hall's roof,
along the gallery over the stalls, down at its far end to the charger by the loading bay; back
along the floor of the hall between the stalls, past the stall guards."""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from mapgen import Level

L = Level("Nivel_11", 470, "The market hall: up on a spring to the high gallery, along it to the "
          "charger, back along the hall floor between the stalls")
L.wall(0, 2)
L.ground(2, 440, 5)
L.obj("PuntoInicio", 28, 5, name="Inicio")
L.obj("PersonajeBrizno", 28, 5)
L.message(34, 5)
L.obj("Enchufe", 44, 5)
L.reminder(52, 5)
L.fence(6, 5, 12)
L.wifi(60, 5)
L.obj("CheckPoint", 68, 5, name="CheckPoint_1")
L.obj("Muelle", 80, 5, name="Muelle_1")   # up to the gallery
# The gallery: girders at 21, out of reach of the floor's jumps.
gallery = [(82, 110), (116, 146), (152, 178), (184, 216), (222, 250), (256, 288), (294, 322),
           (328, 360), (366, 396)]
for c0, c1 in gallery:
    L.girder(c0, c1, 21)
L.wifi(96, 21)
L.wifi(131, 21, up=1)
L.obj("CheckPoint", 166, 21, name="CheckPoint_2")
L.wifi(200, 21)
L.obj("Pila", 236, 21, name="Pila_1")
L.wifi(272, 21, up=1)
L.wifi(308, 21)
L.wifi(344, 21, up=1)
L.wifi(381, 21)
# The hall floor: stalls (crates), glass and spikes, two guards.
L.crates(100, 5, n=1, wide=2)
L.obj("Cristales", 128, 5, name="Cristales_1")
L.hacker(164, 5)
L.crates(150, 5)
L.crates(180, 5)
L.obj("Pinchos", 204, 5, name="Pinchos_1")
L.crates(230, 5, n=2)
L.wifi(242, 5)
L.hacker(266, 5, prefab="Hacker_2")
L.crates(252, 5)
L.crates(282, 5)
L.obj("Pinchos", 306, 5, name="Pinchos_2")
L.crates(336, 5, n=1, wide=2)
L.obj("Cristales", 356, 5, name="Cristales_2")
L.obj("CheckPoint", 400, 5, name="CheckPoint_3")
L.obj("Cargador", 430, 5, name="Cargadorr")
L.wifi(418, 5, up=3)
L.wall(440, 443)
L.ground(443, 470, 5)
L.write()
