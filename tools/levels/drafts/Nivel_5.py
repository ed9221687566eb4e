"""Level 5: broken glass. The first glass lies alone on a wide pavement right after its
message; then the shopping street, glass between the shop fronts and on the steps, a hacker
outside the last shop; the charger on the roof of the department store at the end."""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from mapgen import Level

L = Level("Nivel_5", 504, "Broken glass: shard after shard along the shopping street to the charger "
          "on the department store's roof")
L.wall(0, 2)
L.ground(2, 110, 5)
L.obj("PuntoInicio", 28, 5, name="Inicio")
L.obj("PersonajeBrizno", 28, 5)
L.obj("Enchufe", 40, 5)
L.reminder(46, 5)
L.fence(6, 5, 12)
L.wifi(52, 5)
L.message(60, 5)
L.obj("Cristales", 76, 5, name="Cristales")   # the first, alone, on safe ground
L.wifi(76, 5, up=3)
L.obj("CheckPoint", 90, 5, name="CheckPoint_1")
L.wifi(100, 5)

# The shopping street: shop fronts (brick), glass before each, a pit or two.
L.ground(114, 200, 5)
L.decor(118, 5, 16, 10)
L.obj("Cristales", 132, 5, name="Cristales_2")
L.wifi(140, 5)
L.crates(150, 5, n=2)
L.obj("Cristales", 170, 5, name="Cristales_3")
L.obj("Pila", 186, 5, name="Pila_1", dy=96 + 224)  # over the street: a jump for it
L.ground(206, 300, 7)   # up a step: the arcade
L.wifi(203, 5, up=4)
L.obj("Cristales", 222, 7, name="Cristales_4")
L.wifi(236, 7)
L.obj("CheckPoint", 250, 7, name="CheckPoint_2")
L.obj("Cristales", 266, 7, name="Cristales_5")
L.obj("Cristales", 272, 7, name="Cristales_6")
L.wifi(284, 7, up=2)
L.ground(300, 400, 5)
L.wifi(310, 5)
L.wifi(160, 5, up=6)
L.wifi(246, 7, up=7)
L.wifi(360, 5, up=7)
L.wifi(66, 5, up=8)
L.hacker(336, 5, velMovimiento=5)
L.crates(322, 5)   # the hacker's yard: a crate each side keeps it in
L.crates(352, 5)
L.obj("Cristales", 372, 5, name="Cristales_7")
L.wifi(386, 5)

# The department store: steps up its side, the charger on the roof.
L.ground(400, 408, 9)
L.ground(408, 414, 13)
L.building(414, 446, 17)
L.wifi(404, 9, up=2)
L.obj("Cristales", 426, 17, name="Cristales_8")
L.obj("Cargador", 440, 17, name="Cargadorr")
L.wifi(432, 17, up=3)
L.ground(446, 470, 5)  # a strip of street by the end wall: no jump from the roof clears it
L.wall(470, 473)
L.ground(473, 504, 5)
L.write()
