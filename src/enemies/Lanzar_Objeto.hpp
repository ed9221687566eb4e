#pragma once
// The thrower: an enemy computer (tagged "Ordenador") that, while the character is within
// range, waits `retrasoGenerar` seconds and throws a copy of `disparo` from its launch
// point at a fixed velocity, again and again. With another tag it never throws.
#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"
#include "platform/Prefab.hpp"

namespace lb {

class Lanzar_Objeto final : public Behaviour {
public:
    // Its constructor and Load set its own values only: copies may be built ahead of play.
    using BuildsAheadAs = Lanzar_Objeto;
    static constexpr float compRadio = 50.5f;

    // ---- Editor values ----
    Ref<Transform> salidaDisparo;
    PrefabRef disparo; // must carry a rigid body
    float velociX = 0;
    float velociY = 0;
    float retrasoGenerar = 1.5f;

    bool enRadio = true;
    bool disparado = true; // ready: false while a throw cycle runs
    int maskPer = 0;

    std::string_view TypeName() const override { return "Lanzar_Objeto"; }
    void Load(Fields& f) override;
    void Start() override;
    void FixedUpdate() override;

    Routine Disparar();
};

} // namespace lb
