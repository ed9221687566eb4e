"""Level 9: the spring. Its message, then the first spring on open ground by a wall too
high to jump; a row of warehouses each a little higher, every one taken by its spring; the
charger on the last and highest roof. A spring at each end of every yard: bounced up on the far side, one lands on the next roof
coming back as well."""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from mapgen import Level

L = Level("Nivel_9", 494, "The spring tower: up the warehouses on their springs to the charger on "
          "the highest roof, and back the same way on the yards' other springs")
L.wall(0, 2)
L.ground(2, 126, 5)
L.obj("PuntoInicio", 28, 5, name="Inicio")
L.obj("PersonajeBrizno", 28, 5)
L.obj("Enchufe", 40, 5)
L.reminder(46, 5)
L.fence(6, 5, 12)
L.wifi(54, 5)
L.obj("CheckPoint", 66, 5, name="CheckPoint_1")
L.message(78, 5)
L.wifi(88, 5)
L.obj("Muelle", 122, 5, name="Muelle")   # the first spring, by the first wall
L.wifi(116, 5, up=12)
L.obj("Pila", 104, 5, name="Pila_1")

# The warehouses: walls too high for a jump and the air jump; a spring before each.
L.building(126, 160, 22)
L.wifi(140, 22)
L.obj("Pinchos", 150, 22, name="Pinchos_1")
L.ground(160, 200, 12)   # down to a yard between them; a spring at each end
L.obj("Muelle", 163, 12, name="Muelle_2b")
L.wifi(178, 12)
L.hacker(186, 12)
L.obj("Muelle", 194, 12, name="Muelle_2")
L.building(200, 236, 24)
L.obj("CheckPoint", 214, 24, name="CheckPoint_2")
L.wifi(226, 24, up=2)
L.ground(236, 276, 8)
L.obj("Muelle", 239, 8, name="Muelle_3b")
L.wifi(250, 8)
L.obj("Cristales", 258, 8, name="Cristales_1")
L.obj("Muelle", 270, 8, name="Muelle_3")
L.building(276, 316, 22)
L.wifi(294, 22)
L.ground(316, 360, 10)
L.obj("Muelle", 319, 10, name="Muelle_4b")
L.obj("Altavoz", 330, 10, name="Altavoz_1")
L.wifi(344, 10, up=3)
L.obj("Muelle", 354, 10, name="Muelle_4")
L.building(360, 420, 24)
L.obj("Cargador", 410, 24, name="Cargadorr")
L.wifi(386, 24, up=2)
L.ground(420, 444, 5)  # a strip of street by the end wall: no jump from the roof clears it
L.wall(444, 447)
L.ground(447, 494, 5)
L.write()
