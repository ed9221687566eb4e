"""Level 14 by night: the power plant. Catwalk terraces over dark pits, neon rays switching
across them, code screens at the turbine halls, a shooting hacker on the control floor; the
charger at the top of the cooling tower's stairs."""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from mapgen import Level

L = Level("Nivel_14N", 500, "The power plant by night: over the pits on catwalk terraces through the "
          "switching neon rays to the charger atop the cooling tower", night=True)
L.wall(0, 2)
L.ground(2, 100, 5)
L.obj("PuntoInicio", 28, 5, name="Inicio")
L.obj("PersonajeBrizno", 28, 5)
L.message(34, 5)
L.obj("Enchufe", 44, 5)
L.reminder(52, 5)
L.fence(6, 5, 12)
L.wifi(62, 5)
L.obj("Rayo", 72, 5, name="Rayo_1")
L.obj("CheckPoint", 86, 5, name="CheckPoint_1")
# Catwalk terraces over the pits: (first column, last column, height).
walks = [(104, 136, 7), (142, 170, 9), (176, 206, 7), (212, 246, 10), (252, 280, 7),
         (286, 318, 9), (324, 356, 6)]
for c0, c1, h in walks:
    L.ground(c0, c1, h)
L.wifi(102, 5, up=4)
L.obj("Rayo_Electrico", 122, 7, name="Rayo_Electrico_1")
L.wifi(139, 7, up=5)
L.obj("Rayo_Codigo", 158, 9, name="Rayo_Electrico_Codigo_1")
L.obj("Pila", 190, 7, name="Pila_1", dy=96 + 224)
L.obj("Pinchos", 196, 7, name="Pinchos_1")
L.hacker(232, 10, prefab="Hacker_2")
L.wifi(222, 10, up=2)
L.obj("CheckPoint", 258, 7, name="CheckPoint_2")
L.obj("Rayo_Electrico", 268, 7, name="Rayo_Electrico_2")
L.obj("Cristales", 300, 9, name="Cristales_1")
L.wifi(283, 7, up=6)
L.obj("Muelle", 340, 6, name="Muelle_1")
L.wifi(340, 6, up=12)
L.obj("Rayo_Electrico", 348, 6, name="Rayo_Electrico_3")
# The cooling tower's stairs.
L.ground(356, 400, 5)
L.hacker(378, 5)
L.ground(400, 408, 9)
L.ground(408, 416, 13)
L.building(416, 446, 17)
L.obj("Cargador", 440, 17, name="Cargadorr")
L.wifi(428, 17, up=3)
L.ground(446, 470, 5)  # a strip of street by the end wall: no jump from the roof clears it
L.wall(470, 473)
L.ground(473, 500, 5)
L.write()
