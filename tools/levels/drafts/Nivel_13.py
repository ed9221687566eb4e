"""Level 13: spring to spring. A wide river with no way across but springs standing on posts
in the water, one bounce to the next; the charger on the far bank by the lock-keeper's house,
and back the same way, the bounces now to be judged from the other side."""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from mapgen import Level

L = Level("Nivel_13", 470, "Spring to spring: across the river bouncing on springs that stand on posts "
          "in the water, to the charger on the far bank")
L.wall(0, 2)
L.ground(2, 140, 5)
L.obj("PuntoInicio", 28, 5, name="Inicio")
L.obj("PersonajeBrizno", 28, 5)
L.message(34, 5)
L.obj("Enchufe", 44, 5)
L.reminder(52, 5)
L.fence(6, 5, 12)
L.wifi(62, 5)
L.obj("Pinchos", 76, 5, name="Pinchos_1")
L.hacker(98, 5, prefab="Hacker_2")
L.crates(86, 5)
L.crates(112, 5)
L.obj("CheckPoint", 124, 5, name="CheckPoint_1")
L.wifi(132, 5)
# The river: posts two tiles wide, a spring on each.
posts = [152, 166, 180, 194, 208, 222, 236, 250, 264]
for i, c in enumerate(posts):
    L.ground(c, c + 2, 5)
    L.obj("Muelle", c + 1, 5, name="Muelle_%d" % (i + 1), dx=-32 + 32)
    L.wifi(c + 8, 5, up=10 + (i % 3) * 2)
L.ground(140, 144, 5)   # the last of the near bank
# The far bank.
L.ground(280, 430, 5)
L.obj("CheckPoint", 290, 5, name="CheckPoint_2")
L.obj("Rayo_Electrico", 306, 5, name="Rayo_Electrico_1")
L.wifi(318, 5)
L.obj("Pila", 330, 5, name="Pila_1")
L.obj("Cristales", 344, 5, name="Cristales_1")
L.ground(356, 380, 8)
L.hacker(370, 8)
L.obj("Altavoz", 394, 5, name="Altavoz_1")
L.obj("Cargador", 420, 5, name="Cargadorr")
L.wifi(408, 5, up=3)
L.decor(400, 5, 16, 24)
L.wall(430, 433)
L.ground(433, 470, 5)
L.write()
