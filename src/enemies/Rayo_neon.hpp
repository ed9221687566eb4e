#pragma once
// The switching neon ray. While the character is within `compRadio` it runs a cycle of
// `Time_off` seconds: on (colliders, hum and an 11-frame animation) until `Time_on`, then
// off (no colliders, blank sprite, silent) until the cycle ends. `Time_on` 0 never switches
// off. Out of range it freezes exactly as it is. The harm comes from the hazard contact
// on its colliders; this only switches them.
#include "platform/Assets.hpp"
#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

#include <vector>

namespace lb {

class AudioSource;
class Collider2D;
class SpriteRenderer;

class Rayo_neon final : public Behaviour {
public:
    static constexpr const char* kHoja = "Sprites/Rayo_prueba";

    Ref<SpriteRenderer> spRenderer;
    std::vector<Ref<Collider2D>> list_coll2D;
    std::vector<SpriteRef> spLaserHoja;
    bool apagado = false;
    float compRadio = 50.5f;
    int contador = 0;
    // ---- Editor values ----
    float Time_on = 0;  // seconds into a cycle at which the ray switches off; 0: never
    float Time_off = 0; // length of a cycle
    float timer = 0;    // seconds into the current cycle, counted only in range
    Ref<AudioSource> audioSour;
    int maskPer = 0;

    std::string_view TypeName() const override { return "Rayo_neon"; }
    void Load(Fields& f) override;
    void Start() override;
    void Update() override;

    void Cambiar(int num);
    void Desabilitar();

private:
    void Colisiones(bool enabled);
};

} // namespace lb
