#pragma once
// A checkpoint antenna (tag "CheckPoint", child "Antena"): the hero's body crossing its
// vertical line makes it the respawn point once, with a long spin; jumping through the short
// line high above it gives a full turn, re-armed 5 seconds later.
#include "platform/Behaviour.hpp"
#include "platform/Math.hpp"
#include "platform/Object.hpp"
#include "platform/physics/RaycastHit2D.hpp"

namespace lb {

class AudioSource;

class CheckPoint final : public Behaviour {
public:
    static constexpr float retrasoGirar = 0.005f; // between two spin steps
    static constexpr float gradosPaso = 2.0f;
    static constexpr float esperaGiro = 5.0f;     // the upper line's re-arm

    Ref<Transform> antena;
    Ref<AudioSource> audioSour;
    bool girado = false;   // activated, for the rest of the level
    bool finEspera = true; // the upper line is armed
    float posX = 0, posY = 0;
    Vector3 vectOrigHoriz, vectDestHoriz, vectOrigVert, vectDestVert;
    RaycastHit2D rayoHoriz, rayoVerti;

    std::string_view TypeName() const override { return "CheckPoint"; }
    void Start() override;
    void Update() override;

    Routine GirarAntena(int vueltas);
    Routine EsperarSegundos(float segundos);

private:
    int capaSuelo_ = 0;
};

} // namespace lb
