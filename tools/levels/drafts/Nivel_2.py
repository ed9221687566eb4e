"""Level 2: lifts. Over a first pit and up onto the embankment, across the canal on the
wide lift, up the side of a tower block on the second lift to the charger on its roof; back
along the high girders over the street and the canal, which the lift crossed below."""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from mapgen import Level

L = Level("Nivel_2", 460, "Lifts: across the canal on the wide lift and up a tower on the small one "
          "to the charger on the roof, back over the high girders")
L.wall(0, 2)
L.ground(2, 58, 5)
L.obj("PuntoInicio", 28, 5, name="Inicio")
L.obj("PersonajeBrizno", 28, 5)
L.message(32, 5)
L.fence(4, 5, 10)
L.wifi(38, 5)
L.obj("Enchufe", 50, 5)
L.reminder(56, 5)

# A first pit, then up a ramp onto the embankment.
L.ground(64, 116, 5)
L.crates(84, 5, n=1, wide=2)
L.wifi(100, 5)
L.ground(122, 172, 5)
L.wifi(119, 5, up=3)
L.wifi(61, 5, up=3)
L.wifi(76, 5)
L.obj("CheckPoint", 84, 5, name="CheckPoint_1")
L.crates(96, 5, n=2)
L.wifi(96, 5, up=5)
c = L.ramp_up(172, 5, 9)
L.ground(c, 224, 9)
L.wifi(190, 9)
L.girder(184, 192, 14)  # a detour up for the battery
L.obj("Pila", 188, 14, name="Pila_1")
L.grass(196, 9, 6)

# The canal, crossed by the wide lift.
L.lift(224, 260, 9, 14, kind="Plataforma_med")
L.wifi(242, 9, up=1)
L.ground(260, 292, 9)
L.wifi(270, 9)
L.fence(274, 9, 6)
L.obj("CheckPoint", 284, 9, name="CheckPoint_2")
L.ground(292, 352, 5)
L.wifi(304, 5)
L.obj("Altavoz", 316, 5, name="Altavoz_1")
L.wifi(328, 5)
L.wifi(340, 5, up=4)

# The tower block: the small lift goes up its side to the roof.
L.building(360, 396, 18)
L.ground(352, 356, 5)  # the shaft: the lift rises out of a pit by the wall
top = L.obj("Destino", 358, 18, name="Destino_2", dx=-32, dy=-17.6)
L.obj("Plataforma", 358, 5, name="Plataforma_2", dx=-32, dy=-17.6,
      props={"destino": ("object", top), "velocidad": ("float", 14)})
L.obj("Cargador", 390, 18, name="Cargadorr")
L.wifi(376, 18)
L.wall(396, 399)
L.ground(399, 460, 5)

# The way back: high girders over the street and the canal, a battery on one of them.
L.girder(330, 350, 17)
L.wifi(340, 17, up=1)
L.girder(304, 322, 16)
L.obj("Pila", 312, 16, name="Pila_2")
L.girder(274, 296, 16)
L.girder(246, 262, 16)
L.wifi(254, 16, up=1)
L.girder(226, 238, 15)

L.write()
