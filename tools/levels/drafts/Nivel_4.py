"""Level 4: the hill. Stepped terraces up a hill with a patrolling hacker on two of them, over
the top and down the far side into a walled yard where the charger lies; back up the far side,
over the hill and down past the turned hackers to the socket."""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from mapgen import Level

L = Level("Nivel_4", 450, "The hill: up terraces past patrolling hackers, over the top to the charger "
          "in the yard beyond, and back over the hill")
L.wall(0, 2)
L.ground(2, 70, 5)
L.obj("PuntoInicio", 28, 5, name="Inicio")
L.obj("PersonajeBrizno", 28, 5)
L.message(34, 5)
L.obj("Enchufe", 46, 5)
L.reminder(54, 5)
L.fence(6, 5, 12)
L.wifi(40, 5)
L.wifi(62, 5)
L.ground(74, 100, 5)   # a first pit
L.wifi(72, 5, up=3)
L.obj("CheckPoint", 80, 5, name="CheckPoint_1")
L.wifi(92, 5)

# The terraces, three tiles a step; a hacker patrols the second and the fourth.
L.ground(100, 128, 8)
L.wifi(112, 8)
L.ground(128, 160, 11)
L.hacker(146, 11)
L.ground(160, 186, 14)
L.obj("Pila", 172, 14, name="Pila_1", dy=96 + 192)  # up in the air: a jump for it
L.ground(186, 222, 17)
L.hacker(206, 17, name="Hacker_1_b")
L.ground(222, 250, 20)   # the top
L.wifi(236, 20, up=2)
L.obj("CheckPoint", 230, 20, name="CheckPoint_2")
L.grass(240, 20, 6)

# The far side: longer steps down to the yard.
L.ground(250, 276, 16)
L.wifi(262, 16)
L.wifi(288, 12, up=5)
L.wifi(330, 5, up=6)
L.wifi(268, 16, up=6)
L.wifi(120, 8, up=7)
L.ground(276, 300, 12)
L.ground(300, 322, 8)
L.wifi(311, 8)
L.ground(322, 420, 5)
L.wifi(340, 5)
L.crates(356, 5, n=2)
L.wifi(370, 5)
L.wifi(398, 5, up=4)
L.obj("Altavoz", 386, 5, name="Altavoz_1")
L.obj("Cargador", 410, 5, name="Cargadorr")
L.fence(396, 5, 8)
L.wall(420, 423)
L.ground(423, 450, 5)
L.write()
