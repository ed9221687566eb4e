#pragma once
// Small pieces the walking and flying enemies share: the layers they sense on, what counts
// as the character for their contact rays, the half-turn, and the attack notification.
#include <string_view>

namespace lb {

class Collider2D;
class Component;
class Transform;
struct RaycastHit2D;

namespace enemigo {

// Masks of the single layers "CapaSuelo" (ground, walls and everything the rays must see)
// and "Personaje" (the character, for range tests).
int MascaraSuelo();
int MascaraPersonaje();

// The character's body ("Player") or head ("Cabeza").
bool EsPersonaje(const Collider2D& c);
bool TocaPersonaje(const RaycastHit2D& hit);
// Ground, walls ("Suelo") and other enemies ("Enemigo") turn a patrolling enemy round.
bool Obstaculo(const RaycastHit2D& hit);

// 180 degrees about the object's own vertical axis, applied to its current rotation.
void MediaVuelta(Transform& t);

// "Pincharse" with [x position (float), damage (float), scene object name (string)].
void Atacar(Component& sender, float danio);

// "IncrementarPuntos" with the points as an int.
void IncrementarPuntos(Component& sender, int puntos);

} // namespace enemigo
} // namespace lb
