"""Level 13: the container yard. Stacks of containers of every height, up and down them in
jumps and air jumps, a shooting hacker on a high stack and a patrolling one on the yard
floor, neon rays between the rows; the charger on the crane's footing by the far wall."""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from mapgen import Level

L = Level("Nivel_13", 500, "The container yard: up and down stacks of containers of every height, past "
          "the hackers on them, to the charger by the crane")
L.wall(0, 2)
L.ground(2, 470, 5)
L.obj("PuntoInicio", 28, 5, name="Inicio")
L.obj("PersonajeBrizno", 28, 5)
L.message(34, 5)
L.obj("Enchufe", 44, 5)
L.reminder(52, 5)
L.fence(6, 5, 12)
L.wifi(62, 5)
L.obj("CheckPoint", 70, 5, name="CheckPoint_1")
# The stacks: (first column, last column, height of the top).
stacks = [(80, 92, 8), (92, 104, 11), (112, 126, 9), (134, 150, 13), (150, 164, 10),
          (176, 192, 8), (200, 216, 12), (216, 230, 15), (240, 256, 11), (266, 282, 8),
          (292, 310, 12), (320, 334, 9), (344, 360, 13), (370, 386, 10)]
for c0, c1, h in stacks:
    L.ground(c0, c1, h)
L.wifi(98, 11, up=1)
L.obj("Cristales", 120, 9, name="Cristales_1")
L.wifi(142, 13, up=2)
L.hacker(157, 10)
L.obj("Rayo_Electrico", 171, 5, name="Rayo_Electrico_1")
L.wifi(184, 8)
L.obj("Pila", 208, 12, name="Pila_1", dy=96 + 224)
L.hacker(223, 15, prefab="Hacker_2")
L.obj("CheckPoint", 248, 11, name="CheckPoint_2")
L.obj("Pinchos", 261, 5, name="Pinchos_1")
L.wifi(274, 8, up=2)
L.obj("Rayo_Codigo", 315, 5, name="Rayo_Electrico_Codigo_1")
L.wifi(327, 9)
L.obj("Muelle", 339, 5, name="Muelle_1")
L.wifi(352, 13, up=2)
L.hacker(400, 5)
L.crates(392, 5)
L.crates(412, 5)
L.obj("Altavoz", 424, 5, name="Altavoz_1")
L.obj("Cargador", 440, 5, name="Cargadorr")
L.wifi(432, 5, up=4)
L.wall(470, 473)
L.ground(473, 500, 5)
L.write()
