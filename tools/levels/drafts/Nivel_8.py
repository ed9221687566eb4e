"""Level 8: spikes. The building site: the first spikes alone on the pavement after their
message, then the site itself, spiked trenches to jump and spiked stacks of crates, a hacker
on the scaffold floor, and the charger up in the crane's cab at the far end."""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from mapgen import Level

L = Level("Nivel_8", 504, "Spikes: across the building site's spiked trenches to the charger in the "
          "crane's cab")
L.wall(0, 2)
L.ground(2, 118, 5)
L.obj("PuntoInicio", 28, 5, name="Inicio")
L.obj("PersonajeBrizno", 28, 5)
L.obj("Enchufe", 40, 5)
L.reminder(46, 5)
L.fence(6, 5, 12)
L.wifi(54, 5)
L.message(62, 5)
L.obj("Pinchos", 80, 5, name="Pinchos")   # the first, alone, on safe ground
L.wifi(80, 5, up=4)
L.obj("CheckPoint", 96, 5, name="CheckPoint_1")
L.wifi(106, 5)

# The site: trenches two tiles deep with spikes on their floor, wide enough to see, narrow
# enough to jump; crates with glass on the scaffold floor.
L.ground(118, 126, 3)
L.obj("Pinchos", 122, 3, name="Pinchos_2")
L.ground(126, 170, 5)
L.wifi(122, 5, up=4)
L.obj("Cristales", 144, 5, name="Cristales_1")
L.wifi(156, 5)
L.ground(170, 180, 3)
L.obj("Pinchos", 173, 3, name="Pinchos_3")
L.obj("Pinchos", 177, 3, name="Pinchos_4")
L.ground(180, 240, 5)
L.obj("Pila", 196, 5, name="Pila_1", dy=96 + 224)
L.ground(204, 236, 8)   # the scaffold floor, a hacker on it
L.hacker(222, 8)
L.wifi(214, 8, up=3)
L.obj("CheckPoint", 248, 5, name="CheckPoint_2")
L.ground(240, 254, 5)
L.ground(254, 264, 3)
L.obj("Pinchos", 257, 3, name="Pinchos_5")
L.obj("Pinchos", 261, 3, name="Pinchos_6")
L.ground(264, 380, 5)
L.wifi(262, 5, up=5)
L.crates(280, 5, n=2)
L.obj("Pinchos", 296, 5, name="Pinchos_7")
L.wifi(310, 5)
L.obj("Altavoz", 326, 5, name="Altavoz_1")
L.wifi(340, 5, up=3)
L.obj("Pinchos", 356, 5, name="Pinchos_8")

# The crane: its mast in steps, the cab at the top with the charger.
L.ground(380, 388, 9)
L.ground(388, 396, 13)
L.ground(396, 404, 17)
L.building(404, 440, 20)
L.wifi(392, 13, up=2)
L.obj("Cargador", 432, 20, name="Cargadorr")
L.wifi(420, 20, up=3)
L.ground(440, 464, 5)  # a strip of street by the end wall: no jump from the roof clears it
L.wall(464, 467)
L.ground(467, 504, 5)
L.write()
