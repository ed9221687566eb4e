"""Level 15: the gauntlet. The first half's road in one: glass and spikes on the street, a lift
over the canal, springs up the warehouses, neon rays and code screens, patrolling and shooting
hackers; the charger on the far roof and the whole way back."""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from mapgen import Level

L = Level("Nivel_15", 520, "The gauntlet: glass, spikes, a spring, a lift, rays and hackers on one "
          "long road to the charger on the far roof and back")
L.wall(0, 2)
L.ground(2, 130, 5)
L.obj("PuntoInicio", 28, 5, name="Inicio")
L.obj("PersonajeBrizno", 28, 5)
L.message(34, 5)
L.obj("Enchufe", 44, 5)
L.reminder(52, 5)
L.fence(6, 5, 12)
L.obj("Cristales", 66, 5, name="Cristales_1")
L.wifi(74, 5)
L.obj("Pinchos", 84, 5, name="Pinchos_1")
L.hacker(106, 5)
L.crates(94, 5)
L.crates(118, 5)
L.obj("CheckPoint", 126, 5, name="CheckPoint_1")
L.ground(134, 170, 7)   # over a pit onto a terrace
L.wifi(131, 5, up=5)
L.obj("Rayo_Electrico", 150, 7, name="Rayo_Electrico_1")
L.ground(170, 196, 5)
L.obj("Rayo_Codigo", 184, 5, name="Rayo_Electrico_Codigo_1")
L.obj("Muelle", 192, 5, name="Muelle_1")
L.building(196, 240, 22)   # the warehouse: its spring is the only way up
L.wifi(210, 22)
L.hacker(226, 22, prefab="Hacker_2")
L.ground(240, 290, 9)
L.obj("Muelle", 243, 9, name="Muelle_2")   # the way back up
L.wifi(256, 9)
L.obj("CheckPoint", 264, 9, name="CheckPoint_2")
L.obj("Pila", 276, 9, name="Pila_1", dy=96 + 224)
L.obj("Pinchos", 282, 9, name="Pinchos_2")
# The canal and its lift.
L.lift(290, 322, 9, 20)
L.wifi(306, 9, up=2)
L.ground(322, 420, 9)
L.obj("Rayo", 330, 9, name="Rayo_1")
L.obj("Cristales", 346, 9, name="Cristales_2")
L.hacker(372, 9, prefab="Hacker_2")
L.obj("Rayo_Electrico", 392, 9, name="Rayo_Electrico_2")
L.wifi(404, 9)
L.ground(420, 428, 13)
L.building(428, 466, 17)
L.obj("Cargador", 460, 17, name="Cargadorr")
L.wifi(446, 17, up=3)
L.ground(466, 490, 5)  # a strip of street by the end wall: no jump from the roof clears it
L.wall(490, 493)
L.ground(493, 520, 5)
L.write()
