#pragma once
// A spare battery (tag "Pila"): two short diagonal line casts through it sense the hero;
// touched, it refills one step of the battery bar and hides until the next respawn brings
// every battery back. Its light pulses all the while it is shown.
#include "platform/Behaviour.hpp"
#include "platform/Math.hpp"
#include "platform/Object.hpp"
#include "platform/Regex.hpp"
#include "platform/physics/RaycastHit2D.hpp"

namespace lb {

class Light;
class AudioSource;

class Pila final : public Behaviour {
public:
    static constexpr float aumento = 0.05f;   // intensity added per physics step
    static constexpr float rangeNigth = 4.0f; // light range on night levels

    // Fixed defaults; levels do not tune them.
    float range = 10;
    float min = 0.1f;
    float max = 4.0f;

    // ---- State ----
    float luzint = 0;
    Vector3 vectOrigUp, vectDestUp, vectOrigDown, vectDestDown;
    RaycastHit2D rayoUp, rayoDown;
    Vector3 localScaleIni{1, 1, 1};
    bool ocultado = false;
    Regex regex{"^[a-zA-Z_]+[0-9]+[A-Z]+"}; // night levels

    // ---- Found on creation ----
    Ref<Light> luz;
    Ref<AudioSource> audioSour;

    std::string_view TypeName() const override { return "Pila"; }
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void AumentarBateria();
    void ReaparecerPila();

private:
    static bool EsPersonaje(const RaycastHit2D& hit);
    int capaSuelo_ = 0;
};

} // namespace lb
