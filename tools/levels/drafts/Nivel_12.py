"""Level 12: electric waste. The junkyard: the first heap of sparking waste alone after its
message, then neon rays that switch on and off across the paths, infected screens pouring
code, heaps to climb; the charger on top of the crusher at the far end."""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from mapgen import Level

L = Level("Nivel_12", 504, "Electric waste: through the junkyard's sparking heaps and switching neon "
          "rays to the charger on the crusher")
L.wall(0, 2)
L.ground(2, 126, 5)
L.obj("PuntoInicio", 28, 5, name="Inicio")
L.obj("PersonajeBrizno", 28, 5)
L.obj("Enchufe", 40, 5)
L.reminder(46, 5)
L.fence(6, 5, 12)
L.wifi(54, 5)
L.message(64, 5)
L.obj("Rayo", 80, 5, name="Rayo")   # the first heap, alone: it sparks but does not hurt
L.wifi(88, 5, up=2)
L.obj("CheckPoint", 100, 5, name="CheckPoint_1")
L.obj("Rayo_Electrico", 116, 5, name="Rayo_Electrico_1")
L.wifi(116, 5, up=8)
# Heaps of junk (terraces), rays between them.
L.ground(126, 160, 8)
L.obj("Rayo", 140, 8, name="Rayo_2")
L.wifi(150, 8)
L.ground(160, 170, 5)
L.obj("Rayo_Electrico", 165, 5, name="Rayo_Electrico_2")
L.ground(170, 210, 9)
L.obj("Rayo_Codigo", 186, 9, name="Rayo_Electrico_Codigo_1")
L.wifi(198, 9, up=3)
L.hacker(204, 9)
L.ground(210, 260, 5)
L.obj("Pila", 222, 5, name="Pila_1", dy=96 + 224)
L.obj("Rayo_Electrico", 234, 5, name="Rayo_Electrico_3")
L.obj("CheckPoint", 246, 5, name="CheckPoint_2")
L.ground(266, 300, 7)   # over a pit
L.wifi(263, 5, up=5)
L.obj("Pinchos", 282, 7, name="Pinchos_1")
L.ground(300, 380, 5)
L.obj("Rayo_Codigo", 314, 5, name="Rayo_Electrico_Codigo_2")
L.wifi(326, 5)
L.obj("Muelle", 340, 5, name="Muelle_1")
L.wifi(340, 5, up=12)
L.obj("Rayo_Electrico", 358, 5, name="Rayo_Electrico_4")
L.obj("Rayo", 370, 5, name="Rayo_3")
# The crusher: steps up its side, the charger on top.
L.ground(380, 388, 9)
L.ground(388, 396, 13)
L.building(396, 440, 17)
L.obj("Rayo", 410, 17, name="Rayo_4")
L.obj("Cargador", 432, 17, name="Cargadorr")
L.wifi(420, 17, up=3)
L.ground(440, 464, 5)  # a strip of street by the end wall: no jump from the roof clears it
L.wall(464, 467)
L.ground(467, 504, 5)
L.write()
